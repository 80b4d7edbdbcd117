#include "player/TimeSystem.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/KeyValueStore.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"

int TimeSystem::mCurOneLifeTime = 0;
int TimeSystem::mIsInUnlimited = 0;
int TimeSystem::mCurUnlimitedTime = 0;
int TimeSystem::mIsInColdTime = 0;
int TimeSystem::mCurColdTime = 0;
int TimeSystem::count = 0;
bool TimeSystem::sRunning = false;

namespace {

const char* const kTickKey = "TimeSystem::updateTime";

// Columns 0-4 are the same every day; 5-8 change with the day of the month modulo 7.
const int kNewYearStageArr[7][9] = {
    {101, 176, 177, 178, 179, 64, 75, 86, 97}, {101, 176, 177, 178, 179, 66, 77, 88, 99},
    {101, 176, 177, 178, 179, 68, 79, 80, 91}, {101, 176, 177, 178, 179, 61, 72, 83, 92},
    {101, 176, 177, 178, 179, 60, 71, 82, 93}, {101, 176, 177, 178, 179, 65, 74, 84, 90},
    {101, 176, 177, 178, 179, 67, 76, 85, 98},
};

std::tuple<int, int, int> dayOf(const struct tm& t) { return {t.tm_year, t.tm_mon, t.tm_mday}; }
std::tuple<int, int, int, int, int, int> momentOf(const struct tm& t) {
  return {t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

fz::KeyValueStore* store() { return fz::KeyValueStore::getInstance(); }

void saveBool(const char* key, bool v) {
  store()->setBool(key, v);
  store()->flush();
}

void saveInt(const char* key, int v) {
  store()->setInt(key, v);
  store()->flush();
}

}  // namespace

TimeSystem* TimeSystem::getInstance() {
  static TimeSystem* sInstance = [] {
    auto* t = new TimeSystem();
    loadState();
    return t;
  }();
  return sInstance;
}

void TimeSystem::loadState() {
  mIsInUnlimited = SdStore::getIntegerDataFromSD("is_in_unlimited", 0, 0, 1);
  mIsInColdTime = SdStore::getIntegerDataFromSD("is_in_coldtime", 0, 0, 1);
  loadCounters();
}

void TimeSystem::loadCounters() {
  // Each counter runs from 0 to its period; the day's cold times from 0 to their daily limit.
  mCurUnlimitedTime = SdStore::getIntegerDataFromSD("unlimited_time_count", 0, 0, mUnlimitedTimeCount);
  mCurOneLifeTime = SdStore::getIntegerDataFromSD("life_time_count", 0, 0, mOneLifeTimeCount);
  mCurColdTime = SdStore::getIntegerDataFromSD("cold_time_count", 0, 0, mUnlimitedTimeCount1);
  count = SdStore::getIntegerDataFromSD("count", 0, 0, kMaxColdTimesPerDay);
}

bool TimeSystem::isRunning() { return sRunning; }

struct tm TimeSystem::getCurrentDate() {
  time_t now = time_t(fz::WallClock::nowSeconds());
  struct tm t{};
  localtime_r(&now, &t);
  return t;
}

struct tm TimeSystem::getLastLoginDate() {
  struct tm now = getCurrentDate();
  struct tm t = now;
  // Calendar fields as localtime gives them (years since 1900 up to 9999).
  t.tm_year = SdStore::getIntegerDataFromSD("latest_login_year", now.tm_year, 0, 9999 - 1900);
  t.tm_mon = SdStore::getIntegerDataFromSD("latest_login_month", now.tm_mon, 0, 11);
  t.tm_mday = SdStore::getIntegerDataFromSD("latest_login_day", now.tm_mday, 1, 31);
  t.tm_hour = SdStore::getIntegerDataFromSD("latest_login_hour", now.tm_hour, 0, 23);
  t.tm_min = SdStore::getIntegerDataFromSD("latest_login_min", now.tm_min, 0, 59);
  t.tm_sec = SdStore::getIntegerDataFromSD("latest_login_sec", now.tm_sec, 0, 60);
  mIsInUnlimited = SdStore::getIntegerDataFromSD("is_in_unlimited", 0, 0, 1);
  mIsInColdTime = SdStore::getIntegerDataFromSD("is_in_coldtime", 0, 0, 1);
  return t;
}

void TimeSystem::savecurrentdate2() {
  struct tm now = getCurrentDate();
  // The stored date is the latest time ever seen. A clock set back does not move it back: were it
  // stored, setting the clock forward again would credit the same hours a second time.
  struct tm stored = getLastLoginDate();
  if (momentOf(stored) > momentOf(now)) now = stored;
  SdStore::saveIntegerDataToSD({{"latest_login_year", now.tm_year},
                                {"latest_login_month", now.tm_mon},
                                {"latest_login_day", now.tm_mday},
                                {"latest_login_hour", now.tm_hour},
                                {"latest_login_min", now.tm_min},
                                {"latest_login_sec", now.tm_sec},
                                {"unlimited_time_count", mCurUnlimitedTime},
                                {"life_time_count", mCurOneLifeTime},
                                {"cold_time_count", mCurColdTime},
                                {"count", count}});
}

int TimeSystem::getDaysInMonth(int month, int yearSince1900) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 0 || month > 11) return 31;
  if (month != 1) return kDays[month];
  int y = yearSince1900 + 1900;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return leap ? 29 : 28;
}

bool TimeSystem::isNextDay(const struct tm& stored, const struct tm& now) {
  // A change of year never counts: the cycle starts over on the first of January.
  if (stored.tm_year != now.tm_year) return false;
  if (stored.tm_mon == now.tm_mon) return now.tm_mday == stored.tm_mday + 1;
  return now.tm_mday == 1 && now.tm_mon == stored.tm_mon + 1 &&
         stored.tm_mday == getDaysInMonth(stored.tm_mon, now.tm_year);
}

void TimeSystem::endColdTime() {
  mIsInColdTime = 0;
  mCurColdTime = 0;
  SdStore::saveIntegerDataToSD("is_in_coldtime", 0);
}

void TimeSystem::endUnlimited() {
  mIsInUnlimited = 0;
  mCurUnlimitedTime = 0;
  SdStore::saveIntegerDataToSD("is_in_unlimited", 0);
}

void TimeSystem::creditElapsed(int elapsed) {
  if (mIsInUnlimited) {
    mCurUnlimitedTime = SdStore::addClamped(mCurUnlimitedTime, elapsed);
    if (mCurUnlimitedTime >= mUnlimitedTimeCount) endUnlimited();
  } else {
    PlayerInfo* player = PlayerInfo::getInstance();
    long long total = (long long)elapsed + mCurOneLifeTime;
    player->addLife(int(total / mOneLifeTimeCount));
    mCurOneLifeTime = player->getLifeNum() >= PlayerInfo::kMaxLife ? 0 : int(total % mOneLifeTimeCount);
  }
  if (mIsInColdTime) {
    mCurColdTime = SdStore::addClamped(mCurColdTime, elapsed);
    // The cold time was counted when it started; ending it does not count it again.
    if (mCurColdTime >= mUnlimitedTimeCount1) endColdTime();
  }
}

void TimeSystem::start() {
  fz::Director::getInstance()->getScheduler()->schedule([](float dt) { updateTime(dt); }, getInstance(), 1.0f,
                                                        kTickKey);
  sRunning = true;

  struct tm now = getCurrentDate();
  struct tm last = getLastLoginDate();
  loadCounters();

  // A stored moment later than now means the clock was set back: nothing is credited, nothing is
  // taken away and the calendar is left alone; the stored date stays the latest time seen, so
  // time counts again only once the clock passes it.
  bool clockSetBack = momentOf(last) > momentOf(now);
  bool newDay = dayOf(last) < dayOf(now);
  if (clockSetBack) {
    fz::logDebug("timer: stored date is later than the clock, nothing credited");
  } else if (std::make_pair(last.tm_year, last.tm_mon) < std::make_pair(now.tm_year, now.tm_mon)) {
    // Away since an earlier month: a running period starts over from its full length.
    mCurUnlimitedTime = 0;
    mCurOneLifeTime = 0;
    mCurColdTime = 0;
    count = 0;
    PlayerInfo::getInstance()->addLife(PlayerInfo::kMaxLife);
  } else {
    if (last.tm_mday < now.tm_mday) {
      endColdTime();
      count = 0;
    }
    // Within one month: at most 31 days, so the sum fits an int once the fields are in range.
    long long elapsed = (now.tm_mday - last.tm_mday) * 86400LL + (now.tm_hour - last.tm_hour) * 3600LL +
                        (now.tm_min - last.tm_min) * 60LL + (now.tm_sec - last.tm_sec);
    if (elapsed > 0) creditElapsed(int(std::min<long long>(elapsed, 31LL * 86400)));
  }

  fz::KeyValueStore* kv = store();
  if (kv->getBool("isOnePlayNewYear", true)) {
    resetDailyEventState(now.tm_mday);
    saveBool("isOnePlayNewYear", false);
  }
  if (!clockSetBack && newDay) {
    resetDailyEventState(now.tm_mday);
    saveBool("AlreadyReceiveReward", false);
    int day = kv->getInt("ReceiveRewardDay", 1);
    if (isNextDay(last, now)) {
      saveInt("ReceiveRewardDay", day >= 7 ? 1 : day + 1);
    } else {
      saveInt("ReceiveRewardDay", 1);
    }
  }
  savecurrentdate2();
}

void TimeSystem::stop() {
  if (TimeSystem* self = getInstance()) fz::Director::getInstance()->getScheduler()->unschedule(kTickKey, self);
  sRunning = false;
  saveCurrentDate();
}

void TimeSystem::startNewRewardDay() {
  fz::KeyValueStore* kv = store();
  saveBool("AlreadyReceiveReward", false);
  int day = kv->getInt("ReceiveRewardDay", 1);
  saveInt("ReceiveRewardDay", day >= 7 ? 1 : day + 1);
}

void TimeSystem::saveCurrentDate() {
  struct tm now = getCurrentDate();
  struct tm last = getLastLoginDate();
  // The day changed while the game was in the foreground (a clock set back is not a new day).
  if (dayOf(last) < dayOf(now)) {
    startNewRewardDay();
    resetDailyEventState(now.tm_mday);
    // The day's cold times start over as they do at a start on a new day.
    endColdTime();
    count = 0;
  }
  savecurrentdate2();
}

void TimeSystem::resetDailyEventState(int dayOfMonth) {
  fz::KeyValueStore* kv = store();
  kv->setInt("newYearMaxLevel", 0);
  kv->setInt("SpringShareNumber", 1);
  kv->setInt("oneDayPlayNumber", 2);
  kv->setBool("DayLoadCanShare", true);
  kv->setBool("liveCanShare", true);
  for (int i = 0; i < 10; ++i) {
    char key[40];
    std::snprintf(key, sizeof key, "showRedPackageAniamte%d", i);
    kv->setBool(key, true);
  }
  kv->setBool("canReceiveNengLi", true);
  kv->flush();
  setNewYaerLevel(dayOfMonth);
}

int TimeSystem::getNewYearStage(int row, int stage) {
  if (row < 0 || row > 6 || stage < 0 || stage > 8) return 0;
  return kNewYearStageArr[row][stage];
}

void TimeSystem::setNewYaerLevel(int dayOfMonth) {
  int row = ((dayOfMonth % 7) + 7) % 7;
  fz::KeyValueStore* kv = store();
  for (int i = 0; i < 9; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "newYearLevel%d", i);
    kv->setInt(key, kNewYearStageArr[row][i]);
  }
  kv->flush();
}

void TimeSystem::updateTime(float /*dt*/) {
  // The stored date and counters must say how much time the stored lives and flags already hold:
  // a life credited here (or a period ended here) with the date of the start still stored would
  // be credited again by the next start after a crash. So each of them saves the calendar too.
  bool credited = false;
  if (mIsInColdTime) {
    ++mCurColdTime;
    if (mCurColdTime >= mUnlimitedTimeCount1) {
      endColdTime();
      credited = true;
    }
  }
  if (mIsInUnlimited) {
    ++mCurUnlimitedTime;
    if (mCurUnlimitedTime >= mUnlimitedTimeCount) {
      endUnlimited();
      credited = true;
    }
  } else {
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->getLifeNum() >= PlayerInfo::kMaxLife) {
      mCurOneLifeTime = 0;
    } else if (++mCurOneLifeTime >= mOneLifeTimeCount) {
      mCurOneLifeTime = 0;
      player->addLife(1);
      credited = true;
    }
  }
  if (credited) saveCurrentDate();
}

bool TimeSystem::getIsInUnlimitedTime() { return mIsInUnlimited != 0; }
bool TimeSystem::getIsInColdTime() { return mIsInColdTime != 0; }
bool TimeSystem::getIsCount() { return count < kMaxColdTimesPerDay; }

void TimeSystem::startUnlimitedLivesMode() {
  mIsInUnlimited = 1;
  mCurUnlimitedTime = 0;
}

void TimeSystem::startUnlimitedLivesMode1() {
  mIsInColdTime = 1;
  mCurColdTime = 0;
  ++count;
}

void TimeSystem::getCurDisplayTime(int& minutes, int& seconds) {
  int left = 0;
  if (mIsInUnlimited) {
    left = mUnlimitedTimeCount - mCurUnlimitedTime;
  } else if (PlayerInfo::getInstance()->getLifeNum() >= PlayerInfo::kMaxLife) {
    left = 0;
  } else {
    left = mOneLifeTimeCount - mCurOneLifeTime;
  }
  if (left < 0) left = 0;
  minutes = left / 60;
  seconds = left % 60;
}

void TimeSystem::getCurDisplayTime1(int& minutes, int& seconds) {
  if (!mIsInColdTime) return;
  int left = mUnlimitedTimeCount1 - mCurColdTime;
  if (left < 0) left = 0;
  minutes = left / 60;
  seconds = left % 60;
}
