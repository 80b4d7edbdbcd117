// The elimination cycle of a released link: the pace of the pops, the special element a long
// link leaves, what happens to covers and walls around and under the popped elements, the end
// of the move and its verdict, and the watchdog that ends a move whose callbacks were lost.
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

class CycleTest : public LogicTest {
 protected:
  static EliminateLogic* logic() { return KernelGame::getInstance()->getEliminateLogic(); }
  static Grid* grid(int row, int col) { return map()->getGrid(row, col); }
  static int progressOf(size_t goal) { return GameInfo::getGameInfo()->getTargetProgressArr().at(goal); }
  /// Links and settles; the board must be consistent afterwards, and every step the move's
  /// animation played must have been in the cycle's plan.
  static void play(const std::vector<Cell>& path) {
    const int unplanned = logic()->getUnplannedSteps();
    drag(path);
    ASSERT_TRUE(settle());
    EXPECT_EQ(findBoardFault(map()), "");
    EXPECT_EQ(logic()->getUnplannedSteps(), unplanned);
  }
};

class PopPaceTest : public CycleTest, public ::testing::WithParamInterface<int> {};

TEST_P(PopPaceTest, LinkedElementsPopATenthOfASecondApartInLinkOrder) {
  const int n = GetParam();
  openMap(5, 2);
  std::vector<Cell> path;
  for (int c = 0; c < 5; ++c) path.push_back({0, c});
  for (int c = 4; c >= 0; --c) path.push_back({1, c});
  path.resize(size_t(n));
  std::vector<fz::RefPtr<Box>> linked;
  for (const Cell& cell : path) linked.emplace_back(box(cell.first, cell.second));
  drag(path);

  // Time is counted from the tick of the state machine that starts the removals.
  int frame = 0, start = -1;
  std::vector<int> popped(size_t(n), -1);
  while (frame < 240) {
    fz::Director::getInstance()->tick(1.0f / 60);
    ++frame;
    if (start < 0 && logic()->getEliminateState() >= 2) start = frame;
    for (int i = 0; i < n; ++i)
      if (popped[size_t(i)] < 0 && !linked[size_t(i)]->isVisible()) popped[size_t(i)] = frame;
  }
  ASSERT_GE(start, 0);
  for (int i = 0; i < n; ++i) {
    ASSERT_GE(popped[size_t(i)], 0) << i;
    EXPECT_NEAR(float(popped[size_t(i)] - start) / 60, 0.1f * float(i), 1.5f / 60) << "element " << i;
  }
  ASSERT_TRUE(settle());
}

INSTANTIATE_TEST_SUITE_P(Lengths, PopPaceTest, ::testing::Values(3, 10));

TEST_F(CycleTest, ASpecialsAreaPopsAllAtOnceRightAfterTheLinksLastTurn) {
  // A column special at the end of a link along row 0: the two elements above it pop together,
  // after the special's own pop and sooner than a turn of the sequence would bring them.
  openMap(5, 3);
  placeSpecial(0, 4, model::kEffectCol);
  std::vector<fz::RefPtr<Box>> watched;
  for (int c = 0; c < 5; ++c) watched.emplace_back(box(0, c));
  watched.emplace_back(box(1, 4));
  watched.emplace_back(box(2, 4));
  const int unplanned = logic()->getUnplannedSteps();
  drag({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
  std::vector<int> popped(watched.size(), -1);
  for (int frame = 1; frame <= 120; ++frame) {
    fz::Director::getInstance()->tick(1.0f / 60);
    for (size_t i = 0; i < watched.size(); ++i)
      if (popped[i] < 0 && !watched[i]->isVisible()) popped[i] = frame;
  }
  for (size_t i = 0; i < watched.size(); ++i) ASSERT_GE(popped[i], 0) << i;
  for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(popped[i] - popped[i - 1], 6, 1) << "linked " << i;
  EXPECT_EQ(popped[5], popped[6]);
  EXPECT_GT(popped[5], popped[4]);
  EXPECT_LT(popped[5] - popped[4], 6);
  ASSERT_TRUE(settle());
  EXPECT_EQ(findBoardFault(map()), "");
  EXPECT_EQ(logic()->getUnplannedSteps(), unplanned);
}

struct SpecialCase {
  int length;
  int effect;
};

class SpecialByLengthTest : public CycleTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialByLengthTest, ALongLinkLeavesItsSpecialOnTheLastCell) {
  const SpecialCase& c = GetParam();
  openMap(9, 3);
  // Along row 1, then down to row 0, where the special does not fall any further.
  std::vector<Cell> path;
  for (int col = 0; col < c.length - 1; ++col) path.push_back({1, col});
  path.push_back({0, c.length - 2});
  play(path);
  int specials = 0;
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 9; ++col)
      if (box(r, col)->getBoxEffect() != 0) ++specials;
  EXPECT_EQ(specials, c.effect ? 1 : 0);
  EXPECT_EQ(box(0, c.length - 2)->getBoxEffect(), c.effect);
  if (c.effect) {
    EXPECT_EQ(box(0, c.length - 2)->getLocalZOrder(), 34);
    EXPECT_EQ(box(0, c.length - 2)->getBoxType(), 18);
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, SpecialByLengthTest,
                         ::testing::Values(SpecialCase{6, 0}, SpecialCase{7, 1}, SpecialCase{8, 2}, SpecialCase{9, 3},
                                           SpecialCase{10, 1}));

TEST_F(CycleTest, WithABearLastTheSpecialGoesToTheLastNonBearCell) {
  openMap(9, 3, {{80, 0, 6, "9"}});
  Box* bear = box(0, 6);
  std::vector<Cell> path;
  for (int col = 0; col < 6; ++col) path.push_back({1, col});
  path.push_back({0, 6});
  play(path);
  EXPECT_EQ(box(1, 5)->getBoxEffect(), 1);
  // The bear stays, having lost one for each of the six red elements.
  EXPECT_EQ(box(0, 6), bear);
  EXPECT_EQ(bear->getBearNum(), 3);
  EXPECT_EQ(bear->getBearLabelText(), "3");
}

TEST_F(CycleTest, ABearWhoseNumberRunsOutIsCollectedAndItsCellRefills) {
  mRecord.setTargets({{8, 1}});
  openMap(3, 2, {{80, 0, 2, "2"}});
  Box* bear = box(0, 2);
  fz::RefPtr<Box> keep(bear);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_NE(box(0, 2), bear);
  ASSERT_NE(box(0, 2), nullptr);
  EXPECT_TRUE(grid(0, 2)->getIsCanMove());
  EXPECT_EQ(progressOf(0), 1);
}

// What a pop counts toward the goals is settled when the pop is scheduled; the pop itself only
// reports it, when it plays. A bear counts once, and only when the hit frees it.
struct PopCountCase {
  const char* name;
  std::vector<Target> targets;
  std::vector<MapObject> objects;
  std::vector<int> progress;  // goal types reported, in order
  std::vector<int> shown;     // goal types shown at once (the bear's), in order
};

class PopCountTest : public CycleTest, public ::testing::WithParamInterface<PopCountCase> {
 protected:
  struct Recorder : Listener {
    std::vector<int> progress, shown, flown;
    void goalProgress(int type, int n) override {
      for (int k = 0; k < n; ++k) progress.push_back(type);
      Listener::goalProgress(type, n);
    }
    void goalShown(int type, int n) override {
      for (int k = 0; k < n; ++k) shown.push_back(type);
      Listener::goalShown(type, n);
    }
    void collected(const fz::Vec2& world, int type) override {
      flown.push_back(type);
      Listener::collected(world, type);
    }
  };
  Recorder mRecorder;
};

TEST_P(PopCountTest, EachPopReportsWhatItWasDecidedToCount) {
  const PopCountCase& c = GetParam();
  BoardHost::setPlainListener(&mRecorder);
  mRecord.setTargets(c.targets);
  openMap(3, 2, c.objects);
  drag({{0, 0}, {0, 1}, {0, 2}});
  // Released: the pops are scheduled, none has played, nothing is reported yet.
  EXPECT_TRUE(mRecorder.progress.empty());
  ASSERT_TRUE(settle());
  EXPECT_EQ(findBoardFault(map()), "");
  EXPECT_EQ(mRecorder.progress, c.progress);
  EXPECT_EQ(mRecorder.shown, c.shown);
  // What flies to the display is what a piece's pop counted (a bear's count shows at once).
  std::vector<int> pieces;
  for (int t : c.progress)
    if (!model::isBear(t)) pieces.push_back(t);
  EXPECT_EQ(mRecorder.flown, pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopCountTest,
    ::testing::Values(PopCountCase{"PiecesOfAGoal", {{18, 5}}, {}, {18, 18, 18}, {}},
                      PopCountCase{"PiecesOfNoGoal", {{22, 5}}, {}, {}, {}},
                      PopCountCase{"BearFreed", {{8, 1}, {18, 9}}, {{80, 0, 2, "2"}}, {18, 18, 8}, {8}},
                      PopCountCase{"BearStays", {{8, 1}, {18, 9}}, {{80, 0, 2, "9"}}, {18, 18}, {}},
                      PopCountCase{"BearFreedOfNoGoal", {{18, 9}}, {{80, 0, 2, "1"}}, {18, 18}, {}}),
    [](const ::testing::TestParamInfo<PopCountCase>& info) { return std::string(info.param.name); });

TEST_F(CycleTest, AnElementUnderCowhideStaysAndOnlyTheCowhideGoes) {
  mRecord.setTargets({{30, 1}});
  openMap(3, 3, {{60, 0, 1, ""}});
  Box* covered = box(0, 1);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(box(0, 1), covered);
  EXPECT_TRUE(covered->isVisible());
  EXPECT_EQ(grid(0, 1)->getCowhide(), nullptr);
  EXPECT_TRUE(grid(0, 1)->getIsCanMove());
  EXPECT_EQ(progressOf(0), 1);
}

TEST_F(CycleTest, SugarLosesOneLayerHoweverManyNeighboursPop) {
  openMap(3, 3, {{31, 1, 1, ""}});
  ASSERT_EQ(grid(1, 1)->getSugarLife(), 2);
  play({{1, 0}, {0, 1}, {1, 2}});
  EXPECT_EQ(grid(1, 1)->getSugarLife(), 1);
  EXPECT_FALSE(grid(1, 1)->getIsCanMove());
  play({{1, 0}, {0, 1}, {1, 2}});
  EXPECT_EQ(grid(1, 1)->getSugar(), nullptr);
  EXPECT_TRUE(grid(1, 1)->getIsCanLink());
  EXPECT_NE(box(1, 1), nullptr);  // the freed cell is filled
}

TEST_F(CycleTest, SugarInsideAnAreaTakesTheAreasHitOnlyNotTheNeighbours) {
  // A two-layer sugar beside three popped elements and in the row effect's area: the area's
  // barrier list keeps the neighbour hits off it, so it loses exactly one layer.
  openMap(3, 3, {{31, 1, 1, ""}});
  placeSpecial(1, 2, 1);
  play({{1, 0}, {0, 1}, {1, 2}});
  EXPECT_EQ(grid(1, 1)->getSugarLife(), 1);
}

TEST_F(CycleTest, APackageIsHitOnlyByEffects) {
  mRecord.setTargets({{25, 1}});
  openMap(3, 3, {{50, 1, 1, ""}});
  Box* wrapped = box(1, 1);
  ASSERT_NE(wrapped, nullptr);
  play({{1, 0}, {0, 1}, {1, 2}});
  EXPECT_NE(grid(1, 1)->getPackage(), nullptr);
  EXPECT_EQ(box(1, 1), wrapped);

  // A row effect crossing it: the package goes, the element under it stays on the board.
  placeSpecial(1, 0, 1);
  play({{0, 0}, {0, 1}, {1, 0}});
  EXPECT_EQ(grid(1, 1)->getPackage(), nullptr);
  EXPECT_TRUE(grid(1, 1)->getIsCanLink());
  EXPECT_EQ(wrapped->getParent(), map()->getMapNode());
  EXPECT_EQ(progressOf(0), 1);
}

TEST_F(CycleTest, AWallBetweenTwoPoppedCellsLosesOneLifeInAll) {
  openMap(3, 3, {{73, 0, 0, ""}});  // double wall on the top edge of (0, 0)
  play({{0, 0}, {0, 1}, {1, 0}});
  const fz::RefVector<LineBarrier> walls = grid(0, 0)->getLineArr();
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0]->getLife(), 1);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(grid(0, 0)->getLineArrSize(), 0);
}

TEST_F(CycleTest, AWallShieldsTheFixedNeighbourBehindIt) {
  // Sugar above (1, 1), a single wall between them on the top edge of (1, 1).
  openMap(3, 3, {{30, 2, 1, ""}, {71, 1, 1, ""}});
  play({{1, 0}, {1, 1}, {1, 2}});
  EXPECT_EQ(grid(2, 1)->getSugarLife(), 1);
  EXPECT_EQ(grid(1, 1)->getLineArrSize(), 0);  // the wall itself took the hit
}

TEST_F(CycleTest, ANeighbourWallFacingThePopTakesTheHitInsteadOfTheCell) {
  // Sugar at (1, 0) with a right wall towards (1, 1).
  openMap(3, 3, {{30, 1, 0, ""}, {70, 1, 0, ""}});
  play({{0, 1}, {1, 1}, {2, 1}});
  EXPECT_EQ(grid(1, 0)->getSugarLife(), 1);
  EXPECT_EQ(grid(1, 0)->getLineArrSize(), 0);
}

TEST_F(CycleTest, APopThePlanLacksTakesTheHitsTheRulesGiveOnTheBoardAsItStands) {
  // Two-layer sugar at (1, 1); a wall on the top edge of (1, 0) and a syrup-free board else.
  mRecord.setTargets({{26, 1}});
  openMap(3, 3, {{31, 1, 1, ""}, {71, 1, 0, ""}});
  logic()->resetCycle();  // no cycle, no plan
  logic()->setEliminateBox();
  const int unplanned = logic()->getUnplannedSteps();
  logic()->playPopHits(1, 0, false, false);
  EXPECT_EQ(logic()->getUnplannedSteps(), unplanned + 1);
  EXPECT_EQ(grid(1, 0)->getLineArrSize(), 0);  // its own wall
  EXPECT_EQ(grid(1, 1)->getSugarLife(), 1);    // the fixed neighbour
  // A second neighbour's pop in the same cycle: sugar loses one layer per cycle to neighbours.
  logic()->playPopHits(1, 2, false, false);
  EXPECT_EQ(grid(1, 1)->getSugarLife(), 1);
  // A new cycle: the last layer goes, the cell is free and the goal hears of it.
  logic()->resetCycle();
  logic()->playPopHits(0, 1, false, false);
  EXPECT_EQ(grid(1, 1)->getSugar(), nullptr);
  EXPECT_TRUE(grid(1, 1)->getIsCanMove());
  EXPECT_EQ(progressOf(0), 1);
  EXPECT_EQ(logic()->getUnplannedSteps(), unplanned + 3);
  EXPECT_EQ(findBoardFault(map()), "");
}

struct VerdictCase {
  int moves;
  bool won;
  int complete;
  int offers;
};

class VerdictTest : public CycleTest, public ::testing::WithParamInterface<VerdictCase> {
 protected:
  // The verdict and the host event the board asks for, recorded instead of played.
  struct Recorder : Listener {
    bool won = false;
    int complete = 0, offers = 0;
    std::vector<int> host;
    bool goalsMet() override { return won; }
    void goalsComplete() override { ++complete; }
    void movesUsedUp() override { ++offers; }
    void reportHost(int m) override { host.push_back(m); }
  };
  Recorder mRecorder;
};

TEST_P(VerdictTest, TheEndOfTheMoveDecides) {
  const VerdictCase& c = GetParam();
  mRecorder.won = c.won;
  BoardHost::setPlainListener(&mRecorder);
  const int& complete = mRecorder.complete;
  const int& offers = mRecorder.offers;
  const std::vector<int>& host = mRecorder.host;
  mRecord.setMoveNum(c.moves);
  openMap(3, 3);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(complete, c.complete);
  EXPECT_EQ(offers, c.offers);
  EXPECT_EQ(host, c.complete ? std::vector<int>{259} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, VerdictTest,
                         ::testing::Values(VerdictCase{1, true, 1, 0}, VerdictCase{1, false, 0, 1},
                                           VerdictCase{2, false, 0, 0}, VerdictCase{2, true, 1, 0}));

TEST_F(CycleTest, TheWatchdogEndsAMoveWhoseCallbackWasLost) {
  openMap(3, 3);
  const int fired = logic()->getWatchdogCount();
  drag({{0, 0}, {0, 1}, {0, 2}});
  while (logic()->getEliminateState() < 2) tick(1.0f / 60);
  logic()->getCycleWait().take(CycleWait::What::kRemoval);  // a removal that will never report back
  auto idle = [] { return !logic()->isCycleRunning() && KernelGame::getInstance()->getIsCanTouch(); };
  float t = 0;
  while (!idle() && t < 60) {
    tick(1.0f / 60);
    t += 1.0f / 60;
  }
  EXPECT_GT(t, EliminateLogic::kWatchdogSeconds - 1);
  EXPECT_LT(t, EliminateLogic::kWatchdogSeconds + 2);
  EXPECT_EQ(logic()->getWatchdogCount(), fired + 1);
  EXPECT_EQ(findBoardFault(map()), "");
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  // Play goes on normally afterwards, without the watchdog.
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(logic()->getWatchdogCount(), fired + 1);
}

TEST_F(CycleTest, ABoardLeftDuringAMoveDoesNotCarryItsCycleIntoTheNextOne) {
  openMap(3, 3);
  drag({{0, 0}, {0, 1}, {0, 2}});
  while (logic()->getEliminateState() < 2) tick(1.0f / 60);
  openMap(3, 3);  // the level is left while the move resolves
  EXPECT_EQ(logic()->getEliminateState(), 0);
  EXPECT_FALSE(logic()->isCycleRunning());
  std::vector<Box*> before;
  for (int c = 0; c < 3; ++c) before.push_back(box(0, c));
  tick(2);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(box(0, c), before[size_t(c)]) << c;
  EXPECT_EQ(findBoardFault(map()), "");
  KernelGame::getInstance()->setIsCanTouch(true);
  play({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 19);
}

TEST_F(CycleTest, SeveralMovesOnAMixedBoardLeaveItConsistent) {
  mRecord.setShowElements({{18, 1}});
  openMap(9, 9, {{50, 4, 4, ""}, {60, 2, 2, ""}, {31, 6, 6, ""}, {73, 3, 0, ""}, {70, 5, 7, ""}, {1, 8, 3, ""},
                 {80, 0, 8, "30"}, {20, 1, 1, ""}});
  std::vector<std::vector<Cell>> moves = {
      {{0, 0}, {0, 1}, {0, 2}},
      {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},         // leaves a row special at (1, 6)
      {{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 7}, {2, 7}, {2, 6}},  // column special
      {{2, 0}, {2, 1}, {3, 1}},
      {{0, 5}, {0, 6}, {1, 6}, {1, 5}, {2, 5}, {3, 5}, {3, 4}, {3, 3}, {2, 3}},  // bomb
      {{7, 0}, {7, 1}, {7, 2}, {8, 2}, {8, 1}},
  };
  const int fired = logic()->getWatchdogCount();
  for (const auto& path : moves) {
    play(path);
    if (HasFailure()) return;
  }
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 20 - int(moves.size()));  // every path was a move
  EXPECT_EQ(logic()->getWatchdogCount(), fired);
}

}  // namespace
