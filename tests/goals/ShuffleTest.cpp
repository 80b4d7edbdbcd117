// The shuffle of a board without a possible link: what counts as a possible link (walls, bears,
// peanuts, covers), the notice and its timing, the three same-coloured elements brought onto a
// link, fixed elements and holes that keep their cells, and the board left alone when it cannot
// be helped.
#include <gtest/gtest.h>

#include "GoalsTestSupport.h"
#include "board/BoardSnapshot.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/ResetLogic.h"
#include "board/model/BoardRules.h"
#include "level/BoardHost.h"
#include "level/GameInfo.h"

using goalstest::GoalsTest;

namespace {

ResetLogic* reset() { return KernelGame::getInstance()->getResetLogic(); }

/// The check the end of a move makes, on the live board as it stands, scanning from `start`.
bool linkFrom(long start) { return !model::findLinkPath(snapshotBoard(), start, true, true).empty(); }

bool anyLinkFromEveryStart() {
  // The scan starts at a random cell; a possible link must be found from wherever it starts.
  for (long start = 0; start < 81; ++start)
    if (!linkFrom(start)) return false;
  return true;
}

fz::Node* findNotice() {
  GameInfo* info = GameInfo::getGameInfo();
  for (fz::Node* child : info->getChildren())
    if (child->getLocalZOrder() == GameInfo::kZDialog) return child;
  return nullptr;
}

}  // namespace

class Shuffle : public GoalsTest {};

TEST_F(Shuffle, WhatCountsAsAPossibleLink) {
  struct Case { const char* name; std::vector<std::string> rows; bool link; };
  const Case cases[] = {
      {"three in a row", {"r r r"}, true},
      {"a wall between two of them", {"r r+w r"}, false},
      {"a top wall in a column", {"r", "r+t", "r"}, false},
      {"a diagonal", {"r y b", "g r p", "b g r"}, true},
      {"two colours side by side", {"r r y y"}, false},
      {"a bear between red jelly", {"r R3 r"}, true},
      {"a peanut between red jelly", {"r n r"}, true},
      {"red soda with red jelly", {"r 1 r"}, true},
      {"an element under a package", {"r r+K r"}, false},
      {"holes between", {"r # r # r"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = c.rows;
    for (std::string& row : rows) {
      // Soda has no map id; "1" stands for a red soda put in place after the board is built.
      size_t at = row.find('1');
      if (at != std::string::npos) row[at] = '.';
    }
    openBoard(writeBoard("l.tmx", rows), {{18, 5}}, 5, {{19, 1}});
    if (std::string(c.name) == "red soda with red jelly") {
      GameMap* map = GameMap::getGameMap();
      Box* old = map->getBox(0, 1);
      Box* soda = Box::create(0, 1, 13);
      ASSERT_NE(soda, nullptr);
      soda->setPosition(GameMap::getBoxPoint(0, 1));
      map->getMapNode()->addChild(soda);
      old->removeFromParent();
      map->setBox(0, 1, soda);
    }
    EXPECT_EQ(anyLinkFromEveryStart(), c.link) << c.name;
    if (!c.link) {
      for (long start = 0; start < 81; ++start)
        EXPECT_FALSE(linkFrom(start)) << c.name << " from " << start;
    }
  }
}

TEST_F(Shuffle, NoLinkShowsTheNoticeAndTheShuffledBoardHasOne) {
  // No two neighbours share a colour; red alone has three movable jelly.
  openBoard(writeBoard("s.tmx", {"r y b r", "g p g p", "b y r #"}), {{18, 5}}, 5);
  ASSERT_FALSE(linkFrom(0));
  EXPECT_FALSE(reset()->isResetGame());
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch());
  fz::Node* notice = findNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(static_cast<fz::Sprite*>(notice)->getResourceName(), "no_move.png");
  EXPECT_FLOAT_EQ(notice->getPositionY(), 1280 + 300);
  const std::vector<std::string> before = boardLetters();
  tick(1.5f);
  EXPECT_FLOAT_EQ(notice->getPositionY(), 640);  // in the middle, waiting
  EXPECT_EQ(boardLetters(), before);
  tick(1.55f);  // slid out: the shuffle has run
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_NE(boardLetters(), before);
  tick(0.2f);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_EQ(findNotice(), nullptr);
  EXPECT_TRUE(anyLinkFromEveryStart());
  // The same elements, moved: three red, two of each other colour, the hole still empty.
  std::string all;
  for (const std::string& row : boardLetters()) all += row;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, "-bbggpprrryy");
  EXPECT_EQ(GameMap::getGameMap()->getBox(0, 3), nullptr);
  // Every element stands at its cell and knows it.
  tick(0.5f);
  GameMap* map = GameMap::getGameMap();
  for (int r = 0; r < map->getMapRow(); ++r)
    for (int c = 0; c < map->getMapCol(); ++c)
      if (Box* box = map->getBox(r, c)) {
        EXPECT_EQ(box->getBoxRow(), r);
        EXPECT_EQ(box->getBoxCol(), c);
        EXPECT_EQ(box->getPosition(), GameMap::getBoxPoint(r, c));
      }
}

TEST_F(Shuffle, AMoveThatLeavesNoLinkEndsWithTheNoticeWhereTheLevelWantsIt) {
  // The linked row lies under sugar, which nothing falls through: after the move the board holds
  // no element at all, so no link.
  struct Level : BoardHost::PlainListener {
    bool shuffle = false;
    bool shuffleWhenStuck() override { return shuffle; }
  } level;
  for (bool shuffle : {true, false}) {
    level.shuffle = shuffle;
    BoardHost::setPlainListener(&level);
    openBoard(writeBoard("under.tmx", {"S2 S2 S2", "r r r"}), {{18, 99}}, 5);
    EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
    drag({{0, 0}, {0, 1}, {0, 2}});
    for (int frame = 0; frame < 600 && (logic->isCycleRunning() || logic->getEliminateState() != 0); ++frame)
      tick(1.0f / 60);
    ASSERT_FALSE(logic->isCycleRunning()) << shuffle;
    ASSERT_FALSE(linkFrom(0)) << shuffle;
    EXPECT_EQ(findNotice() != nullptr, shuffle) << shuffle;
    EXPECT_EQ(reset()->getIsResetting(), shuffle) << shuffle;
    EXPECT_EQ(KernelGame::getInstance()->getIsCanTouch(), !shuffle) << "touch waits for the notice";
    tick(3.3f);
    EXPECT_EQ(findNotice(), nullptr) << shuffle;
    EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch()) << shuffle;
  }
  BoardHost::setPlainListener(nullptr);
}

TEST_F(Shuffle, FixedElementsAndHolesKeepTheirCells) {
  openBoard(writeBoard("f.tmx", {"r y b g p r", "R4 p+K g+C y S2 b", "y b # r p g", "p g y b o y", "r y+s1 r g b r"}),
            {{18, 5}}, 5);
  GameMap* map = GameMap::getGameMap();
  Box* bear = map->getBox(3, 0);
  Box* packaged = map->getBox(3, 1);
  Box* cowhide = map->getBox(3, 2);
  ASSERT_NE(bear, nullptr);
  ASSERT_NE(packaged, nullptr);
  ASSERT_NE(cowhide, nullptr);
  for (int round = 0; round < 5; ++round) {
    KernelGame::setSrand(100 + round);
    reset()->resetGame();
    tick(0.6f);
    EXPECT_EQ(map->getBox(3, 0), bear);
    EXPECT_EQ(map->getBox(3, 1), packaged);
    EXPECT_EQ(map->getBox(3, 2), cowhide);
    EXPECT_EQ(map->getBox(3, 4), nullptr);  // sugar
    EXPECT_EQ(map->getBox(2, 2), nullptr);  // hole
    EXPECT_EQ(map->getBox(1, 4), nullptr);  // pass-through hole
    EXPECT_EQ(bear->getPosition(), GameMap::getBoxPoint(3, 0));
  }
}

TEST_F(Shuffle, WithoutThreeJellyOfAColourTheNoticePlaysAndNothingMoves) {
  openBoard(writeBoard("n.tmx", {"r y b", "g p g", "b y r"}), {{18, 5}}, 5);
  const std::vector<std::string> before = boardLetters();
  EXPECT_FALSE(reset()->isResetGame());
  tick(3.3f);
  EXPECT_EQ(boardLetters(), before);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
}

TEST_F(Shuffle, SwapExchangesOnlyTwoMovableElements) {
  openBoard(writeBoard("w.tmx", {"r y # R2", "b+K g p b"}), {{18, 5}}, 5);
  GameMap* map = GameMap::getGameMap();
  Box* red = map->getBox(1, 0);
  Box* yellow = map->getBox(1, 1);
  struct Case { int r1, c1, r2, c2; bool swapped; bool fixed1, fixed2; };
  const Case cases[] = {
      {1, 0, 1, 1, true, true, true},     // both movable
      {1, 1, 1, 2, false, false, true},   // an element and a hole: only the hole is settled
      {1, 0, 1, 3, false, false, true},   // a bear does not move and is settled
      {0, 0, 0, 1, false, true, false},   // under a package
  };
  for (const Case& c : cases) {
    // The rule on a snapshot: which cells trade and which are settled for the rest of the shuffle.
    model::BoardState state = snapshotBoard();
    model::ShuffleMask fixed{};
    const model::Pos p1{int8_t(c.r1), int8_t(c.c1)}, p2{int8_t(c.r2), int8_t(c.c2)};
    const uint16_t id1 = state.piece(c.r1, c.c1).id, id2 = state.piece(c.r2, c.c2).id;
    EXPECT_EQ(model::shuffleSwap(state, fixed, p1, p2), c.swapped) << c.r1 << c.c1 << c.r2 << c.c2;
    EXPECT_EQ(state.piece(c.r1, c.c1).id, c.swapped ? id2 : id1) << c.r1 << c.c1 << c.r2 << c.c2;
    EXPECT_EQ(state.piece(c.r2, c.c2).id, c.swapped ? id1 : id2) << c.r1 << c.c1 << c.r2 << c.c2;
    EXPECT_EQ(fixed[size_t(model::cellIndex(c.r1, c.c1))] != 0, c.fixed1) << c.r1 << c.c1 << c.r2 << c.c2;
    EXPECT_EQ(fixed[size_t(model::cellIndex(c.r2, c.c2))] != 0, c.fixed2) << c.r1 << c.c1 << c.r2 << c.c2;
    // The board plays the exchanges the rule made.
    Box* a = map->getBox(c.r1, c.c1);
    Box* b = map->getBox(c.r2, c.c2);
    if (c.swapped) reset()->playSwap(c.r1, c.c1, c.r2, c.c2);
    EXPECT_EQ(map->getBox(c.r1, c.c1), c.swapped ? b : a) << c.r1 << c.c1 << c.r2 << c.c2;
    EXPECT_EQ(map->getBox(c.r2, c.c2), c.swapped ? a : b) << c.r1 << c.c1 << c.r2 << c.c2;
    if (c.swapped) {
      EXPECT_EQ(a->getBoxRow(), c.r2);
      EXPECT_EQ(a->getBoxCol(), c.c2);
    }
  }
  EXPECT_EQ(map->getBox(1, 1), red);
  EXPECT_EQ(map->getBox(1, 0), yellow);
}
