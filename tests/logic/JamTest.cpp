// Jam carried by effects through the elimination cycle: a line's run bounded by walls and
// covers, and that only a link through jam (or, without a link, an area through jam) spreads any.
#include "LogicTestSupport.h"

#include "board/BoardCheck.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"

using namespace logictest;

namespace {

class JamTest : public LogicTest {
 protected:
  static EliminateLogic* logic() { return KernelGame::getInstance()->getEliminateLogic(); }
  static bool hasJam(int row, int col) { return map()->getGrid(row, col)->getGuoJiang() != nullptr; }
  static bool isCandidate(int row, int col) {
    return logic()->getSet().jamPiece[size_t(model::cellIndex(row, col))] != 0;
  }
};

TEST_F(JamTest, ALinkThroughJamSpreadsAlongItsRowEffectUpToAWall) {
  // Jam under (0, 0); a right wall on (0, 4) ends the run going right after that cell.
  openMap(6, 2, {{100, 0, 0, ""}, {70, 0, 4, ""}});
  placeSpecial(0, 2, 1);
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(findBoardFault(map()), "");
  for (int c = 1; c <= 4; ++c) EXPECT_TRUE(hasJam(0, c)) << c;
  EXPECT_FALSE(hasJam(0, 5));
  EXPECT_FALSE(hasJam(1, 2));  // the row effect does not reach row 1
}

TEST_F(JamTest, ARowEffectCrossingJamSpreadsNoneWhenNoLinkedElementStandsOnIt) {
  openMap(5, 1, {{100, 0, 4, ""}});
  placeSpecial(0, 2, 1);
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  for (int c = 0; c < 4; ++c) EXPECT_FALSE(hasJam(0, c)) << c;
}

TEST_F(JamTest, TheRunStopsBeforeCoversAndPassesPassThroughHoles) {
  // Row 1 from (1, 2): syrup at (1, 4) stops it going right; a pass-through hole at (1, 1) is
  // passed going left.
  openMap(6, 2, {{20, 1, 4, ""}, {1, 1, 1, ""}});
  logic()->setEliminateBox();
  logic()->setEffectsSelectBoxArr(1, 2, model::kEffectRow, 1);
  EXPECT_TRUE(isCandidate(1, 2));
  EXPECT_TRUE(isCandidate(1, 3));
  EXPECT_FALSE(isCandidate(1, 4));
  EXPECT_FALSE(isCandidate(1, 5));
  EXPECT_TRUE(isCandidate(1, 0));
  // Nothing was linked and no jam lies on the run: this walk spreads nothing.
  EXPECT_FALSE(logic()->getSet().addJam);
}

TEST_F(JamTest, WithoutALinkAnAreaThroughJamSpreadsIt) {
  openMap(5, 3, {{100, 1, 3, ""}});
  logic()->setEliminateBox();
  logic()->setEffectsSelectBoxArr(1, 2, model::kEffectBomb, 1);
  EXPECT_TRUE(logic()->getSet().addJam);
  EXPECT_FALSE(isCandidate(1, 3));  // already jam
  EXPECT_TRUE(isCandidate(0, 1));
}

}  // namespace
