// The model's rules as tables, for the boundaries that no golden game meets: the stars a win
// earns, the special a link's length earns, how carried effects combine, where a link may start
// and how it may grow, when it is a move, and which steps the walls allow (the diagonal corner
// above all). The boards are tiny values written here; nothing is read from a level.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "board/model/BoardRules.h"

namespace {

using model::BoardState;
using model::Link;
using model::Pos;

// A board from rows of letters, the first string the top row: r y b g p jelly, R Y B G P bears
// (number 3), s soda red, n the peanut, . an empty cell, # a hole, x a cell that takes no link.
BoardState boardOf(std::initializer_list<const char*> top, int moves = 10) {
  BoardState s;
  const std::vector<std::string> rows(top.begin(), top.end());
  s.rows = int8_t(rows.size());
  s.cols = int8_t(rows.front().size());
  for (int i = 0; i < s.rows; ++i) {
    const int r = s.rows - 1 - i;
    for (int c = 0; c < s.cols; ++c) {
      model::Cell& cell = s.cell(r, c);
      cell.exists = true;
      const char ch = rows[size_t(i)][size_t(c)];
      const std::string jelly = "rybgp", bears = "RYBGP";
      int type = 0;
      if (jelly.find(ch) != std::string::npos) type = model::jellyOf(int(jelly.find(ch)));
      if (bears.find(ch) != std::string::npos) type = model::bearOf(int(bears.find(ch)));
      if (ch == 's') type = model::kSodaRed;
      if (ch == 'n') type = model::kPeanut;
      if (ch == '#') cell.blank = true;
      if (ch == 'x') {
        cell.canLink = false;
        type = model::kJellyRed;
      }
      if (type) {
        s.piece(r, c) = s.makePiece(type);
        if (model::isBear(type)) s.piece(r, c).bear = 3;
        if (type == model::kPeanut) ++s.peanutsOnBoard;
      }
    }
  }
  s.goals.moves = moves;
  return s;
}

Pos at(int row, int col) { return Pos{int8_t(row), int8_t(col)}; }

}  // namespace

TEST(RuleTables, StarsForTheMovesLeftAtTheWin) {
  const int expected[][2] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {30, 3}};
  for (const auto& c : expected) EXPECT_EQ(model::starsForMovesLeft(c[0]), c[1]) << c[0] << " moves left";
}

TEST(RuleTables, TheSpecialALinkEarnsByItsLength) {
  const int expected[][2] = {{3, 0}, {6, 0}, {7, model::kEffectRow}, {8, model::kEffectCol}, {9, model::kEffectBomb},
                             {10, model::kEffectRow}, {11, model::kEffectCol}, {12, model::kEffectBomb}, {25, model::kEffectRow}};
  for (const auto& c : expected) EXPECT_EQ(model::specialEffectByLength(c[0]), c[1]) << "a link of " << c[0];
}

TEST(RuleTables, ANewPieceIsPickedByWeight) {
  // Red 2, a yellow of weight 0 (or less: never), blue 3: draws 0-1 red, 2-4 blue.
  const model::ShownElement shown[] = {{model::kJellyRed, 2}, {model::kJellyRed + 1, 0}, {model::kJellyRed + 1, -4},
                                       {model::kJellyRed + 2, 3}};
  EXPECT_EQ(model::shownWeight(shown, 4), 5);
  const int expected[][2] = {{0, model::kJellyRed}, {1, model::kJellyRed}, {2, model::kJellyRed + 2}, {4, model::kJellyRed + 2},
                             {9, model::kJellyRed + 2}};
  for (const auto& c : expected) EXPECT_EQ(model::shownTypeFor(shown, 4, c[0]), c[1]) << "draw " << c[0];
  EXPECT_EQ(model::shownWeight(shown, 0), 0);
  // The peanut's draw: the last digit 0 or 1, one draw in five.
  int peanuts = 0;
  for (long d = 0; d < 100; ++d) peanuts += model::drawBringsPeanut(d) ? 1 : 0;
  EXPECT_EQ(peanuts, 20);
  EXPECT_TRUE(model::drawBringsPeanut(1231));
  EXPECT_FALSE(model::drawBringsPeanut(1232));
}

TEST(RuleTables, CarriedEffectsCombine) {
  struct Case { int rows, cols, bombs, effect; };
  const Case cases[] = {
      {0, 0, 0, model::kEffectNone},          {1, 0, 0, model::kEffectRow},
      {0, 1, 0, model::kEffectCol},           {2, 0, 0, model::kEffectRowCol},
      {0, 2, 0, model::kEffectRowCol},        {1, 1, 0, model::kEffectRowCol},
      {2, 1, 0, model::kEffectLinesDiagonals}, {0, 4, 0, model::kEffectLinesDiagonals},
      {0, 0, 1, model::kEffectBomb},          {0, 0, 3, model::kEffectBomb},
      {1, 0, 1, model::kEffectRowColBomb},    {1, 1, 2, model::kEffectRowColBomb},
      {2, 1, 1, model::kEffectAll},           {0, 3, 1, model::kEffectAll},
  };
  for (const Case& c : cases)
    EXPECT_EQ(model::compoundEffect(c.rows, c.cols, c.bombs), c.effect) << c.rows << " rows, " << c.cols << " columns, "
                                                                        << c.bombs << " bombs";
}

TEST(RuleTables, WhereALinkMayStart) {
  // Row 1: red, peanut, a cell that takes no link, empty, a hole.
  const BoardState s = boardOf({"rn x.#", "rrrrrr"});
  EXPECT_TRUE(model::isLinkStart(s, 1, 0));
  EXPECT_FALSE(model::isLinkStart(s, 1, 1)) << "a peanut joins a link but never starts one";
  EXPECT_TRUE(model::isLinkable(s, 1, 1));
  EXPECT_FALSE(model::isLinkStart(s, 1, 2)) << "empty";
  EXPECT_FALSE(model::isLinkStart(s, 1, 3)) << "a cell that takes no link";
  EXPECT_FALSE(model::isLinkStart(s, 1, 4));
  EXPECT_FALSE(model::isLinkStart(s, 1, 5)) << "a hole";
  EXPECT_FALSE(model::isLinkStart(s, 2, 0)) << "outside the board";
  EXPECT_FALSE(model::isLinkStart(s, 0, -1)) << "outside the board";
}

TEST(RuleTables, HowALinkGrows) {
  //  row 2: r y R
  //  row 1: s r b
  //  row 0: n r r
  const BoardState s = boardOf({"ryR", "srb", "nrr"});
  struct Case { const char* what; Link link; Pos next; bool grows; };
  const Case cases[] = {
      {"straight up, same colour", {at(0, 1)}, at(1, 1), true},
      {"diagonal, same colour", {at(1, 1)}, at(0, 2), true},
      {"a red bear joins red jelly", {at(1, 1)}, at(2, 2), true},
      {"a red soda joins red jelly", {at(1, 1)}, at(1, 0), true},
      {"the peanut joins red (its arithmetic colour)", {at(1, 1)}, at(0, 0), true},
      {"another colour", {at(1, 1)}, at(2, 1), false},
      {"not a neighbour", {at(0, 1)}, at(2, 1), false},
      {"already in the link", {at(0, 1), at(1, 1)}, at(0, 1), false},
      {"outside the board", {at(0, 2)}, at(0, 3), false},
      {"an empty link grows nowhere", {}, at(0, 1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(model::canGrowLink(s, c.link, c.next), c.grows) << c.what;
}

TEST(RuleTables, ALinkIsAMoveWithThreeCellsAndAMoveLeft) {
  BoardState s = boardOf({"ryb", "rgb", "nrr"});
  const Link three{at(0, 2), at(0, 1), at(1, 0)};  // red, red, red (the last a diagonal up-left)
  EXPECT_TRUE(model::isLegalMove(s, three));
  EXPECT_FALSE(model::isLegalMove(s, Link{at(0, 2), at(0, 1)})) << "two cells are no move";
  EXPECT_FALSE(model::isLegalMove(s, Link{at(0, 0), at(0, 1), at(0, 2)})) << "a peanut does not start";
  EXPECT_TRUE(model::isLegalMove(s, Link{at(0, 2), at(0, 1), at(0, 0)})) << "a peanut may end a link";
  EXPECT_FALSE(model::isLegalMove(s, Link{at(0, 2), at(0, 1), at(2, 0)})) << "a jump";
  EXPECT_FALSE(model::isLegalMove(s, Link{at(0, 2), at(0, 1), at(0, 2)})) << "a cell twice";
  s.goals.moves = 0;
  EXPECT_FALSE(model::isLegalMove(s, three)) << "no move left";
  s.goals.moves = 1;
  EXPECT_TRUE(model::isLegalMove(s, three));
}

TEST(RuleTables, ALinkPreviewsItsSpecialAndItsCombinedEffect) {
  BoardState s = boardOf({"rrrrrrr", "ggggggg"});
  Link seven;
  for (int c = 0; c < 7; ++c) seven.push_back(at(1, c));
  EXPECT_EQ(model::previewLink(s, seven).special, model::kEffectRow);
  seven.pop_back();
  EXPECT_EQ(model::previewLink(s, seven).special, 0) << "six earn nothing";
  // Two bombs and a column effect carried along a link of three: the last cell fires both.
  s.piece(0, 0).effect = model::kEffectBomb;
  s.piece(0, 1).effect = model::kEffectBomb;
  s.piece(0, 2).effect = model::kEffectCol;
  const model::LinkPreview preview = model::previewLink(s, Link{at(0, 0), at(0, 1), at(0, 2)});
  EXPECT_EQ(preview.effect, model::kEffectRowColBomb);
  EXPECT_EQ(preview.bombNum, 2);
  // The state previewed is left as it was.
  EXPECT_EQ(s.piece(0, 2).tempEffect, 0);
}

// ----------------------------------------------------------------------------- the walls

namespace {

// Walls as (row, col, edge) on a 6 x 6 board: edge 0 = top edge, 2 = right edge.
struct WallAt { int row, col, edge; };

BoardState wallBoard(std::initializer_list<WallAt> walls) {
  BoardState s;
  s.rows = s.cols = 6;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) s.cell(r, c).exists = true;
  for (const WallAt& w : walls) {
    model::Cell& cell = s.cell(w.row, w.col);
    cell.walls[cell.wallCount++] = model::Wall{uint8_t(w.edge), 1};
  }
  return s;
}

constexpr int kUp = model::kDirUp, kUpLeft = model::kDirUpLeft, kLeft = model::kDirLeft, kDownLeft = model::kDirDownLeft,
              kDown = model::kDirDown, kDownRight = model::kDirDownRight, kRight = model::kDirRight,
              kUpRight = model::kDirUpRight;

int reverse(int dir) { return (dir + 4) % 8; }

}  // namespace

TEST(WallRule, DirectionTable) {
  const int expected[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int d = 0; d < 8; ++d) {
    EXPECT_EQ(model::kDirOffsets[d][0], expected[d][0]) << d;
    EXPECT_EQ(model::kDirOffsets[d][1], expected[d][1]) << d;
  }
  EXPECT_EQ(model::kFourDirections[0], kUp);
  EXPECT_EQ(model::kFourDirections[1], kDown);
  EXPECT_EQ(model::kFourDirections[2], kLeft);
  EXPECT_EQ(model::kFourDirections[3], kRight);
}

TEST(WallRule, TopWallBlocksOnlyItsOwnEdgeBothWays) {
  const BoardState s = wallBoard({{2, 3, 0}});
  EXPECT_FALSE(s.canStep(2, 3, kUp));
  EXPECT_FALSE(s.canStep(3, 3, kDown));
  EXPECT_TRUE(s.canStep(2, 4, kUp));
  EXPECT_TRUE(s.canStep(3, 4, kDown));
  EXPECT_TRUE(s.canStep(2, 3, kLeft));
  EXPECT_TRUE(s.canStep(2, 3, kRight));
}

TEST(WallRule, RightWallBlocksOnlyItsOwnEdgeBothWays) {
  const BoardState s = wallBoard({{2, 3, 2}});
  EXPECT_FALSE(s.canStep(2, 3, kRight));
  EXPECT_FALSE(s.canStep(2, 4, kLeft));
  EXPECT_TRUE(s.canStep(2, 2, kRight));
  EXPECT_TRUE(s.canStep(3, 3, kRight));
  EXPECT_TRUE(s.canStep(2, 3, kUp));
  EXPECT_TRUE(s.canStep(2, 3, kDown));
}

TEST(WallRule, DiagonalUpRightFromTwoThree) {
  struct Case { const char* what; BoardState s; bool open; };
  const Case cases[] = {
      {"no wall", wallBoard({}), true},
      {"top of (2,3) alone", wallBoard({{2, 3, 0}}), true},
      {"right of (2,3) alone", wallBoard({{2, 3, 2}}), true},
      {"tops of (2,3) and (2,4): horizontal line", wallBoard({{2, 3, 0}, {2, 4, 0}}), false},
      {"rights of (2,3) and (3,3): vertical line", wallBoard({{2, 3, 2}, {3, 3, 2}}), false},
      {"top and right of (2,3): bound the start", wallBoard({{2, 3, 0}, {2, 3, 2}}), false},
      {"right of (3,3) and top of (2,4): bound the target", wallBoard({{3, 3, 2}, {2, 4, 0}}), false},
      {"top of (2,3) and right of (3,3): bound (3,3)", wallBoard({{2, 3, 0}, {3, 3, 2}}), true},
      {"right of (2,3) and top of (2,4): bound (2,4)", wallBoard({{2, 3, 2}, {2, 4, 0}}), true},
      {"walls of other corners", wallBoard({{2, 2, 0}, {1, 3, 2}, {3, 4, 0}, {3, 4, 2}}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.s.canStep(2, 3, kUpRight), c.open) << c.what;
    // The same corner crossed the other way.
    EXPECT_EQ(c.s.canStep(3, 4, kDownLeft), c.open) << c.what << " (back)";
  }
}

TEST(WallRule, DiagonalUpLeftAndDownRightUseTheirOwnCorner) {
  // Stepping up-left from (2,4) to (3,3) crosses the same corner as above, with the start in the
  // lower-right cell and the target in the upper-left one.
  struct Case { const char* what; BoardState s; bool open; };
  const Case cases[] = {
      {"horizontal line", wallBoard({{2, 3, 0}, {2, 4, 0}}), false},
      {"vertical line", wallBoard({{2, 3, 2}, {3, 3, 2}}), false},
      {"bound the start (2,4): its top and its left", wallBoard({{2, 4, 0}, {2, 3, 2}}), false},
      {"bound the target (3,3): its bottom and its right", wallBoard({{2, 3, 0}, {3, 3, 2}}), false},
      {"bound (2,3)", wallBoard({{2, 3, 0}, {2, 3, 2}}), true},
      {"bound (3,4)", wallBoard({{2, 4, 0}, {3, 3, 2}}), true},
      {"one half", wallBoard({{3, 3, 2}}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.s.canStep(2, 4, kUpLeft), c.open) << c.what;
    EXPECT_EQ(c.s.canStep(3, 3, kDownRight), c.open) << c.what << " (back)";
  }
}

TEST(WallRule, EveryStepIsAllowedOrRefusedTheSameBothWays) {
  // All sets of the four halves around the corner of (2,3)-(3,4), in all four diagonals.
  const WallAt halves[4] = {{2, 3, 0}, {2, 4, 0}, {2, 3, 2}, {3, 3, 2}};
  for (int mask = 0; mask < 16; ++mask) {
    BoardState s = wallBoard({});
    for (int i = 0; i < 4; ++i) {
      if (!(mask & (1 << i))) continue;
      model::Cell& cell = s.cell(halves[i].row, halves[i].col);
      cell.walls[cell.wallCount++] = model::Wall{uint8_t(halves[i].edge), 1};
    }
    EXPECT_EQ(s.canStep(2, 3, kUpRight), s.canStep(3, 4, reverse(kUpRight))) << mask;
    EXPECT_EQ(s.canStep(2, 4, kUpLeft), s.canStep(3, 3, reverse(kUpLeft))) << mask;
    // Three or four halves always close the corner for every crossing.
    if (__builtin_popcount(unsigned(mask)) >= 3) {
      EXPECT_FALSE(s.canStep(2, 3, kUpRight)) << mask;
      EXPECT_FALSE(s.canStep(2, 4, kUpLeft)) << mask;
    }
  }
}

TEST(WallRule, TheCornerDecidesWhetherALinkGrows) {
  // The rule reaches the link: a red link at (2,3) may take (3,4) past one half, not past two
  // halves that bound the target; a double wall counts like a single one.
  BoardState s = boardOf({"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"});
  model::Cell& low = s.cell(2, 3);
  low.walls[low.wallCount++] = model::Wall{model::kEdgeTop, 2};
  EXPECT_TRUE(model::canGrowLink(s, Link{at(2, 3)}, at(3, 4)));
  EXPECT_FALSE(model::canGrowLink(s, Link{at(2, 3)}, at(3, 3)));
  model::Cell& high = s.cell(3, 3);
  high.walls[high.wallCount++] = model::Wall{model::kEdgeRight, 1};
  EXPECT_TRUE(model::canGrowLink(s, Link{at(2, 3)}, at(3, 4))) << "the halves bound (3,3), neither end of the step";
  EXPECT_FALSE(model::canGrowLink(s, Link{at(2, 4)}, at(3, 3))) << "the halves bound the target";
  EXPECT_FALSE(model::isLegalMove(s, Link{at(1, 5), at(2, 4), at(3, 3)}));
}
