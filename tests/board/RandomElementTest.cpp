// The weighted draw of new elements and the peanut supply, on the process's seeded generator.
#include <gtest/gtest.h>

#include <map>

#include "BoardTestSupport.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/base/Random48.h"
#include "level/BoardHost.h"
#include "level/GameInfo.h"

// No board is opened: the draw reads the current record and the live goals through the plain
// listener a board in a plain scene would have.
class RandomElement : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    boardtest::BoardTest::SetUp();
    KernelGame::getInstance()->setListener(&mListener);
  }
  void TearDown() override {
    KernelGame::getInstance()->setListener(nullptr);
    boardtest::BoardTest::TearDown();
  }
  BoardHost::PlainListener mListener;
};

TEST_F(RandomElement, DrawFollowsTheWeights) {
  setRecord({{18, 1}, {19, 3}});
  std::map<int, int> counts;
  const int n = 8000;
  for (int i = 0; i < n; ++i) {
    Box* box = Box::randomCreate(0, 0);
    ASSERT_NE(box, nullptr);
    ++counts[box->getBoxType()];
  }
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_NEAR(counts[19] / double(n), 0.75, 0.03);
  EXPECT_NEAR(counts[18] / double(n), 0.25, 0.03);
}

TEST_F(RandomElement, ZeroWeightEntriesAreNeverDrawn) {
  setRecord({{20, 0}, {21, 2}, {22, 0}});
  for (int i = 0; i < 500; ++i) {
    Box* box = Box::randomCreate(1, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBoxType(), 21);
  }
}

TEST_F(RandomElement, TheDrawScalesTheGeneratorsHighBitsToTheTotal) {
  // Weights 2, 3, 5: draws 0-1 give the first entry, 2-4 the second, 5-9 the third, the draw
  // being (lrand48() * 10) >> 31.
  setRecord({{18, 2}, {19, 3}, {20, 5}});
  KernelGame::setSrand(99);
  std::vector<int> expected;
  for (int i = 0; i < 50; ++i) {
    long r = long((int64_t(fz::Random48::lrand48()) * 10) >> 31);
    expected.push_back(r < 2 ? 18 : r < 5 ? 19 : 20);
  }
  KernelGame::setSrand(99);
  for (int i = 0; i < 50; ++i) {
    Box* box = Box::randomCreate(0, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBoxType(), expected[size_t(i)]) << "draw " << i;
  }
}

TEST_F(RandomElement, NoRecordOrNoWeightGivesNothing) {
  setRecord({{18, 0}});
  boardtest::LogCapture log;
  EXPECT_EQ(Box::randomCreate(0, 0), nullptr);
  setRecord({});
  EXPECT_EQ(Box::randomCreate(0, 0), nullptr);
  EXPECT_TRUE(log.contains("no weight"));
}

TEST_F(RandomElement, PeanutsAppearOneInFiveWhileTheLevelTakesThem) {
  setRecord({{18, 1}}, {{23, 1000000}});
  GameInfo* info = GameInfo::create();
  ASSERT_NE(info, nullptr);
  const int n = 6000;
  int peanuts = 0;
  for (int i = 0; i < n; ++i) {
    info->setHuaShengNum(0);  // keep the supply open: none stays on the board
    Box* box = Box::randomCreate(0, 0);
    ASSERT_NE(box, nullptr);
    if (box->getBoxType() == 23) {
      ++peanuts;
      EXPECT_EQ(info->getHuaShengNum(), 1);
    }
  }
  EXPECT_NEAR(peanuts / double(n), 0.2, 0.02);
}

TEST_F(RandomElement, PeanutSupplyStopsAtTwoOnTheBoardAndAtTheGoal) {
  setRecord({{18, 1}}, {{23, 3}});
  GameInfo* info = GameInfo::create();
  ASSERT_NE(info, nullptr);
  int peanuts = 0;
  for (int i = 0; i < 400; ++i) {
    Box* box = Box::randomCreate(0, 0);
    if (box && box->getBoxType() == 23) ++peanuts;
  }
  EXPECT_EQ(peanuts, 2);  // at most one more once one is on the board
  EXPECT_EQ(info->getHuaShengNum(), 2);
  EXPECT_FALSE(info->isAddHuaSheng());

  // Two collected of three and none on the board: one more may come, then no more.
  info->setHuaShengNum(0);
  info->addTempTargetScore(23, 2);
  EXPECT_TRUE(info->isAddHuaSheng());
  info->setHuaShengNum(1);
  EXPECT_FALSE(info->isAddHuaSheng());
}

TEST_F(RandomElement, NoPeanutWithoutAPeanutGoal) {
  setRecord({{18, 1}}, {{18, 10}});
  GameInfo* info = GameInfo::create();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->isHaveHuaSheng());
  for (int i = 0; i < 300; ++i) {
    Box* box = Box::randomCreate(0, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBoxType(), 18);
  }
}
