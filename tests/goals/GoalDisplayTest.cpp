// The goal display as a player sees it: the star bar and its markers, the goal labels with their
// check marks and pulses, the pictures that fly to the goal icons, and the monster goal growing.
#include <gtest/gtest.h>

#include <cmath>

#include "GoalsTestSupport.h"
#include "engine/io/KeyValueStore.h"
#include "level/GameInfo.h"

using goalstest::GoalsTest;

// Goals are fed here by direct calls on GameInfo, so no test has to play a link; the all-red board
// only has to exist.
class GoalDisplay : public GoalsTest {
 protected:
  // A failed assertion inside openBoard returns from openBoard alone, so the pointer returned here
  // can be null. Each call opens a board anew, which lets a loop start every case from zero
  // progress.
  GameInfo* open(const std::vector<Target>& targets, int moves = 20) {
    std::string map = writeBoard("plain.tmx", {"r r r", "r r r", "r r r"});
    openBoard(map, targets, moves);
    return GameInfo::getGameInfo();
  }
};

TEST_F(GoalDisplay, StarBarFillsByBandAndPlaysTheMarkerOfTheBandReached) {
  // The field red is the total over both goals: two packages first, then red - 2 of the colour.
  // The first case is 2 + 4 = 6 items, x = 0.5, still below the first band, so its marker is -1
  // for none.
  struct Case { int red; float percent; int marker; };
  // Goals red 10 and package 2 (12 items): 12, 18 and 24 collected are x = 1.0, 1.5 and 2.0.
  const Case cases[] = {{6, 5, -1}, {12, 10, 0}, {18, 25, 1}, {24, 42, 2}};
  for (const Case& c : cases) {
    GameInfo* info = open({{18, 10}, {25, 2}});
    ASSERT_NE(info, nullptr);
    info->addTempTargetScore(25, 2);
    info->addTempTargetScore(18, c.red - 2);
    tick(1.5f);  // the fill and the marker's 0.8 s animation
    ASSERT_NE(info->getProgressTimer(), nullptr);
    EXPECT_NEAR(info->getProgressTimer()->getPercentage(), c.percent, 0.01) << c.red;
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(info->getStarMarker(i), nullptr);
      // Only the marker of the highest band reached is lit: at 24 items markers 0 and 1 have been
      // passed, yet they show game_star2.png.
      const bool lit = i == c.marker;
      EXPECT_EQ(info->getIsStarShown(i), lit) << c.red << " marker " << i;
      EXPECT_EQ(info->getStarMarker(i)->getResourceName(), lit ? "game_star1.png" : "game_star2.png")
          << c.red << " marker " << i;
    }
  }
}

TEST_F(GoalDisplay, StarBarNeverShrinksAndGoalsOfNothingLeaveItEmpty) {
  GameInfo* info = open({{18, 10}});
  info->addTempTargetScore(18, 15);
  tick(0.5f);
  // The fill must be over by this reading, or the second one would differ for that reason alone.
  // Here 15 of 10 is x = 1.5; taking 10 back leaves x = 0.5, and the percentage must not follow it
  // down.
  const float full = info->getProgressTimer()->getPercentage();
  info->addTempTargetScore(18, -10);
  tick(0.5f);
  EXPECT_FLOAT_EQ(info->getProgressTimer()->getPercentage(), full);

  // The goal counts add up to zero, which cannot serve as a divisor for the three items collected;
  // the share has to come out as a plain 0, with no star.
  GameInfo* none = open({{18, 0}});
  none->addTempTargetScore(18, 3);
  tick(0.5f);
  EXPECT_FLOAT_EQ(none->getProgressPercent(), 0);
  EXPECT_FALSE(std::isnan(none->getProgressTimer()->getPercentage()));
  EXPECT_FLOAT_EQ(none->getProgressTimer()->getPercentage(), 0);
  EXPECT_FALSE(none->getIsStarShown(0));
}

TEST_F(GoalDisplay, LabelsCountShownProgressCheckAtTheCountAndPulseOnChange) {
  GameInfo* info = open({{18, 3}, {25, 2}});
  info->showTarget();
  ASSERT_NE(info->getTargetLabel(0), nullptr);
  EXPECT_EQ(info->getTargetLabel(0)->getString(), "0/3");
  EXPECT_EQ(info->getTargetLabel(1)->getString(), "0/2");
  EXPECT_FLOAT_EQ(info->getTargetIconAt(0)->getScale(), 0.9f);
  EXPECT_FLOAT_EQ(info->getTargetIconAt(1)->getScale(), 0.7f);

  // addTargetScore moves the shown score, which label, check mark and pulse follow;
  // addTempTargetScore feeds the progress behind the star bar instead.
  info->addTargetScore(25, 1);
  tick(0.2f);
  EXPECT_GT(info->getTargetIconAt(1)->getScale(), 0.8f);  // on its way to 1.1
  tick(0.3f);
  EXPECT_FLOAT_EQ(info->getTargetIconAt(1)->getScale(), 0.7f);  // back to a package's size
  EXPECT_EQ(info->getTargetLabel(1)->getString(), "1/2");
  EXPECT_FALSE(info->getTargetCheck(1)->isVisible());

  info->addTargetScore(18, 4);  // past its count, a label reads its count: the goal is met
  EXPECT_EQ(info->getTargetLabel(0)->getString(), "3/3");
  EXPECT_TRUE(info->getTargetCheck(0)->isVisible());
  // A type without a goal changes no count.
  info->addTargetScore(20, 1);
  EXPECT_EQ(info->getTargetLabel(0)->getString(), "3/3");
}

TEST_F(GoalDisplay, EventModeLabelsShowTheCountAlone) {
  // The flag is in the store before the board opens, because the label is read right after
  // opening.
  fz::KeyValueStore::getInstance()->setBool("isNewYearLayer", true);
  GameInfo* info = open({{3, 30}});
  EXPECT_EQ(info->getTargetLabel(0)->getString(), "0");
  info->addTargetScore(3, 7);
  EXPECT_EQ(info->getTargetLabel(0)->getString(), "7");
  // A failed EXPECT does not end the test, so the flag is put back even then and does not linger
  // in the shared store.
  fz::KeyValueStore::getInstance()->setBool("isNewYearLayer", false);
}

TEST_F(GoalDisplay, FlyingPicturesCountOnArrivalWhileTheWinTestCountsAtOnce) {
  GameInfo* info = open({{18, 1}, {23, 1}, {7, 1}});
  const fz::Vec2 from(360, 300);
  // Only the colour gets its progress directly; the flights below raise the shown scores, each
  // when its picture lands.
  info->addTempTargetScore(18, 1);
  info->showCollectTarget(from, 18);
  info->showCollectTarget(from, 23);
  info->showCollectTarget(from, 7);
  info->showCollectTarget(from, 19);  // no goal: nothing flies
  EXPECT_EQ(info->getFlyingCount(), 3);
  EXPECT_EQ(info->getTargetProgressArr()[0], 1);
  EXPECT_EQ(info->getTargetScore(0), 0);
  tick(0.9f);  // the monster lands after 0.8 s
  EXPECT_EQ(info->getTargetScore(2), 1);
  EXPECT_EQ(info->getTargetScore(0), 0);
  tick(0.2f);  // the light spot after 1 s
  EXPECT_EQ(info->getTargetScore(0), 1);
  EXPECT_EQ(info->getTargetScore(1), 0);  // the peanut waits 0.56 s before its 1 s flight
  // 0.9 + 0.2 + 0.5 = 1.6 s have now passed, just beyond the peanut's 0.56 + 1 = 1.56 s.
  tick(0.5f);
  EXPECT_EQ(info->getTargetScore(1), 1);
  EXPECT_EQ(info->getFlyingCount(), 0);
}

TEST_F(GoalDisplay, SpreadingMonsterRaisesTheFirstMonsterGoal) {
  // Two goals of the same type show that the raise stops at the first match: 3 becomes 4 and the 2
  // stays.
  GameInfo* info = open({{7, 3}, {7, 2}});
  info->addMonsterTarget();
  EXPECT_EQ(info->getTargetArr()[0].count, 4);
  EXPECT_EQ(info->getTargetArr()[1].count, 2);
  EXPECT_EQ(info->getTargetLabel(0)->getString(), "0/4");
}

TEST(MarkAngle, AngleOfTheFlooredVectorFromTheXAxis) {
  struct Case { float dx, dy, degrees; };
  // Both parts are floored before the angle is taken: (0.4, 0.9) becomes (0, 0) and gives 0,
  // (-0.5, 0) becomes (-1, 0) and gives 180, (3.7, 3.2) becomes (3, 3) and gives 45. The angle has
  // no sign, so (5, -5) gives 45 as well.
  const Case cases[] = {{10, 0, 0},     {0, 10, 90},   {-10, 0, 180}, {5, 5, 45},
                        {5, -5, 45},    {-5, -5, 135}, {0, 0, 0},     {0.4f, 0.9f, 0},
                        {-0.5f, 0, 180}, {3.7f, 3.2f, 45}};
  for (const Case& c : cases) {
    const float a = GameInfo::getMarkRoate(c.dx, c.dy);
    EXPECT_FALSE(std::isnan(a)) << c.dx << "," << c.dy;
    EXPECT_NEAR(a, c.degrees, 1e-3) << c.dx << "," << c.dy;
  }
}

TEST_F(GoalDisplay, PeanutsEnterWhileAtMostOneIsOnTheBoardAndTheGoalStillWantsMore) {
  struct Case { int onBoard, collected; bool more; };
  // With a goal of 3, more may enter while onBoard is at most 1 and onBoard + collected is below
  // 3. {2, 0} fails on the first condition alone, {1, 2} on the second, since 1 + 2 already covers
  // the goal.
  const Case cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {0, 2, true}, {1, 2, false}, {0, 3, false}};
  for (const Case& c : cases) {
    GameInfo* info = open({{18, 5}, {23, 3}});
    // The collected peanuts go in as progress, not as shown score, so the answer cannot wait for
    // pictures still in flight.
    info->addTempTargetScore(23, c.collected);
    info->setHuaShengNum(c.onBoard);
    EXPECT_EQ(info->isAddHuaSheng(), c.more) << c.onBoard << " on the board, " << c.collected << " collected";
    EXPECT_TRUE(info->isHaveHuaSheng());
  }
  GameInfo* none = open({{18, 5}});
  EXPECT_FALSE(none->isAddHuaSheng());
}
