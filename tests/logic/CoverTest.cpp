// Hits on the covers that lie under or beside popped elements (syrup, monsters, cowhide over a
// bear), the bears' preview numbers while a link is drawn, jam spread by a link, peanuts leaving
// at the bottom, and the area of an effect popping all at once.
#include "LogicTestSupport.h"

#include "board/BoardCheck.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "level/GameInfo.h"

using namespace logictest;

namespace {

class CoverTest : public LogicTest {
 protected:
  static Grid* grid(int row, int col) { return map()->getGrid(row, col); }
  static int progressOf(size_t goal) { return GameInfo::getGameInfo()->getTargetProgressArr().at(goal); }
  /// Links and settles: a consistent board, every animated step from the cycle's plan.
  static void play(const std::vector<Cell>& path) {
    EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
    const int unplanned = logic->getUnplannedSteps();
    drag(path);
    ASSERT_TRUE(settle());
    EXPECT_EQ(findBoardFault(map()), "");
    EXPECT_EQ(logic->getUnplannedSteps(), unplanned);
  }
};

TEST_F(CoverTest, SyrupUnderAPoppedElementLosesOneLayerPerPop) {
  mRecord.setTargets({{4, 1}});
  openMap(3, 2, {{21, 0, 1, ""}});
  ASSERT_EQ(grid(0, 1)->getSyrupLife(), 2);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(grid(0, 1)->getSyrupLife(), 1);
  EXPECT_EQ(progressOf(0), 0);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(grid(0, 1)->getSyrup(), nullptr);
  EXPECT_EQ(progressOf(0), 1);
}

TEST_F(CoverTest, AMonsterBesideAPopIsCaughtAndItsCellRefills) {
  mRecord.setTargets({{7, 1}});
  openMap(3, 3, {{40, 1, 1, ""}});
  ASSERT_NE(grid(1, 1)->getMonster(), nullptr);
  ASSERT_EQ(map()->getMonsterArr().size(), 1u);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(grid(1, 1)->getMonster(), nullptr);
  EXPECT_TRUE(map()->getMonsterArr().empty());
  EXPECT_TRUE(KernelGame::getInstance()->getIsEliminateMonster());
  EXPECT_TRUE(grid(1, 1)->getIsCanLink());
  EXPECT_NE(box(1, 1), nullptr);
  EXPECT_EQ(progressOf(0), 1);
}

TEST_F(CoverTest, ABearUnderCowhideLosesTheCowhideAndPops) {
  openMap(3, 2, {{60, 0, 2, ""}, {80, 0, 2, "5"}});
  Box* bear = box(0, 2);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(grid(0, 2)->getCowhide(), nullptr);
  EXPECT_EQ(box(0, 2), bear);
  EXPECT_EQ(bear->getBearNum(), 3);
  EXPECT_FALSE(grid(0, 2)->getIsCanMove());  // a bear's cell stays fixed
}

TEST_F(CoverTest, BearsPreviewTheirNumberWhileTheLinkIsDrawn) {
  // Red bear 5; the link holds two red and two yellow elements: 5 - (2 + 2 / 2) = 2.
  openMap(5, 1, {{80, 0, 0, "5"}, {11, 0, 1, ""}, {11, 0, 2, ""}, {12, 0, 3, ""}, {12, 0, 4, ""}});
  Box* bear = box(0, 0);
  drag({{0, 0}, {0, 1}, {0, 2}}, false);
  EXPECT_EQ(bear->getBearLabelText(), "3");  // two red so far
  lift({0, 2});  // released as a move; the real number shows until the pop
  ASSERT_TRUE(settle());
  EXPECT_EQ(bear->getBearNum(), 3);
  EXPECT_EQ(bear->getBearLabelText(), "3");
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  logic->setEliminateBox();
  EXPECT_EQ(logic->getBearChangeNumByBearType(8), 0);
}

TEST_F(CoverTest, TheChangeNumberCountsOtherColoursAtHalf) {
  openMap(6, 2, {{80, 0, 0, "5"}, {11, 0, 1, ""}, {11, 0, 2, ""}, {11, 0, 3, ""}, {11, 0, 4, ""},
                 {12, 1, 0, ""}});
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  logic->setEliminateBox();
  auto countIn = [logic](int type) {
    logic->walkSet([type](model::EliminationSet& set, model::BoardState&) { set.count(type); });
  };
  for (int c = 1; c <= 4; ++c) countIn(18);
  countIn(19);
  EXPECT_EQ(logic->getBearChangeNumByBearType(8), 4);  // 4 + 1 / 2
  countIn(19);
  EXPECT_EQ(logic->getBearChangeNumByBearType(8), 5);  // 4 + 2 / 2
  EXPECT_EQ(logic->getBearChangeNumByBearType(9), 2 + 2);  // yellow: 2 + 4 / 2
  EXPECT_EQ(logic->getBoxNumByType(13), 4);  // red soda counts as red
  EXPECT_EQ(logic->getBoxNumByType(23), 0);
}

TEST_F(CoverTest, ALinkThroughJamSpreadsItToEveryLinkedCellWithoutSyrup) {
  mRecord.setTargets({{3, 9}});
  openMap(4, 2, {{100, 0, 0, ""}, {20, 0, 2, ""}});
  ASSERT_EQ(progressOf(0), 1);  // jam drawn in the map counts as spread
  play({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
  EXPECT_NE(grid(0, 1)->getGuoJiang(), nullptr);
  EXPECT_EQ(grid(0, 2)->getGuoJiang(), nullptr);  // syrup keeps jam off
  EXPECT_NE(grid(0, 3)->getGuoJiang(), nullptr);
  EXPECT_EQ(progressOf(0), 3);
  // A link that touches no jam spreads none.
  play({{1, 1}, {1, 2}, {1, 3}});
  EXPECT_EQ(grid(1, 2)->getGuoJiang(), nullptr);
}

TEST_F(CoverTest, APeanutAtTheBottomLeavesInACycleOfItsOwnWithoutSpendingAMove) {
  mRecord.setTargets({{23, 1}});
  openMap(3, 2, {{101, 1, 1, ""}});
  ASSERT_EQ(GameInfo::getGameInfo()->getHuaShengNum(), 1);
  Box* peanut = box(1, 1);
  fz::RefPtr<Box> keep(peanut);
  play({{0, 0}, {0, 1}, {0, 2}});  // the peanut falls to row 0 and is collected
  EXPECT_EQ(peanut->getParent(), nullptr);
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 19);
  EXPECT_EQ(progressOf(0), 1);
  EXPECT_EQ(GameInfo::getGameInfo()->getHuaShengNum(), 0);
}

TEST_F(CoverTest, APeanutAboveAPassThroughHoleStays) {
  openMap(2, 3, {{1, 0, 0, ""}, {101, 1, 0, ""}});
  Box* peanut = box(1, 0);
  play({{2, 1}, {1, 1}, {0, 1}});
  EXPECT_EQ(box(1, 0), peanut);
}

TEST_F(CoverTest, AnEffectsAreaPopsAllAtOnce) {
  openMap(5, 3);
  placeSpecial(0, 2, 1);
  std::vector<fz::RefPtr<Box>> row2;
  drag({{1, 0}, {1, 1}, {0, 2}}, false);
  std::vector<fz::RefPtr<Box>> area;
  for (int c : {0, 1, 3, 4}) area.emplace_back(box(0, c));
  lift({0, 2});
  std::vector<int> popped(area.size(), -1);
  for (int frame = 1; frame < 120; ++frame) {
    fz::Director::getInstance()->tick(1.0f / 60);
    for (size_t i = 0; i < area.size(); ++i)
      if (popped[i] < 0 && !area[i]->isVisible()) popped[i] = frame;
  }
  for (size_t i = 0; i < area.size(); ++i) {
    ASSERT_GT(popped[i], 0) << i;
    EXPECT_EQ(popped[i], popped[0]) << i;
  }
  ASSERT_TRUE(settle());
}

}  // namespace
