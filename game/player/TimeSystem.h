// The lives timer and the player's calendar: one life back every 30 minutes below five lives, two
// hours of unlimited lives, the 10-minute cold time of the shop's free video (at most 10 a day),
// and the date of the last save, from which time away is credited and a new day is detected.
// It ticks once a second while the application is in the foreground; all state is class-wide.
#pragma once
#include <ctime>

#include "engine/base/Ref.h"

class TimeSystem : public fz::Ref {
 public:
  /// The one object (the scheduler's target), made on the first call.
  static TimeSystem* getInstance();

  /// Schedules the one-second tick and credits the time since the last save.
  static void start();
  /// Unschedules the tick and saves the calendar and the counters (saveCurrentDate).
  static void stop();
  static bool isRunning();
  /// Rereads the flags and counters from the store, as a new process would (tests, restarts).
  static void reload() { loadState(); }
  /// The tick (dt is ignored: each call is one second).
  static void updateTime(float dt);

  static bool getIsInUnlimitedTime();
  static bool getIsInColdTime();
  /// True while fewer than 10 cold times were started today.
  static bool getIsCount();
  /// Unlimited lives on from their full length. Callers also store "is_in_unlimited" = 1.
  static void startUnlimitedLivesMode();
  /// Cold time on from its full length; one more cold time today. The shop stores the flag.
  static void startUnlimitedLivesMode1();
  /// Minutes and seconds left: of unlimited lives while they run; 0:00 with five lives; else until
  /// the next life.
  static void getCurDisplayTime(int& minutes, int& seconds);
  /// Minutes and seconds left of the cold time; written only while it runs.
  static void getCurDisplayTime1(int& minutes, int& seconds);
  /// Writes "newYearLevel0".."newYearLevel8" with the day's row of the New Year stage table.
  static void setNewYaerLevel(int dayOfMonth);
  /// Level number of New Year stage `stage` (0-8) on table row `row` (0-6); 0 outside.
  static int getNewYearStage(int row, int stage);

  /// The wall clock's local date and time.
  static struct tm getCurrentDate();
  /// The stored date (missing parts default to now); also reloads the two flags.
  static struct tm getLastLoginDate();
  /// At stop: the new-day bookkeeping when the day changed while playing, then savecurrentdate2.
  static void saveCurrentDate();
  /// Stores the current date and the four counters.
  static void savecurrentdate2();

  /// True when `now` is the calendar day right after `stored` within one year.
  static bool isNextDay(const struct tm& stored, const struct tm& now);
  /// Days of month (0-11) in the given year (years since 1900).
  static int getDaysInMonth(int month, int yearSince1900);

  // Read-outs of the counters (screens, harness, tests).
  static int getCurOneLifeTime() { return mCurOneLifeTime; }
  static int getCurUnlimitedTime() { return mCurUnlimitedTime; }
  static int getCurColdTime() { return mCurColdTime; }
  static int getCount() { return count; }

  static constexpr int mOneLifeTimeCount = 1800;
  static constexpr int mUnlimitedTimeCount = 7200;
  static constexpr int mUnlimitedTimeCount1 = 600;
  static constexpr int kMaxColdTimesPerDay = 10;

 private:
  TimeSystem() = default;
  static void loadState();
  static void loadCounters();
  static void creditElapsed(int elapsed);
  static void endColdTime();
  static void endUnlimited();
  static void resetDailyEventState(int dayOfMonth);
  static void startNewRewardDay();

  static int mCurOneLifeTime;
  static int mIsInUnlimited;
  static int mCurUnlimitedTime;
  static int mIsInColdTime;
  static int mCurColdTime;
  static int count;
  static bool sRunning;
};
