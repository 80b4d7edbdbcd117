// Building a board from a map file: where objects land, what each places, the random fill, the
// frame around the board, the peanut exits, the drawing order, and the maps that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BoardTestSupport.h"
#include "level/BoardHost.h"
#include "board/BoardStage.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "level/GameInfo.h"

namespace {

// Looked up afresh on each call, because opening another board changes the current one. It is null
// while no board is open, so the helpers below need an open board.
GameMap* board() { return GameMap::getGameMap(); }

// Counts cells that hold an element. Holes, and cells whose cover leaves no room for an element,
// add nothing.
int countElements() {
  int n = 0;
  for (int r = 0; r < board()->getMapRow(); ++r)
    for (int c = 0; c < board()->getMapCol(); ++c) n += board()->getBox(r, c) ? 1 : 0;
  return n;
}

// Sprites of `name` on the board node, with their positions.
std::vector<fz::Node*> spritesNamed(const std::string& name) {
  std::vector<fz::Node*> out;
  // Children that are not sprites are skipped, and the rest are matched by the exact picture name,
  // in the order the node keeps its children.
  for (fz::Node* child : board()->getMapNode()->getChildren()) {
    auto* s = dynamic_cast<fz::Sprite*>(child);
    if (s && s->getResourceName() == name) out.push_back(s);
  }
  return out;
}

}  // namespace

class BoardBuild : public boardtest::BoardTest {};

TEST_F(BoardBuild, FullNineByNineWithoutObjects) {
  // The record offers types 18 and 20, which is why the type check in the loop accepts just these
  // two.
  setRecord({{18, 1}, {20, 1}});
  openBoard(writeMap("full.tmx", 9, 9, {}, false));
  ASSERT_EQ(board()->getMapRow(), 9);
  ASSERT_EQ(board()->getMapCol(), 9);
  EXPECT_EQ(countElements(), 81);
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      Box* box = board()->getBox(r, c);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->getBoxType() == 18 || box->getBoxType() == 20);
      EXPECT_EQ(box->getBoxRow(), r);
      EXPECT_EQ(box->getBoxCol(), c);
      // The cell indexes, the position and the parent are checked together, because an element
      // could be stored in the right cell and still be drawn in another place or on another node.
      EXPECT_EQ(box->getPosition(), GameMap::getBoxPoint(r, c));
      EXPECT_EQ(box->getParent(), board()->getMapNode());
      ASSERT_NE(board()->getGrid(r, c), nullptr);
      ASSERT_NE(board()->getGrid(r, c)->getBoxShadow(), nullptr);
      // The shadow is created with the cell but starts hidden.
      EXPECT_FALSE(board()->getGrid(r, c)->getBoxShadow()->isVisible());
    }
  }
  // Nine edge pieces on each of the four sides make 36, with four corners and one shadow for each
  // of the 81 cells. No peanuts are asked for, so there are no exit pictures.
  EXPECT_EQ(countBoardSprites("shu.png"), 36);
  EXPECT_EQ(countBoardSprites("wai.png"), 4);
  EXPECT_EQ(countBoardSprites("box_shadow.png"), 81);
  EXPECT_EQ(countBoardSprites("qh_qiaokeli.png"), 0);
  // Outer corners: only one cell counts at each, and the piece sits 1.5 points away from it.
  struct Corner { fz::Vec2 at; float turn; };
  // The board is 9 * 78 = 702 points wide and high, so the far corner pieces sit at 703.5 and the
  // near ones at -1.5. One picture serves the four corners, which makes the turn part of the
  // check.
  const Corner corners[] = {{{-1.5f, -1.5f}, -90},          // only the cell up-right counts
                            {{9 * 78 + 1.5f, -1.5f}, 180},  // up-left
                            {{-1.5f, 9 * 78 + 1.5f}, 0},    // down-right
                            {{9 * 78 + 1.5f, 9 * 78 + 1.5f}, 90}};
  // Matches are counted, so a missing corner piece and two pieces stacked on one spot both fail.
  for (const Corner& k : corners) {
    int n = 0;
    for (fz::Node* corner : spritesNamed("wai.png")) {
      EXPECT_EQ(corner->getLocalZOrder(), 2);
      EXPECT_EQ(corner->getAnchorPoint(), fz::Vec2(0, 1));
      if (corner->getPosition() != k.at) continue;
      ++n;
      EXPECT_EQ(corner->getRotation(), k.turn);
    }
    EXPECT_EQ(n, 1) << k.at.x << "," << k.at.y;
  }
  // The tile map is the background, under every piece the game adds.
  ASSERT_NE(board()->getTileMap(), nullptr);
  EXPECT_EQ(board()->getTileMap()->getParent(), board()->getMapNode());
  for (fz::Node* child : board()->getMapNode()->getChildren()) {
    if (child == board()->getTileMap()) continue;
    EXPECT_GT(child->getLocalZOrder(), board()->getTileMap()->getLocalZOrder());
  }
  // The board node is centred on the screen with the map's size.
  fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  EXPECT_EQ(board()->getMapNode()->getContentSize(), fz::Size(9 * 78, 9 * 78));
  EXPECT_EQ(board()->getMapNode()->getPosition(), fz::Vec2(visible.width / 2, visible.height / 2));
}

TEST_F(BoardBuild, RandomFillIsDrawnTopRowFirstRightToLeft) {
  setRecord({{18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}});
  // The seed is set immediately before the board is built, so the fill starts from a known place
  // in the random sequence.
  KernelGame::setSrand(7);
  openBoard(writeMap("order.tmx", 3, 2, {}, false));
  // The cells are read in the order they were filled. With 3 columns and 2 rows that is (1,2),
  // (1,1), (1,0), (0,2), (0,1), (0,0).
  std::vector<int> seen;
  for (int r = 1; r >= 0; --r)
    for (int c = 2; c >= 0; --c) seen.push_back(board()->getBox(r, c)->getBoxType());
  // The same draws, made in that order, by hand.
  KernelGame::setSrand(7);
  // With the same seed, six direct draws must give the six types read from the board. Anything
  // that takes a random number before or during the fill shifts the sequence and breaks the match.
  for (size_t i = 0; i < seen.size(); ++i) {
    Box* box = Box::randomCreate(0, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBoxType(), seen[i]) << "draw " << i;
  }
}

TEST_F(BoardBuild, HoleInTheMiddleGetsFrameOnAllFourSidesAndInnerCorners) {
  // An object here is map id, row, column and "type" text. Id 0 makes a hole that nothing can
  // enter or pass, unlike id 1 in PassThroughHoleFlags.
  openBoard(writeMap("hole.tmx", 9, 9, {{0, 4, 4, ""}}));
  Grid* hole = board()->getGrid(4, 4);
  ASSERT_NE(hole, nullptr);
  EXPECT_TRUE(hole->getIsBlank());
  EXPECT_FALSE(hole->getIsCanMove());
  EXPECT_FALSE(hole->getIsCanAddBox());
  EXPECT_FALSE(hole->getIsCanPass());
  EXPECT_EQ(board()->getBox(4, 4), nullptr);
  EXPECT_EQ(hole->getBoxShadow(), nullptr);
  EXPECT_EQ(countElements(), 80);
  // The hole adds one edge piece for each of its four neighbours and one piece at each of its four
  // corners to the 36 and 4 of a full board.
  EXPECT_EQ(countBoardSprites("shu.png"), 36 + 4);
  EXPECT_EQ(countBoardSprites("wai.png"), 4 + 4);
  // The hole's lower-left corner (4*78, 4*78): three cells count, the odd one is the hole (UR).
  bool found = false;
  for (fz::Node* corner : spritesNamed("wai.png")) {
    // 4 * 78 - 1.5 = 310.5 in both directions: the piece is moved away from the hole, towards the
    // three cells that count.
    if (corner->getPosition() == fz::Vec2(4 * 78 - 1.5f, 4 * 78 - 1.5f)) {
      found = true;
      EXPECT_EQ(corner->getRotation(), -90);
    }
  }
  EXPECT_TRUE(found);
  // The four edge pieces facing the hole: above and below it turned, left and right of it not.
  struct Edge { fz::Vec2 at; float turn; };
  // The hole spans 312 to 390 points both ways with its middle at 351, so the pieces below and
  // above it are at (351, 312) and (351, 390), and those beside it at (312, 351) and (390, 351).
  const Edge facing[] = {{{4.5f * 78, 4 * 78}, 90}, {{4.5f * 78, 5 * 78}, 90},
                         {{4 * 78, 4.5f * 78}, 0}, {{5 * 78, 4.5f * 78}, 0}};
  for (const Edge& e : facing) {
    int n = 0;
    for (fz::Node* edge : spritesNamed("shu.png")) {
      if (edge->getPosition() != e.at) continue;
      ++n;
      EXPECT_EQ(edge->getRotation(), e.turn);
      EXPECT_EQ(edge->getLocalZOrder(), 5);
    }
    EXPECT_EQ(n, 1) << e.at.x << "," << e.at.y;
  }
}

TEST_F(BoardBuild, PassThroughHoleFlags) {
  openBoard(writeMap("pass.tmx", 3, 3, {{1, 1, 1, ""}}));
  Grid* g = board()->getGrid(1, 1);
  // Blank like an id 0 hole and just as unable to hold or move an element, but things may pass
  // through it. The link flag stays true even though there is no element to link.
  EXPECT_TRUE(g->getIsBlank());
  EXPECT_TRUE(g->getIsCanPass());
  EXPECT_FALSE(g->getIsCanMove());
  EXPECT_FALSE(g->getIsCanAddBox());
  EXPECT_TRUE(g->getIsCanLink());
  EXPECT_EQ(board()->getBox(1, 1), nullptr);
}

TEST_F(BoardBuild, ObjectsLandOnTheirCellsRowZeroAtTheBottom) {
  // Tile objects: bottom edge on the bottom of tile row t gives board row rows - 1 - t.
  openBoard(writeMap("rows.tmx", 4, 5, {{13, 0, 0, ""}, {14, 4, 3, ""}, {15, 2, 1, ""}}));
  // Map ids are not element types: 13, 14 and 15 become types 20, 21 and 22. Row 0 is the bottom
  // row and row 4 the top one of this five-row map, so a flipped row would put 20 and 21 in each
  // other's rows.
  EXPECT_EQ(board()->getBox(0, 0)->getBoxType(), 20);
  EXPECT_EQ(board()->getBox(4, 3)->getBoxType(), 21);
  EXPECT_EQ(board()->getBox(2, 1)->getBoxType(), 22);
}

TEST_F(BoardBuild, ObjectWithYAtTheTopOfItsTileLandsOneRowHigher) {
  // Called for the path; its contents are replaced below, because the test needs positions that do
  // not fit the cell grid.
  std::string path = writeMap("top.tmx", 3, 3, {});
  // Rewrite by hand: an object at y = 78 (top of tile row 1) lands in row (234 - 78) / 78 = 2.
  std::string xml =
      "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"3\" height=\"3\" tilewidth=\"78\" "
      "tileheight=\"78\"><objectgroup name=\"object\"><object id=\"1\" name=\"12\" x=\"78\" y=\"78\" "
      "width=\"78\" height=\"78\"/><object id=\"2\" name=\"13\" x=\"-10\" y=\"100\"/>"
      "<object id=\"3\" name=\"13\" x=\"300\" y=\"100\"/><object id=\"4\" name=\"0\" x=\"0\" y=\"-5\"/>"
      "</objectgroup></map>";
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // complete and closed before openBoard() reads it.
  std::ofstream(path) << xml;
  // With one random type, 18, any other type on the board must have come from an object.
  setRecord({{18, 1}});
  openBoard(path);
  // x = 78 gives column 78 / 78 = 1, and id 12 gives type 19.
  EXPECT_EQ(board()->getBox(2, 1)->getBoxType(), 19);
  EXPECT_EQ(board()->getBox(1, 1)->getBoxType(), 18);
  // Objects left of, right of or above the map place nothing: no hole at the top-left.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Rounding towards zero would let the outside objects in: -10 / 78 is about -0.13, which
      // would become column 0 and put a type 20 there. The object at y = -5 comes out at row 239 /
      // 78, about 3.06, one row above the top row 2.
      EXPECT_FALSE(board()->getGrid(r, c)->getIsBlank()) << r << "," << c;
      if (!(r == 2 && c == 1)) {
        EXPECT_EQ(board()->getBox(r, c)->getBoxType(), 18) << r << "," << c;
      }
    }
}

// A position far outside the board (or of no finite value) never becomes a cell index: the
// conversion would be undefined. Each such object is named in one line and places nothing.
TEST_F(BoardBuild, ObjectsWithHugePositionsAreRefusedOneLineEach) {
  std::string path = writeMap("huge.tmx", 3, 3, {});
  // The large values still fit a float but are far beyond any int. 2147483648 is one more than the
  // largest 32-bit int; divided by 78 it would fit again, as a column of about 27.5 million, and
  // must be refused for being off the board. Object 6 is the control: x = 78 and y = 234 give row
  // 0, column 1.
  std::ofstream(path)
      << "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"3\" height=\"3\" tilewidth=\"78\" "
         "tileheight=\"78\"><objectgroup name=\"object\">"
         "<object id=\"1\" name=\"0\" x=\"3e38\" y=\"78\"/><object id=\"2\" name=\"0\" x=\"-3e38\" y=\"78\"/>"
         "<object id=\"3\" name=\"0\" x=\"0\" y=\"3e38\"/><object id=\"4\" name=\"0\" x=\"0\" y=\"-3.4e38\"/>"
         "<object id=\"5\" name=\"0\" x=\"2147483648\" y=\"78\"/><object id=\"6\" name=\"12\" x=\"78\" y=\"234\"/>"
         "</objectgroup></map>";
  setRecord({{18, 1}});
  boardtest::LogCapture log;
  openBoard(path);
  // An exact count, so an object reported twice fails as surely as one that is passed over in
  // silence.
  EXPECT_EQ(log.countContaining("is outside the board; ignored"), 5u);
  for (int id = 1; id <= 5; ++id) EXPECT_TRUE(log.contains("object " + std::to_string(id) + " (name")) << id;
  EXPECT_EQ(board()->getBox(0, 1)->getBoxType(), 19) << "the one object inside still lands";
  // The five refused objects have id 0 and would each have made a hole, so a board without holes
  // shows that none of them was placed.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(board()->getGrid(r, c)->getIsBlank()) << r << "," << c;
}

TEST_F(BoardBuild, SodaIdsAndUnknownIdsLeaveARandomElement) {
  setRecord({{18, 1}});
  // The objects use columns 0 to 3. Column 4 has none and shows what an untouched cell looks like.
  openBoard(writeMap("soda.tmx", 5, 1, {{6, 0, 0, ""}, {10, 0, 1, ""}, {3, 0, 2, ""}, {55, 0, 3, ""}}));
  for (int c = 0; c < 5; ++c) {
    ASSERT_NE(board()->getBox(0, c), nullptr) << c;
    EXPECT_EQ(board()->getBox(0, c)->getBoxType(), 18) << c;
    // An ignored id must not leave its cell locked either.
    EXPECT_TRUE(board()->getGrid(0, c)->getIsCanMove()) << c;
  }
}

TEST_F(BoardBuild, BearShowsItsNumberAndStaysPut) {
  // Id 82 becomes type 10 and takes its number from the "type" text. The jelly at (2,2) has a
  // "type" of 7, to show that the text is ignored for other elements.
  openBoard(writeMap("bear.tmx", 3, 3, {{82, 1, 1, "3"}, {80, 0, 0, ""}, {13, 2, 2, "7"}}));
  Box* bear = board()->getBox(1, 1);
  ASSERT_NE(bear, nullptr);
  EXPECT_EQ(bear->getBoxType(), 10);
  EXPECT_EQ(bear->getBearNum(), 3);
  EXPECT_EQ(bear->getBearLabelText(), "3");
  // A bear can be part of a link but does not move, so its cell allows the one and forbids the
  // other.
  EXPECT_FALSE(board()->getGrid(1, 1)->getIsCanMove());
  EXPECT_TRUE(board()->getGrid(1, 1)->getIsCanLink());
  EXPECT_EQ(bear->getLocalZOrder(), 10);
  // A bear without a "type" has number 0; "type" is read only for bears.
  EXPECT_EQ(board()->getBox(0, 0)->getBearNum(), 0);
  EXPECT_EQ(board()->getBox(2, 2)->getBoxType(), 20);
  EXPECT_EQ(board()->getBox(2, 2)->getBearNum(), 0);
}

TEST_F(BoardBuild, CoversSetTheirFlagsAndDrawingOrder) {
  struct Case { int mapId; bool link, move, addBox; const char* picture; int z; };
  const Case cases[] = {
      {40, false, false, false, "monster_blink_1.png", 7},
      {50, false, false, true, "package.png", 25},
      {30, false, false, false, "sugar1.png", 26},
      {60, true, false, true, "cowhide.png", 30},
      {20, true, true, true, "syrup1.png", 4},
      {100, true, true, true, "guojiangWK.png", 3},
  };
  std::vector<boardtest::MapObject> objects;
  for (int i = 0; i < 6; ++i) objects.push_back({cases[i].mapId, 0, i, ""});
  openBoard(writeMap("covers.tmx", 6, 1, objects));
  for (int i = 0; i < 6; ++i) {
    const Case& c = cases[i];
    Grid* g = board()->getGrid(0, i);
    EXPECT_EQ(g->getIsCanLink(), c.link) << c.mapId;
    EXPECT_EQ(g->getIsCanMove(), c.move) << c.mapId;
    EXPECT_EQ(g->getIsCanAddBox(), c.addBox) << c.mapId;
    EXPECT_FALSE(g->getIsBlank()) << c.mapId;
    std::vector<fz::Node*> s = spritesNamed(c.picture);
    ASSERT_EQ(s.size(), 1u) << c.picture;
    EXPECT_EQ(s[0]->getLocalZOrder(), c.z) << c.picture;
    EXPECT_EQ(s[0]->getPosition(), GameMap::getGridPoint(0, i)) << c.picture;
  }
  EXPECT_EQ(board()->getBox(0, 0), nullptr);  // monster: no element
  EXPECT_EQ(board()->getBox(0, 2), nullptr);  // sugar: no element
  EXPECT_NE(board()->getBox(0, 1), nullptr);  // a package sits over an element
  EXPECT_EQ(board()->getGrid(0, 2)->getSugarLife(), 1);
  EXPECT_EQ(board()->getGrid(0, 4)->getSyrupLife(), 1);
  EXPECT_EQ(board()->getMonsterArr().size(), 1u);
  // What an effect area hits as a cell, read from the board by the model's rule.
  model::BoardState s;
  ASSERT_TRUE(boardstage::readState(board(), s));
  EXPECT_TRUE(s.cell(0, 0).isBarrier(s.hasPiece(0, 0)));   // monster
  EXPECT_TRUE(s.cell(0, 1).isBarrier(s.hasPiece(0, 1)));   // package
  EXPECT_FALSE(s.cell(0, 4).isBarrier(s.hasPiece(0, 4)));  // syrup under an element
}

TEST_F(BoardBuild, SugarLayersAndWallsAndSyrupTwo) {
  // The map id carries both kind and strength: 33 is sugar with life 4, 21 syrup with life 2, 71
  // and 73 are walls on the upper side with lives 1 and 2, and 72 is a wall on the right with life
  // 2.
  openBoard(writeMap("layers.tmx", 3, 2, {{33, 0, 0, ""}, {21, 0, 1, ""}, {71, 0, 2, ""},
                                          {73, 0, 2, ""}, {70, 1, 0, ""}, {72, 1, 1, ""}}));
  Grid* sugar = board()->getGrid(0, 0);
  EXPECT_EQ(sugar->getSugarLife(), 4);
  ASSERT_NE(sugar->getSugar(), nullptr);
  // The sugar sprite is the first layer itself and the others are its children, tagged 2, 3 and 4.
  // That is why life 4 goes with three children.
  ASSERT_EQ(sugar->getSugar()->getChildrenCount(), 3u);
  for (int i = 2; i <= 4; ++i) {
    fz::Node* layer = sugar->getSugar()->getChildByTag(i);
    ASSERT_NE(layer, nullptr) << i;
    EXPECT_EQ(layer->getLocalZOrder(), i);
    // 39 is half of a 78-point cell, so a layer is centred across its cell and raised by 5.
    EXPECT_EQ(layer->getPosition(), fz::Vec2(39, 39 + 5));
  }
  EXPECT_EQ(board()->getGrid(0, 1)->getSyrupLife(), 2);
  Grid* walled = board()->getGrid(0, 2);
  // Two walls on the same side of one cell are both kept, in the order of the map's objects. The
  // second does not replace the first.
  ASSERT_EQ(walled->getLineArrSize(), 2);
  for (LineBarrier* wall : walled->getLineArr()) {
    EXPECT_EQ(wall->getLineDir(), 0);
    EXPECT_EQ(wall->getLocalZOrder(), 33);
    // 39 points above the cell's centre is its upper edge. Direction 0 is that side; direction 2,
    // checked below, is the right edge, 39 points to the side.
    EXPECT_EQ(wall->getPosition(), GameMap::getGridPoint(0, 2) + fz::Vec2(0, 39));
  }
  EXPECT_EQ(walled->getLineArr()[0]->getLife(), 1);
  EXPECT_EQ(walled->getLineArr()[1]->getLife(), 2);
  LineBarrier* right = board()->getGrid(1, 1)->getLineArr()[0];
  EXPECT_EQ(right->getLineDir(), 2);
  EXPECT_EQ(right->getLife(), 2);
  EXPECT_EQ(right->getLocalZOrder(), 35);
  EXPECT_EQ(right->getPosition(), GameMap::getGridPoint(1, 1) + fz::Vec2(39, 0));
}

TEST_F(BoardBuild, JamDrawnInTheMapCountsBeforeTheFirstMove) {
  // The second list holds the targets: type 18 first and jam, type 3, second. The progress values
  // below come in the same order, so jam is at index 1.
  setRecord({{18, 1}}, {{18, 5}, {3, 9}});
  // Four jam objects name three cells, since (2,2) comes twice, so the expected jam count is 3 and
  // not 4.
  openBoard(writeMap("jam.tmx", 3, 3, {{100, 0, 0, ""}, {100, 1, 1, ""}, {100, 2, 2, ""}, {100, 2, 2, ""}}));
  GameInfo* info = GameInfo::getGameInfo();
  ASSERT_NE(info, nullptr);
  // One jam per cell, even when two objects name the same cell.
  EXPECT_EQ(info->getTargetProgressArr(), (std::vector<int>{0, 3}));
  EXPECT_EQ(info->getTargetScore(1), 3);
  EXPECT_EQ(info->getTargetScore(0), 0);
  EXPECT_FALSE(board()->isWin());
  // Counting the jam drawn in the map uses up no moves.
  EXPECT_EQ(info->getMoves(), 20);
}

TEST_F(BoardBuild, IsWinWhenEveryPlayableCellHasJam) {
  // Three cells have jam and the fourth is a hole, which must not be waited for. Were holes
  // counted as playable, a level with a hole could never be won this way.
  openBoard(writeMap("alljam.tmx", 2, 2, {{100, 0, 0, ""}, {100, 1, 0, ""}, {100, 1, 1, ""}, {1, 0, 1, ""}}));
  EXPECT_TRUE(board()->isWin());
}

TEST_F(BoardBuild, PeanutExitsSitUnderTheLowestCellOfEachColumn) {
  // Peanuts, type 23, are among the targets, and that is what makes the board draw exits.
  // FullNineByNineWithoutObjects has no such target and draws none.
  setRecord({{18, 1}}, {{23, 5}});
  // Column 0: two bottom holes; column 1: a pass-through hole at the bottom; column 2: all holes.
  openBoard(writeMap("exits.tmx", 4, 3, {{0, 0, 0, ""}, {0, 1, 0, ""}, {1, 0, 1, ""},
                                         {0, 0, 2, ""}, {0, 1, 2, ""}, {0, 2, 2, ""}}));
  fz::Node* node = board()->getMapNode();
  // An exit is found by its tag, the base tag plus its column.
  fz::Node* exit0 = node->getChildByTag(GameMap::kHuaShengTag + 0);
  fz::Node* exit1 = node->getChildByTag(GameMap::kHuaShengTag + 1);
  fz::Node* exit3 = node->getChildByTag(GameMap::kHuaShengTag + 3);
  ASSERT_TRUE(exit0 && exit1 && exit3);
  // The exit hangs 25 points below the bottom edge of the lowest playable cell. In column 0 that
  // is row 2, so y = 2 * 78 - 25 = 131; in column 1 it is row 1, so y = 53; column 3 has no hole
  // and gives y = -25.
  EXPECT_EQ(exit0->getPosition(), fz::Vec2(0.5f * 78, 2 * 78 - 25));
  EXPECT_EQ(exit1->getPosition(), fz::Vec2(1.5f * 78, 1 * 78 - 25));
  EXPECT_EQ(exit3->getPosition(), fz::Vec2(3.5f * 78, -25));
  EXPECT_EQ(exit0->getLocalZOrder(), GameMap::kHuaShengZOrder);
  // A column made up of holes has no cell a peanut could leave from, so it gets no exit, and three
  // of the four columns have one.
  EXPECT_EQ(node->getChildByTag(GameMap::kHuaShengTag + 2), nullptr);
  EXPECT_EQ(countBoardSprites("qh_qiaokeli.png"), 3);
}

TEST_F(BoardBuild, PeanutsPlacedByTheMapCountTowardsTheSupply) {
  setRecord({{18, 1}}, {{23, 2}});
  openBoard(writeMap("peanut.tmx", 3, 3, {{101, 2, 0, ""}, {101, 2, 1, ""}}));
  GameInfo* info = GameInfo::getGameInfo();
  EXPECT_EQ(info->getHuaShengNum(), 2);
  // The target asks for 2 peanuts and the map has already placed 2, so no more may be added.
  // Without counting the placed ones the board would hand out too many.
  EXPECT_FALSE(info->isAddHuaSheng());
  int peanuts = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) peanuts += board()->getBox(r, c)->getBoxType() == 23 ? 1 : 0;
  EXPECT_EQ(peanuts, 2);
}

TEST_F(BoardBuild, LaterElementOnTheSameCellWins) {
  setRecord({{18, 1}}, {{23, 5}});
  // A peanut, then a yellow jelly, then syrup on one cell: the jelly stays under the syrup and
  // the peanut is no longer on the board nor counted.
  openBoard(writeMap("twice.tmx", 1, 1, {{101, 0, 0, ""}, {12, 0, 0, ""}, {20, 0, 0, ""}}));
  ASSERT_NE(board()->getBox(0, 0), nullptr);
  EXPECT_EQ(board()->getBox(0, 0)->getBoxType(), 19);
  EXPECT_EQ(board()->getGrid(0, 0)->getSyrupLife(), 1);
  // The peanut was counted when it was placed, so replacing it has to take it off the count again.
  // Otherwise the supply would include a peanut that nobody can collect.
  EXPECT_EQ(GameInfo::getGameInfo()->getHuaShengNum(), 0);
  int shown = 0;
  // The replaced element must also leave the board node, not just its cell, or it would still be
  // drawn behind the jelly.
  for (fz::Node* child : board()->getMapNode()->getChildren()) shown += dynamic_cast<Box*>(child) ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(BoardBuild, MissingCoverPicturesLeaveTheCoverOut) {
  // One cover that changes flags, one that counts towards a target, and the corner piece of the
  // frame.
  mMissingArr = {"package.png", "guojiangWK.png", "wai.png"};
  makeResources();
  setRecord({{18, 1}}, {{3, 4}});
  boardtest::LogCapture log;
  openBoard(writeMap("missing.tmx", 3, 1, {{50, 0, 0, ""}, {100, 0, 1, ""}}));
  EXPECT_EQ(board()->getGrid(0, 0)->getPackage(), nullptr);
  EXPECT_FALSE(board()->getGrid(0, 0)->getIsCanLink());  // the flags still follow the map
  EXPECT_EQ(board()->getGrid(0, 1)->getGuoJiang(), nullptr);
  EXPECT_EQ(GameInfo::getGameInfo()->getTargetProgressArr()[0], 0);  // absent jam is not counted
  EXPECT_EQ(countBoardSprites("wai.png"), 0);
  // A 3 x 1 board has 3 + 3 + 1 + 1 = 8 edges. They are drawn even though the corner picture is
  // absent, so one missing picture does not stop the rest of the frame.
  EXPECT_EQ(countBoardSprites("shu.png"), 8);
  EXPECT_TRUE(log.contains("package.png"));
  EXPECT_TRUE(log.contains("wai.png"));
}

TEST_F(BoardBuild, MissingElementPicturesLeaveCellsEmpty) {
  mMissingArr = {"red.png"};
  makeResources();
  // The single type on offer is the one whose picture is absent, so no cell can be filled.
  setRecord({{18, 1}});
  openBoard(writeMap("noelem.tmx", 2, 2, {}));
  EXPECT_EQ(countElements(), 0);
  // The cells are empty but still playable, so the frame keeps its two pieces on each of the four
  // sides.
  EXPECT_EQ(countBoardSprites("shu.png"), 8);
}

TEST_F(BoardBuild, MonsterBlinksForeverWithPauses) {
  openBoard(writeMap("monster.tmx", 2, 1, {{40, 0, 0, ""}}));
  fz::Sprite* monster = board()->getGrid(0, 0)->getMonster();
  ASSERT_NE(monster, nullptr);
  // Taken before the first tick, while the blinking has not yet changed the picture.
  fz::SpriteFrame* rest = monster->getSpriteFrame();
  tick(1.0f / 60);
  // The blink and the pause run as one repeating action. Starting a new one each time round
  // without ending the old would raise this number.
  EXPECT_EQ(monster->getNumberOfRunningActions(), 1u);
  // Five frames of 0.1 s, then 1.5 s at rest, again and again.
  tick(0.25f);
  EXPECT_NE(monster->getSpriteFrame(), rest);
  // One round lasts 5 * 0.1 + 1.5 = 2 s. The ticks bring the time to about 0.27 s, in the middle
  // of a blink, then 1.27 s, at rest, and then 2.27 s, in the next round's blink.
  tick(1.0f);
  EXPECT_EQ(monster->getSpriteFrame(), rest);
  tick(1.0f);
  EXPECT_NE(monster->getSpriteFrame(), rest);
}

class BoardRefusal : public boardtest::BoardTest {};

TEST_F(BoardRefusal, MapsLargerThanNineCellsAreRefused) {
  struct Case { int cols, rows; };
  // The first two sizes are too large in one direction only, so both the column limit and the row
  // limit are tested on their own.
  const Case cases[] = {{10, 9}, {9, 10}, {12, 12}};
  for (const Case& c : cases) {
    // A new capture for each size, so the count below starts from zero.
    boardtest::LogCapture log;
    std::string name = "big" + std::to_string(c.cols) + "x" + std::to_string(c.rows) + ".tmx";
    std::string path = writeMap(name, c.cols, c.rows, {{13, 0, 0, ""}});
    EXPECT_EQ(GameMap::create(path), nullptr) << name;
    // One message with the file's name, checked before openMap() tries the same file again.
    EXPECT_EQ(log.countContaining(name), 1u) << name;
    // A refused map must not be left behind as the current board, or later callers would use a
    // board that was never built.
    EXPECT_EQ(GameMap::getGameMap(), nullptr) << name;
    std::string error;
    // The same refusal by way of BoardHost returns false and hands the reason to the caller, with
    // the name of the map in it.
    EXPECT_FALSE(BoardHost::openMap(path, {}, &error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  // A map without cells is refused as well.
  boardtest::LogCapture log;
  EXPECT_EQ(GameMap::create(writeMap("empty.tmx", 0, 3, {})), nullptr);
  EXPECT_TRUE(log.contains("empty.tmx"));
  EXPECT_EQ(GameMap::getGameMap(), nullptr);
}

TEST_F(BoardRefusal, RefusedMapKeepsThePreviousBoardLive) {
  openBoard(writeMap("ok.tmx", 3, 3, {}));
  // Both pointers are kept, because the board and its game info have to survive a refusal
  // together.
  GameMap* live = GameMap::getGameMap();
  GameInfo* liveInfo = GameInfo::getGameInfo();
  std::string error;
  // Two different failures follow: a map that is read but is too wide, and a file that does not
  // exist.
  EXPECT_FALSE(BoardHost::openMap(writeMap("wide.tmx", 11, 3, {}), {}, &error));
  EXPECT_EQ(GameMap::getGameMap(), live);
  EXPECT_EQ(GameInfo::getGameInfo(), liveInfo);
  EXPECT_FALSE(BoardHost::openMap((mDir / "absent.tmx").string(), {}, &error));
  EXPECT_EQ(GameMap::getGameMap(), live);
  // Work put off until the end of a frame gets its chance to run before the board is looked up
  // again.
  tick(0.1f);
  EXPECT_EQ(GameMap::getGameMap(), live);
  EXPECT_EQ(live->getMapRow(), 3);
}

TEST_F(BoardRefusal, ReplacedBoardClearsItselfAndTheNewOneIsLive) {
  openBoard(writeMap("first.tmx", 3, 3, {}));
  openBoard(writeMap("second.tmx", 4, 2, {}));
  GameMap* second = GameMap::getGameMap();
  EXPECT_EQ(second->getMapCol(), 4);
  tick(0.1f);  // the first scene goes away at the end of the frame
  // The first board goes away after the second has become current. Its clean-up may clear the
  // current board only if that is still itself; otherwise getGameMap() would be null here.
  EXPECT_EQ(GameMap::getGameMap(), second);
  // The elimination logic is reached through the shared KernelGame, so it has to hang on the new
  // board and must not go away with the old one.
  EXPECT_EQ(KernelGame::getInstance()->getEliminateLogic()->getParent(), second);
  // The reset takes down the scene that is still live, and after that neither the board nor its
  // game info may be reachable.
  fz::Director::getInstance()->reset();
  EXPECT_EQ(GameMap::getGameMap(), nullptr);
  EXPECT_EQ(GameInfo::getGameInfo(), nullptr);
}

TEST_F(BoardBuild, TheMapFileIsReadOnceWhenTheBoardIsMade) {
  // The board layer reads its map; building the board takes the objects from that reading, so a
  // file gone in between still gives the whole board.
  setRecord({{18, 1}});
  const std::string file = writeMap("once.tmx", 3, 2, {{0, 0, 1, ""}, {81, 1, 2, "4"}});
  fz::Scene* scene = fz::Scene::create();
  GameMap* map = boardstage::addBoard(scene, file, 1);
  ASSERT_NE(map, nullptr);
  std::filesystem::remove(file);
  ASSERT_TRUE(KernelGame::getInstance()->initMap(file, nullptr));
  EXPECT_TRUE(map->getGrid(0, 1)->getIsBlank()) << "the hole of the map's objects";
  ASSERT_NE(map->getBox(1, 2), nullptr);
  EXPECT_EQ(map->getBox(1, 2)->getBoxType(), model::kBearRed + 1);
  EXPECT_EQ(map->getBox(1, 2)->getBearNum(), 4);
}
