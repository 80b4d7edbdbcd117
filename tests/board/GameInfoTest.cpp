// The level's goal counters as the board feeds them: the board's progress of every goal of a
// type, the shown progress of the first, and the star bar that follows the board's progress.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "level/GameInfo.h"
#include "player/PlayerInfo.h"

class GoalCounters : public boardtest::BoardTest {};

TEST_F(GoalCounters, ReadsMovesAndGoalsOfTheCurrentRecord) {
  setRecord({{18, 1}}, {{18, 10}, {25, 2}}, 17);
  GameInfo* info = GameInfo::create();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(GameInfo::getGameInfo(), info);
  EXPECT_EQ(info->getMoves(), 17);
  EXPECT_EQ(info->getTargetArr(), (std::vector<Target>{{18, 10}, {25, 2}}));
  EXPECT_EQ(info->getTargetProgressArr(), (std::vector<int>{0, 0}));
  info->refreshMove(-1);
  EXPECT_EQ(info->getMoves(), 16);
}

TEST_F(GoalCounters, NoCurrentRecordNoPlayState) {
  PlayerInfo::getInstance()->setCurLevelData(nullptr);
  boardtest::LogCapture log;
  EXPECT_EQ(GameInfo::create(), nullptr);
  EXPECT_EQ(GameInfo::getGameInfo(), nullptr);
  EXPECT_TRUE(log.contains("no current level record"));
}

TEST_F(GoalCounters, BoardProgressCountsEveryGoalShownProgressTheFirst) {
  setRecord({{18, 1}}, {{3, 5}, {18, 4}, {3, 2}});
  GameInfo* info = GameInfo::create();
  ASSERT_NE(info, nullptr);
  info->addTempTargetScore(3, 2);
  info->addTargetScore(3, 2);
  EXPECT_EQ(info->getTargetProgressArr(), (std::vector<int>{2, 0, 2}));
  EXPECT_EQ(info->getTargetScore(0), 2);
  EXPECT_EQ(info->getTargetScore(2), 0);
  // A type no goal has changes nothing; progress may pass the count.
  info->addTempTargetScore(19, 5);
  info->addTargetScore(19, 5);
  info->addTempTargetScore(18, 9);
  EXPECT_EQ(info->getTargetProgressArr(), (std::vector<int>{2, 9, 2}));
  EXPECT_TRUE(info->isTargetType(18));
  EXPECT_FALSE(info->isTargetType(19));
}

TEST_F(GoalCounters, StarBarBandsAndMarkers) {
  struct Case { float x, percent; int band; };
  const Case cases[] = {{0, 0, -1}, {0.5f, 5, -1}, {1.0f, 10, 0}, {1.25f, 17.5f, 0},
                        {1.5f, 25, 1}, {1.75f, 33.5f, 1}, {2.0f, 42, 2}, {3.0f, 58, 2}};
  for (const Case& c : cases) {
    int band = 99;
    EXPECT_FLOAT_EQ(GameInfo::getStarBarPercent(c.x, &band), c.percent) << c.x;
    EXPECT_EQ(band, c.band) << c.x;
  }
  // Goals red 10 and package 2: 10 red and 2 packages fill 10 % and earn the first marker;
  // 16 red and 2 packages reach 25 %.
  setRecord({{18, 1}}, {{18, 10}, {25, 2}});
  GameInfo* info = GameInfo::create();
  ASSERT_NE(info, nullptr);
  info->addTempTargetScore(18, 10);
  EXPECT_FALSE(info->getIsStarShown(0));
  info->addTempTargetScore(25, 2);
  EXPECT_FLOAT_EQ(info->getProgressPercent(), 10);
  EXPECT_TRUE(info->getIsStarShown(0));
  info->addTempTargetScore(18, 6);
  EXPECT_FLOAT_EQ(info->getProgressPercent(), 25);
  EXPECT_TRUE(info->getIsStarShown(1));
  EXPECT_FALSE(info->getIsStarShown(2));
  // A jump past the bands earns the higher marker alone.
  GameInfo* jump = GameInfo::create();
  ASSERT_NE(jump, nullptr);
  jump->addTempTargetScore(18, 24);
  EXPECT_FLOAT_EQ(jump->getProgressPercent(), 42);
  EXPECT_FALSE(jump->getIsStarShown(0));
  EXPECT_FALSE(jump->getIsStarShown(1));
  EXPECT_TRUE(jump->getIsStarShown(2));
}

TEST_F(GoalCounters, NoGoalsNoStarBarAndNoDivisionByZero) {
  setRecord({{18, 1}}, {});
  GameInfo* info = GameInfo::create();
  ASSERT_NE(info, nullptr);
  info->addTempTargetScore(3, 1);
  EXPECT_FLOAT_EQ(info->getProgressPercent(), 0);
  EXPECT_FALSE(info->isHaveHuaSheng());
  EXPECT_FALSE(info->isAddHuaSheng());
}
