// Gravity and refill on the model: straight falls, new elements from above the board, slides
// under holes, walls, bears and pass-through holes, how long each fall takes, and a new element
// whose picture is missing.
#include "LogicTestSupport.h"

#include "../support/LogCapture.h"

#include "board/BoardSnapshot.h"
#include "board/Box.h"
#include "board/DropLogic.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/model/BoardRules.h"
#include "engine/scene/SpriteFrame.h"
#include "player/PlayerInfo.h"

using namespace logictest;

namespace {

class DropTest : public LogicTest {
 protected:
  static EliminateLogic* logic() { return KernelGame::getInstance()->getEliminateLogic(); }
  static void settleModel() { KernelGame::getInstance()->findNeedToFill(); }
  static std::vector<fz::Vec2> points(int row, int col) { return box(row, col)->getMovePoints(); }
  static std::vector<fz::Vec2> column(int col, std::initializer_list<int> rows) {
    std::vector<fz::Vec2> out;
    for (int r : rows) out.emplace_back(float(r), float(col));
    return out;
  }
};

TEST_F(DropTest, AColumnFallsRowByRowAndNewElementsComeFromAbove) {
  openMap(1, 9);
  std::vector<Box*> above;
  for (int r = 3; r < 9; ++r) above.push_back(box(r, 0));
  for (int r = 0; r < 3; ++r) removeBox(r, 0);
  settleModel();
  for (int r = 0; r < 6; ++r) {
    ASSERT_EQ(box(r, 0), above[size_t(r)]) << r;
    EXPECT_EQ(box(r, 0)->getBoxRow(), r);
    EXPECT_EQ(points(r, 0), column(0, {r + 2, r + 1, r})) << r;
  }
  // The three new ones start one, two and three rows above the top cell.
  for (int k = 1; k <= 3; ++k) {
    Box* fresh = box(5 + k, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPosition(), GameMap::getBoxPoint(8 + k, 0)) << k;
    EXPECT_EQ(fresh->getMovePoints(), column(0, {7 + k, 6 + k, 5 + k})) << k;
  }
  EXPECT_EQ(KernelGame::getInstance()->getDropLogic()->getAddCount(0), 3);
}

TEST_F(DropTest, ElementsFallThroughAPassThroughHoleWhichStaysEmpty) {
  openMap(1, 4, {{1, 1, 0, ""}});
  Box* from2 = box(2, 0);
  Box* from3 = box(3, 0);
  ASSERT_EQ(box(1, 0), nullptr);
  removeBox(0, 0);
  settleModel();
  EXPECT_EQ(box(0, 0), from2);
  EXPECT_EQ(points(0, 0), column(0, {0}));
  EXPECT_EQ(box(1, 0), nullptr);
  EXPECT_EQ(box(2, 0), from3);
  ASSERT_NE(box(3, 0), nullptr);
}

TEST_F(DropTest, UnderAHoleTheCellFillsDiagonallyUpperLeftFirst) {
  openMap(3, 3, {{0, 2, 1, ""}});
  Box* left = box(2, 0);
  removeBox(1, 1);
  settleModel();
  EXPECT_EQ(box(1, 1), left);
  EXPECT_EQ(points(1, 1), (std::vector<fz::Vec2>{{1, 1}}));
  EXPECT_NE(box(2, 0), nullptr);  // refilled from the top
  EXPECT_EQ(box(2, 1), nullptr);  // the hole
}

TEST_F(DropTest, UnderAHoleTheUpperRightGivesWhenTheUpperLeftCannot) {
  // A bear on the upper left never slides.
  openMap(3, 3, {{0, 2, 1, ""}, {80, 2, 0, "5"}});
  Box* right = box(2, 2);
  removeBox(1, 1);
  settleModel();
  EXPECT_EQ(box(1, 1), right);
  EXPECT_TRUE(KernelGame::isBearBoxType(box(2, 0)->getBoxType()));
}

TEST_F(DropTest, AWallOnTheTopEdgeStopsTheFallAndTheCellFillsDiagonally) {
  openMap(5, 5, {{71, 3, 4, ""}});
  Box* over = box(4, 4);
  Box* left = box(4, 3);
  removeBox(3, 4);
  settleModel();
  EXPECT_EQ(box(4, 4), over);
  EXPECT_TRUE(over->getMovePoints().empty());
  EXPECT_EQ(box(3, 4), left);
}

TEST_F(DropTest, ABearNeverFallsAndNothingFallsThroughIt) {
  openMap(1, 4, {{80, 1, 0, "3"}});
  Box* bear = box(1, 0);
  Box* over = box(2, 0);
  removeBox(0, 0);
  settleModel();
  EXPECT_EQ(box(0, 0), nullptr);
  EXPECT_EQ(box(1, 0), bear);
  EXPECT_EQ(box(2, 0), over);
  EXPECT_TRUE(over->getMovePoints().empty());
}

TEST_F(DropTest, SupportDecidesWhetherAnElementMaySlide) {
  // Column 0 from the bottom: hole, element, empty, element; column 1: pass-through, element.
  openMap(2, 4, {{0, 0, 0, ""}, {1, 0, 1, ""}});
  removeBox(2, 0);
  const model::BoardState s = snapshotBoard();
  EXPECT_TRUE(model::maySlideOut(s, 1, 0));   // over a hole: nothing can fall below it
  EXPECT_FALSE(model::maySlideOut(s, 3, 0));  // over an empty cell: it falls straight instead
  EXPECT_FALSE(model::maySlideOut(s, 2, 0));  // no element
  EXPECT_TRUE(model::maySlideOut(s, 1, 1));   // over a pass-through hole at the bottom
  EXPECT_TRUE(model::maySlideOut(s, 2, 1));   // on another element
}

TEST_F(DropTest, ASpawnCellThatCannotMakeAnElementEndsTheSettlement) {
  openMap(1, 3);
  Box* from1 = box(1, 0);
  Box* from2 = box(2, 0);
  PlayerInfo::getInstance()->getCurLevelData()->setShowElements({});  // nothing can be drawn any more
  removeBox(0, 0);
  settleModel();  // must come back
  EXPECT_EQ(box(0, 0), from1);
  EXPECT_EQ(box(1, 0), from2);
  EXPECT_EQ(box(2, 0), nullptr);
}

TEST_F(DropTest, ANewElementWithoutAPictureLeavesItsCellEmptyUntilThePictureIsBack) {
  openMap(1, 3);
  Box* from1 = box(1, 0);
  Box* from2 = box(2, 0);
  const std::string picture = KernelGame::getImageNameByType(18);  // the only element drawn
  fz::SpriteFrameCache* frames = fz::SpriteFrameCache::getInstance();
  fz::RefPtr<fz::SpriteFrame> kept(frames->getSpriteFrameByName(picture));
  ASSERT_TRUE(kept);
  frames->removeSpriteFrameByName(picture);
  removeBox(0, 0);
  {
    fztest::LogCapture log;
    settleModel();  // must come back, and say why the cell stays empty
    EXPECT_EQ(log.countContaining("(2, 0) has no picture"), 1u);
  }
  // The falls of the settlement still play; only the new element is missing.
  EXPECT_EQ(box(0, 0), from1);
  EXPECT_EQ(points(0, 0), column(0, {0}));
  EXPECT_EQ(box(1, 0), from2);
  EXPECT_EQ(box(2, 0), nullptr);
  frames->addSpriteFrame(kept.get(), picture);
  settleModel();
  ASSERT_NE(box(2, 0), nullptr);
  EXPECT_EQ(box(2, 0)->getBoxType(), 18);
}

struct MoveCase {
  int finalRow;
  int steps;
  float seconds;
};

class MoveTimeTest : public DropTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTimeTest, EveryStepTakesTheTimeOfTheFinalRow) {
  const MoveCase& c = GetParam();
  openMap(1, 9);
  Box* b = box(c.finalRow, 0);
  for (int i = c.steps - 1; i >= 0; --i) b->addMovePoint(fz::Vec2(float(c.finalRow + i), 0));
  b->setPosition(GameMap::getBoxPoint(c.finalRow + c.steps, 0));
  const CycleWait::Token landed = logic()->getCycleWait().take(CycleWait::What::kFall);
  b->move(landed);
  EXPECT_TRUE(b->getMovePoints().empty());
  float t = 0;
  while (landed.isOut() && t < 2) {
    tick(1.0f / 60);
    t += 1.0f / 60;
  }
  EXPECT_NEAR(t, c.seconds, 1.5f / 60);
  EXPECT_EQ(b->getPosition(), GameMap::getBoxPoint(c.finalRow, 0));
}

INSTANTIATE_TEST_SUITE_P(Rows, MoveTimeTest,
                         ::testing::Values(MoveCase{0, 3, 0.12f}, MoveCase{8, 1, 0.12f}, MoveCase{8, 3, 0.36f},
                                           MoveCase{4, 2, 0.16f}));

TEST_F(DropTest, AnElementWithNothingQueuedCountsAsLandedAtOnce) {
  openMap(1, 2);
  const CycleWait::Token landed = logic()->getCycleWait().take(CycleWait::What::kFall);
  box(0, 0)->move(landed);
  EXPECT_FALSE(landed.isOut());
  EXPECT_EQ(logic()->getCycleWait().pending(CycleWait::What::kFall), 0);
}

}  // namespace
