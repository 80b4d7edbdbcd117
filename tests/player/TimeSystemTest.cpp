// The lives timer: the one-second tick, the catch-up of time away at start, unlimited lives and
// the cold time, the daily reset and the seven-day reward cycle, and a clock set back.
#include <gtest/gtest.h>

#include <cstdio>

#include "PlayerTestEnv.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/KeyValueStore.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"

namespace {

// Checks the lives timer by writing the state a previous run would have left, setting the frozen
// wall clock, calling TimeSystem::start() and comparing counters in memory and in the store. Time
// moves in two separate ways: start() credits the gap between the stored date and the wall clock,
// while updateTime(1) counts one second of play and does not move the clock. TimeSystem is static
// and keeps its state between cases, so table cases rewrite the store and usually end with stop(),
// which saves the counters and the date.
struct Saved {
  int year = 2024, month = 3, day = 10, hour = 12, minute = 0, second = 0;
  int lives = 5;
  int lifeCount = 0, unlimitedCount = 0, coldCount = 0, count = 0;
  bool unlimited = false, cold = false;
};

// What the previous run left in the store.
void writeSaved(const Saved& s) {
  // Dates are stored in the form of struct tm, with years from 1900 and months from 0, so
  // 2024-03-10 is saved as 124, 2 and 10. The day of the month needs no shift.
  SdStore::saveIntegerDataToSD("latest_login_year", s.year - 1900);
  SdStore::saveIntegerDataToSD("latest_login_month", s.month - 1);
  SdStore::saveIntegerDataToSD("latest_login_day", s.day);
  SdStore::saveIntegerDataToSD("latest_login_hour", s.hour);
  SdStore::saveIntegerDataToSD("latest_login_min", s.minute);
  SdStore::saveIntegerDataToSD("latest_login_sec", s.second);
  SdStore::saveIntegerDataToSD("life_num", s.lives);
  SdStore::saveIntegerDataToSD("life_time_count", s.lifeCount);
  SdStore::saveIntegerDataToSD("unlimited_time_count", s.unlimitedCount);
  SdStore::saveIntegerDataToSD("cold_time_count", s.coldCount);
  SdStore::saveIntegerDataToSD("count", s.count);
  SdStore::saveIntegerDataToSD("is_in_unlimited", s.unlimited ? 1 : 0);
  SdStore::saveIntegerDataToSD("is_in_coldtime", s.cold ? 1 : 0);
  // Clears the first-run flag; otherwise start() would run the daily reset whatever the dates say
  // and hide what a test checks.
  fz::KeyValueStore::getInstance()->setBool("isOnePlayNewYear", false);
  // Both caches are reread only after everything is written: the profile holds the lives and
  // TimeSystem the counters. Without this a case would begin with the values of the one before it.
  PlayerInfo::getInstance()->init();
  TimeSystem::reload();
}

int lives() { return PlayerInfo::getInstance()->getLifeNum(); }
fz::KeyValueStore* kv() { return fz::KeyValueStore::getInstance(); }

// Gives these tests a suite name of their own while keeping the inherited set-up.
class TimeSystemTest : public PlayerTest {};

}  // namespace

TEST_F(TimeSystemTest, TickGivesALifeEvery1800Seconds) {
  Saved s;
  s.lives = 4;
  s.lifeCount = 1799;
  writeSaved(s);
  TimeSystem::start();
  // Drops events recorded up to here, so that the count below belongs to the single tick.
  takeEvents();
  // 1799 + 1 reaches 1800, which gives the life and returns the counter to 0.
  TimeSystem::updateTime(1);
  EXPECT_EQ(lives(), 5);
  EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 0);
  EXPECT_EQ(takeEvents()["refreshLife"], 1);
  // With five lives the counter stays at 0.
  for (int i = 0; i < 5; ++i) TimeSystem::updateTime(1);
  EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 0);
  EXPECT_EQ(lives(), 5);
}

TEST_F(TimeSystemTest, TickRunsThroughTheSchedulerOnlyWhileStarted) {
  Saved s;
  s.lives = 2;
  writeSaved(s);
  TimeSystem::start();
  fz::Director* d = fz::Director::getInstance();
  // 180 frames of 1/60 s make three seconds. Rounding in the float sum can move a one-second tick
  // to the neighbouring frame, hence the tolerance of 1 below.
  for (int i = 0; i < 3 * 60; ++i) d->tick(1.0f / 60);
  EXPECT_NEAR(TimeSystem::getCurOneLifeTime(), 3, 1);
  TimeSystem::stop();
  int counted = TimeSystem::getCurOneLifeTime();
  // The same frames again must change nothing, which shows that stop() ended the ticking. The
  // comparison uses the count read after stop(), as it may not be exactly 3.
  for (int i = 0; i < 3 * 60; ++i) d->tick(1.0f / 60);
  EXPECT_EQ(TimeSystem::getCurOneLifeTime(), counted);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("life_time_count", -1), counted);  // saved by stop
}

TEST_F(TimeSystemTest, CatchUpOfTimeAway) {
  struct Case {
    const char* what;
    int lives, lifeCount, awaySeconds;
    int expectLives, expectCount;
  };
  // Counted and away seconds are added, and each full 1800 is a life. In the first row 600 + 3900
  // = 4500, which is two lives and 900 left over. Three hours would be six lives, but 1 + 6 is
  // held at 5 and the counter is then 0.
  const Case cases[] = {
      {"65 minutes, 10 counted", 2, 600, 65 * 60, 4, 900},
      {"3 hours", 1, 0, 3 * 3600, 5, 0},
      {"40 minutes", 3, 0, 40 * 60, 4, 600},
      {"one second short", 4, 0, 1799, 4, 1799},
      {"over midnight", 1, 0, 13 * 3600, 5, 0},
      {"no time", 3, 100, 0, 3, 100},
  };
  for (const Case& c : cases) {
    Saved s;
    s.hour = 11;  // 11:00 + 13 h crosses into the next day
    s.lives = c.lives;
    s.lifeCount = c.lifeCount;
    writeSaved(s);
    // The clock first matches the saved date exactly, so the seconds advanced next are the whole
    // time away.
    setClock(2024, 3, 10, 11, 0, 0);
    fz::WallClock::advance(c.awaySeconds);
    TimeSystem::start();
    EXPECT_EQ(lives(), c.expectLives) << c.what;
    EXPECT_EQ(TimeSystem::getCurOneLifeTime(), c.expectCount) << c.what;
    // Read before stop(), so these values must have been stored by start() itself.
    EXPECT_EQ(SdStore::getIntegerDataFromSD("life_time_count", -1), c.expectCount) << c.what;
    EXPECT_EQ(SdStore::getIntegerDataFromSD("life_num", -1), c.expectLives) << c.what;
    TimeSystem::stop();
  }
}

TEST_F(TimeSystemTest, TimeAwayThroughStopAndStart) {
  Saved s;
  s.lives = 2;
  s.lifeCount = 600;
  writeSaved(s);
  setClock(2024, 3, 10, 12, 0, 0);
  TimeSystem::start();
  TimeSystem::stop();
  // stop() has just stored 12:00 and the 600 counted seconds, so 600 + 3900 gives two lives and
  // 900 left over.
  fz::WallClock::advance(65 * 60);
  restart();  // a new process reads everything back from the file
  TimeSystem::start();
  EXPECT_EQ(lives(), 4);
  EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 900);
}

// A process killed after lives came back in the foreground: the next start must credit only the
// time since then, as after a quit. Lives stored by the tick with the start's date still stored
// were credited a second time (an hour in the foreground, then kill -9: 4 lives more, not 2).
TEST_F(TimeSystemTest, AKillAfterLivesCameBackCreditsTheSameTimeOnlyOnce) {
  struct Case {
    const char* what;
    bool unlimited;
    int foregroundSeconds, expectLives;
  };
  // An hour is 2 x 1800 s, so 1 life becomes 3. In the second row the first 7200 s are unlimited
  // and bring no life back; only the last 1800 s give one, so 1 becomes 2.
  const Case cases[] = {
      {"an hour of lives coming back", false, 3600, 3},
      {"unlimited lives ending, then 30 minutes", true, 7200 + 1800, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The quit runs first as the reference, and the kill must end with the same lives.
    for (bool killed : {false, true}) {
      Saved s;
      s.lives = 1;
      s.unlimited = c.unlimited;
      writeSaved(s);
      setClock(2024, 3, 10, 12, 0, 0);
      TimeSystem::start();
      for (int i = 0; i < c.foregroundSeconds; ++i) {
        // Clock and tick advance together as in real play. With the clock left still, no time
        // would lie between the stored date and the restart, and a double credit could not show.
        fz::WallClock::advance(1);
        TimeSystem::updateTime(1);
      }
      EXPECT_EQ(lives(), c.expectLives);
      if (!killed) TimeSystem::stop();
      restart();  // killed: nothing ran at exit
      // Both periods end on the very second a life comes back. A date stored together with that
      // life leaves no time to credit here, so one life more would be a second credit.
      TimeSystem::start();
      EXPECT_EQ(lives(), c.expectLives) << (killed ? "after a kill" : "after a quit");
      TimeSystem::stop();
    }
  }
}

TEST_F(TimeSystemTest, ReturningInALaterMonthOrYearFillsLivesAndClearsCounters) {
  struct Case {
    int year, month, day;
  };
  // The three dates are the very next day, a date with a whole month skipped, and a new year whose
  // month number is lower than the saved one. The last fails if months are compared without the
  // year.
  for (Case now : {Case{2024, 4, 1}, Case{2024, 5, 20}, Case{2025, 1, 2}}) {
    Saved s;
    s.month = 3;
    s.day = 31;
    s.lives = 1;
    s.lifeCount = 1000;
    s.unlimitedCount = 3000;
    s.coldCount = 300;
    s.count = 4;
    writeSaved(s);
    setClock(now.year, now.month, now.day, 9, 0, 0);
    TimeSystem::start();
    EXPECT_EQ(lives(), 5);
    // The 1000 saved seconds are dropped, not carried on, because the lives are full.
    EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 0);
    EXPECT_EQ(TimeSystem::getCurUnlimitedTime(), 0);
    EXPECT_EQ(TimeSystem::getCurColdTime(), 0);
    EXPECT_EQ(TimeSystem::getCount(), 0);
    EXPECT_EQ(SdStore::getIntegerDataFromSD("count", -1), 0);
    TimeSystem::stop();
  }
}

TEST_F(TimeSystemTest, UnlimitedLivesEndAfter7200SecondsWithoutRegeneratingLives) {
  Saved s;
  s.lives = 2;
  // One second short of a life, so a single tick counted towards lives during the mode would show
  // at once.
  s.lifeCount = 1799;
  s.unlimited = true;
  s.unlimitedCount = 7190;
  writeSaved(s);
  TimeSystem::start();
  // 7190 + 9 = 7199, which leaves the mode running with one second to go.
  for (int i = 0; i < 9; ++i) TimeSystem::updateTime(1);
  EXPECT_TRUE(TimeSystem::getIsInUnlimitedTime());
  int minutes = -1, seconds = -1;
  TimeSystem::getCurDisplayTime(minutes, seconds);
  EXPECT_EQ(minutes * 60 + seconds, 1);
  TimeSystem::updateTime(1);
  EXPECT_FALSE(TimeSystem::getIsInUnlimitedTime());
  EXPECT_EQ(SdStore::getIntegerDataFromSD("is_in_unlimited", -1), 0);
  EXPECT_EQ(lives(), 2);
  // The tick that ended the mode did not count towards a life as well. The counter still stands at
  // 1799, and the next tick brings the third life.
  EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 1799);
  // From now on lives come back again.
  TimeSystem::updateTime(1);
  EXPECT_EQ(lives(), 3);
}

TEST_F(TimeSystemTest, UnlimitedLivesUseUpTimeAway) {
  Saved s;
  s.lives = 1;
  s.unlimited = true;
  s.unlimitedCount = 1000;
  writeSaved(s);
  // One hour after the saved 12:00: 1000 + 3600 = 4600, still below 7200. That hour goes to the
  // mode, so it brings no life back.
  setClock(2024, 3, 10, 13, 0, 0);
  TimeSystem::start();
  EXPECT_TRUE(TimeSystem::getIsInUnlimitedTime());
  EXPECT_EQ(TimeSystem::getCurUnlimitedTime(), 4600);
  EXPECT_EQ(lives(), 1);
  TimeSystem::stop();
  // Another hour makes 4600 + 3600 = 8200, past 7200, so the mode ends during the catch-up.
  setClock(2024, 3, 10, 14, 0, 0);
  TimeSystem::start();
  EXPECT_FALSE(TimeSystem::getIsInUnlimitedTime());
  EXPECT_EQ(SdStore::getIntegerDataFromSD("is_in_unlimited", -1), 0);
}

TEST_F(TimeSystemTest, DisplayTimes) {
  Saved s;
  s.lives = 3;
  s.lifeCount = 601;
  writeSaved(s);
  TimeSystem::start();
  int m = -1, sec = -1;
  TimeSystem::getCurDisplayTime(m, sec);
  // The display counts down to the next life: 1800 - 601 = 1199 s, or 19:59.
  EXPECT_EQ(m, 19);
  EXPECT_EQ(sec, 59);
  PlayerInfo::getInstance()->addLife(5);
  // With the lives full there is nothing to wait for, so both values are written as 0.
  TimeSystem::getCurDisplayTime(m, sec);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(sec, 0);
  TimeSystem::startUnlimitedLivesMode();
  TimeSystem::getCurDisplayTime(m, sec);
  // 7200 s shows as 120 minutes; minutes are not carried over into hours.
  EXPECT_EQ(m, 120);
  EXPECT_EQ(sec, 0);
  // The cold time's display is written only while it runs.
  m = sec = 77;
  // The value 77 must survive the call, so a caller has to set its own values before asking while
  // no cold time runs.
  TimeSystem::getCurDisplayTime1(m, sec);
  EXPECT_EQ(m, 77);
  TimeSystem::startUnlimitedLivesMode1();
  // Of 600 s, 61 are used: 539 s remain, or 8:59. Unlimited lives are still running here, so the
  // two counters advance side by side.
  for (int i = 0; i < 61; ++i) TimeSystem::updateTime(1);
  TimeSystem::getCurDisplayTime1(m, sec);
  EXPECT_EQ(m, 8);
  EXPECT_EQ(sec, 59);
}

TEST_F(TimeSystemTest, ColdTimeEndsAfterTenMinutesOrAtANewDay) {
  writeSaved(Saved{});
  TimeSystem::start();
  TimeSystem::startUnlimitedLivesMode1();
  // 599 ticks stay just below the limit of 600, and the next one ends the cold time.
  for (int i = 0; i < 599; ++i) TimeSystem::updateTime(1);
  EXPECT_TRUE(TimeSystem::getIsInColdTime());
  TimeSystem::updateTime(1);
  EXPECT_FALSE(TimeSystem::getIsInColdTime());

  // Started in the evening, it ends at the first start on the next day even if 10 minutes
  // have not passed.
  setClock(2024, 3, 10, 23, 58, 0);
  TimeSystem::startUnlimitedLivesMode1();
  SdStore::saveIntegerDataToSD("is_in_coldtime", 1);
  TimeSystem::stop();
  // Only 180 s have passed since 23:58, far less than 600, so it must be the change of date that
  // ends it.
  setClock(2024, 3, 11, 0, 1, 0);
  TimeSystem::start();
  EXPECT_FALSE(TimeSystem::getIsInColdTime());
  EXPECT_EQ(SdStore::getIntegerDataFromSD("is_in_coldtime", -1), 0);
}

TEST_F(TimeSystemTest, TenColdTimesADayThenNoneUntilTheNextDay) {
  writeSaved(Saved{});
  setClock(2024, 3, 10, 12, 0, 0);
  TimeSystem::start();
  for (int i = 0; i < 10; ++i) {
    // Asked before each start, so the tenth must still be allowed; the refusal is expected only
    // after it.
    EXPECT_TRUE(TimeSystem::getIsCount()) << i;
    TimeSystem::startUnlimitedLivesMode1();
    SdStore::saveIntegerDataToSD("is_in_coldtime", 1);
    // Half of them run out while the game is away: ending one does not count it twice.
    if (i % 2) {
      TimeSystem::stop();
      // 700 s is more than the 600 a cold time lasts, so it has run out when start() is called.
      fz::WallClock::advance(700);
      TimeSystem::start();
    } else {
      for (int t = 0; t < 600; ++t) TimeSystem::updateTime(1);
    }
    EXPECT_FALSE(TimeSystem::getIsInColdTime());
  }
  EXPECT_FALSE(TimeSystem::getIsCount());
  EXPECT_EQ(TimeSystem::getCount(), 10);
  TimeSystem::stop();
  // Five absences of 700 s and this hour add up to 7100 s, which from 12:00 stays before 14:00 on
  // the same day.
  fz::WallClock::advance(3600);  // still the same day
  TimeSystem::start();
  EXPECT_FALSE(TimeSystem::getIsCount());
  TimeSystem::stop();
  setClock(2024, 3, 11, 7, 0, 0);
  TimeSystem::start();
  EXPECT_TRUE(TimeSystem::getIsCount());
  EXPECT_EQ(SdStore::getIntegerDataFromSD("count", -1), 0);
}

TEST(TimeSystemCalendar, NextDayAndMonthLengths) {
  struct Case {
    int y1, m1, d1, y2, m2, d2;
    bool next;
  };
  // 2000 is a leap year and 2100 is not, so 28 February is followed by 1 March only in the second.
  // From 31 May to 1 July the day numbers fit, but a whole month lies between, so the months must
  // be consecutive too.
  const Case cases[] = {
      {2024, 1, 31, 2024, 2, 1, true},   {2024, 1, 30, 2024, 1, 31, true}, {2024, 1, 31, 2024, 2, 2, false},
      {2024, 1, 30, 2024, 2, 1, false},  {2024, 2, 28, 2024, 3, 1, false}, {2024, 2, 29, 2024, 3, 1, true},
      {2023, 2, 28, 2023, 3, 1, true},   {2100, 2, 28, 2100, 3, 1, true},  {2000, 2, 28, 2000, 3, 1, false},
      {2024, 4, 30, 2024, 5, 1, true},   {2024, 4, 30, 2024, 5, 2, false}, {2024, 3, 31, 2024, 4, 1, true},
      {2024, 12, 31, 2025, 1, 1, false},  // a change of year never counts
      {2024, 3, 10, 2024, 3, 10, false}, {2024, 3, 10, 2024, 3, 12, false}, {2024, 5, 31, 2024, 7, 1, false},
  };
  for (const Case& c : cases) {
    struct tm a{}, b{};
    a.tm_year = c.y1 - 1900;
    a.tm_mon = c.m1 - 1;
    a.tm_mday = c.d1;
    b.tm_year = c.y2 - 1900;
    b.tm_mon = c.m2 - 1;
    b.tm_mday = c.d2;
    EXPECT_EQ(TimeSystem::isNextDay(a, b), c.next) << c.y1 << "-" << c.m1 << "-" << c.d1 << " -> " << c.y2 << "-"
                                                   << c.m2 << "-" << c.d2;
  }
  // The arguments follow struct tm: month 1 is February, and 124 stands for 2024.
  EXPECT_EQ(TimeSystem::getDaysInMonth(1, 2024 - 1900), 29);
  EXPECT_EQ(TimeSystem::getDaysInMonth(1, 1900 - 1900), 28);
  EXPECT_EQ(TimeSystem::getDaysInMonth(10, 124), 30);
  EXPECT_EQ(TimeSystem::getDaysInMonth(11, 124), 31);
}

TEST_F(TimeSystemTest, RewardCycleAtStart) {
  struct Case {
    const char* what;
    int savedMonth, savedDay, storedRewardDay;
    int nowMonth, nowDay;
    int expectRewardDay;
  };
  // 1 February follows 31 January directly, so reward day 3 becomes 4. On 2 February a day was
  // missed and the cycle begins again at 1. Day 7 is the last one and is followed by 1.
  const Case cases[] = {
      {"day after 31 January", 1, 31, 3, 2, 1, 4},
      {"2nd of the next month", 1, 31, 3, 2, 2, 1},
      {"after day 7", 5, 4, 7, 5, 5, 1},
      {"plain next day", 5, 4, 6, 5, 5, 7},
  };
  for (const Case& c : cases) {
    Saved s;
    s.month = c.savedMonth;
    s.day = c.savedDay;
    writeSaved(s);
    kv()->setInt("ReceiveRewardDay", c.storedRewardDay);
    // Set to true so that the false expected after start() can only come from the new day. The
    // check reads with a default of true, so a missing key fails.
    kv()->setBool("AlreadyReceiveReward", true);
    setClock(2024, c.nowMonth, c.nowDay, 10, 0, 0);
    TimeSystem::start();
    EXPECT_EQ(kv()->getInt("ReceiveRewardDay", -1), c.expectRewardDay) << c.what;
    EXPECT_FALSE(kv()->getBool("AlreadyReceiveReward", true)) << c.what;
    TimeSystem::stop();
  }
  // The same day changes nothing.
  Saved s;
  writeSaved(s);
  kv()->setInt("ReceiveRewardDay", 3);
  kv()->setBool("AlreadyReceiveReward", true);
  // Six hours after the saved time but on the same date: elapsed time alone must not move the
  // cycle.
  setClock(2024, 3, 10, 18, 0, 0);
  TimeSystem::start();
  EXPECT_EQ(kv()->getInt("ReceiveRewardDay", -1), 3);
  EXPECT_TRUE(kv()->getBool("AlreadyReceiveReward", false));
}

TEST_F(TimeSystemTest, NewDayWhilePlayingAdvancesTheCycleAtStop) {
  writeSaved(Saved{});
  kv()->setInt("ReceiveRewardDay", 2);
  kv()->setBool("AlreadyReceiveReward", true);
  kv()->setInt("oneDayPlayNumber", 0);
  setClock(2024, 3, 10, 23, 59, 50);
  TimeSystem::start();
  // 23:59:50 plus 20 s is 00:00:10 on the 11th, so midnight passes between start() and stop().
  fz::WallClock::advance(20);
  TimeSystem::stop();
  EXPECT_EQ(kv()->getInt("ReceiveRewardDay", -1), 3);
  EXPECT_FALSE(kv()->getBool("AlreadyReceiveReward", true));
  // stop() does the whole work of a new day, the daily reset included, and stores the 11th. That
  // stored date keeps the next start() from advancing the cycle a second time.
  EXPECT_EQ(kv()->getInt("oneDayPlayNumber", -1), 2);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_day", -1), 11);
  // The next start is on the same day: the cycle does not move again.
  TimeSystem::start();
  EXPECT_EQ(kv()->getInt("ReceiveRewardDay", -1), 3);
}

TEST_F(TimeSystemTest, DailyEventStateResetsOnTheFirstRunAndEachNewDay) {
  // First run ever: the reset runs and the flag is cleared; today (10th) is row 3.
  TimeSystem::start();
  EXPECT_FALSE(kv()->getBool("isOnePlayNewYear", true));
  // The last four numbers are the tail of row 3 in the table checked by NewYearStageTable.
  const int row3[9] = {101, 176, 177, 178, 179, 61, 72, 83, 92};
  for (int i = 0; i < 9; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "newYearLevel%d", i);
    EXPECT_EQ(kv()->getInt(key, -1), row3[i]) << key;
  }
  TimeSystem::stop();

  // Each value differs from the one the reset writes, so both a reset that should not happen and
  // one that is missing can be seen.
  kv()->setInt("oneDayPlayNumber", 0);
  kv()->setInt("SpringShareNumber", 0);
  kv()->setInt("newYearMaxLevel", 9);
  kv()->setBool("showRedPackageAniamte4", false);
  kv()->setBool("canReceiveNengLi", false);
  kv()->setBool("DayLoadCanShare", false);
  fz::WallClock::advance(3600);  // same day: nothing is reset
  TimeSystem::start();
  EXPECT_EQ(kv()->getInt("oneDayPlayNumber", -1), 0);
  TimeSystem::stop();

  // The same day of the next month is a new day too.
  setClock(2024, 4, 10, 9, 0, 0);
  TimeSystem::start();
  EXPECT_EQ(kv()->getInt("oneDayPlayNumber", -1), 2);
  EXPECT_EQ(kv()->getInt("SpringShareNumber", -1), 1);
  EXPECT_EQ(kv()->getInt("newYearMaxLevel", -1), 0);
  EXPECT_TRUE(kv()->getBool("showRedPackageAniamte4", false));
  EXPECT_TRUE(kv()->getBool("canReceiveNengLi", false));
  EXPECT_TRUE(kv()->getBool("DayLoadCanShare", false));
  // This key was not set to false above, so the check shows only that it is stored as true.
  EXPECT_TRUE(kv()->getBool("liveCanShare", false));
}

TEST(TimeSystemCalendar, NewYearStageTable) {
  const int tail[7][4] = {{64, 75, 86, 97}, {66, 77, 88, 99}, {68, 79, 80, 91}, {61, 72, 83, 92},
                          {60, 71, 82, 93}, {65, 74, 84, 90}, {67, 76, 85, 98}};
  for (int row = 0; row < 7; ++row) {
    // Columns 0 and 4 are the same in every row, while columns 5 to 8 differ by row.
    EXPECT_EQ(TimeSystem::getNewYearStage(row, 0), 101);
    EXPECT_EQ(TimeSystem::getNewYearStage(row, 4), 179);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TimeSystem::getNewYearStage(row, 5 + i), tail[row][i]);
  }
  // A row past 6 or a column past 8 gives 0 instead of reading beyond the table.
  EXPECT_EQ(TimeSystem::getNewYearStage(7, 0), 0);
  EXPECT_EQ(TimeSystem::getNewYearStage(0, 9), 0);
}

TEST_F(TimeSystemTest, ClockSetBackCreditsNothingAndTakesNothing) {
  struct Case {
    const char* what;
    int year, month, day, hour, minute;  // the clock, earlier than the saved 2024-03-10 12:00
  };
  // The last row has a later month in an earlier year, so comparing months before years would take
  // it for time gone forward.
  const Case cases[] = {
      {"an hour back", 2024, 3, 10, 11, 0},
      {"a day back", 2024, 3, 9, 15, 0},
      {"a month back", 2024, 2, 10, 12, 0},
      {"a year back, later month", 2023, 6, 1, 12, 0},
  };
  for (const Case& c : cases) {
    Saved s;
    s.lives = 2;
    s.lifeCount = 500;
    s.cold = true;
    s.coldCount = 100;
    s.count = 3;
    writeSaved(s);
    kv()->setInt("ReceiveRewardDay", 4);
    kv()->setBool("AlreadyReceiveReward", true);
    // The daily reset would write 2 here, so a 0 afterwards shows that an earlier date does not
    // count as a new day.
    kv()->setInt("oneDayPlayNumber", 0);
    setClock(c.year, c.month, c.day, c.hour, c.minute, 0);
    TimeSystem::start();
    EXPECT_EQ(lives(), 2) << c.what;
    EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 500) << c.what;
    EXPECT_TRUE(TimeSystem::getIsInColdTime()) << c.what;
    EXPECT_EQ(TimeSystem::getCurColdTime(), 100) << c.what;
    EXPECT_EQ(TimeSystem::getCount(), 3) << c.what;
    EXPECT_EQ(kv()->getInt("ReceiveRewardDay", -1), 4) << c.what;
    EXPECT_TRUE(kv()->getBool("AlreadyReceiveReward", false)) << c.what;
    EXPECT_EQ(kv()->getInt("oneDayPlayNumber", -1), 0) << c.what;
    // The stored date stays the latest time seen: time away counts again only past it.
    EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_hour", -1), 12) << c.what;
    EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_day", -1), 10) << c.what;
    // stop() runs while the clock is still behind, and it too must leave the stored date alone.
    TimeSystem::stop();
    EXPECT_EQ(kv()->getInt("ReceiveRewardDay", -1), 4) << c.what;
    EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_hour", -1), 12) << c.what;
    // 30 minutes past the stored 12:00: 500 + 1800 gives one life and leaves 500. Had the first
    // case stored 11:00, 90 minutes would be credited and the lives would be 5.
    setClock(2024, 3, 10, 12, 30, 0);
    TimeSystem::start();
    EXPECT_EQ(lives(), 3) << c.what;
    EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 500) << c.what;
    TimeSystem::stop();
  }
}

// Setting the clock back and then forward again used to mint lives: the set-back overwrote the
// stored date, and the way forward was then credited as time away.
TEST_F(TimeSystemTest, ClockSetBackThenForwardCreditsNothing) {
  Saved s;
  s.day = 15;
  s.lives = 0;
  writeSaved(s);
  setClock(2024, 3, 15, 12, 0, 0);
  TimeSystem::start();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TimeSystem::stop();
    fz::WallClock::advance(-7200);
    // This start and stop run at 10:00. If either stored that time, the two hours forward would
    // bring four lives in each round.
    TimeSystem::start();
    TimeSystem::stop();
    fz::WallClock::advance(7200);
    TimeSystem::start();
    EXPECT_EQ(lives(), 0);
  }
  // Real time away past the latest time seen still counts.
  TimeSystem::stop();
  // The stored date is still 12:00 after three rounds, so 1800 s is exactly one life.
  fz::WallClock::advance(1800);
  TimeSystem::start();
  EXPECT_EQ(lives(), 1);
}

// Values no run of the game writes (a hand-edited or damaged store) read as the nearest bound.
TEST_F(TimeSystemTest, StoredCountersAndDatesOutsideTheirRangeAreBounded) {
  Saved s;
  s.lives = 1;
  s.lifeCount = -2147483647 - 1;
  s.hour = 2147483647;
  s.count = 99;
  writeSaved(s);
  // The clock stands at the hour that the bounded value yields, with minutes and seconds equal, so
  // no time has passed. An hour bounded to 0 instead would credit 23 hours and fill the lives.
  setClock(2024, 3, 10, 23, 0, 0);
  TimeSystem::start();  // the stored hour reads as 23: no time away, no overflow
  EXPECT_EQ(lives(), 1);
  EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 0);
  EXPECT_EQ(TimeSystem::getCount(), TimeSystem::kMaxColdTimesPerDay);
  TimeSystem::stop();
}
