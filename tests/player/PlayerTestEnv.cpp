/*
 * Builds and removes the surroundings of a player test. The store, profile, time system, director
 * and bridge are shared by the whole process, so SetUp clears what an earlier test left in them,
 * and TearDown detaches whatever refers to the fixture. Within both, the store is open while the
 * time system is stopped, and the profile is read after the store is opened.
 */
#include "PlayerTestEnv.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/base/Ref.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/KeyValueStore.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/TimeSystem.h"

namespace {
// Events outside this list are not counted, so takeEvents says nothing about them.
const char* const kEvents[] = {"refreshLife", "refreshProp", "refreshGameCoin", "refreshLevelCoin"};
}

void PlayerTest::SetUp() {
  // A fixture may set up again (after resetting the director); the first folder goes with it.
  if (!mDir.empty()) {
    fz::KeyValueStore::getInstance()->closeForTests();
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
  }
  // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/fz-player-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  mDir = pattern;
  mStorePath = mDir + "/settings.store";
  setClock(2024, 3, 10, 12, 0, 0);
  fz::KeyValueStore::getInstance()->closeForTests();
  fz::KeyValueStore::getInstance()->open(mStorePath);
  HostBridge::setHost(&mHost);
  HostBridge::setGrantListener(nullptr);
  HostBridge::takeCallJournal();
  fz::EventDispatcher* events = fz::Director::getInstance()->getEventDispatcher();
  for (const char* name : kEvents) {
    // Without this, a second SetUp on the same director would count each event twice.
    events->removeCustomEventListeners(name);
    std::string key = name;
    events->addCustomEventListener(name, [this, key](fz::EventCustom*) { ++mEventCount[key]; });
  }
  // Anything written while stopping lands in the file opened above, which is then deleted and
  // replaced by an empty one.
  if (TimeSystem::isRunning()) TimeSystem::stop();
  fz::KeyValueStore::getInstance()->closeForTests();
  std::filesystem::remove(mStorePath);
  fz::KeyValueStore::getInstance()->open(mStorePath);
  PlayerInfo::getInstance()->init();
  TimeSystem::reload();
  // Drops the calls and events caused by the set-up itself.
  mHost.takeCalls();
  mEventCount.clear();
}

void PlayerTest::TearDown() {
  if (TimeSystem::isRunning()) TimeSystem::stop();
  fz::EventDispatcher* events = fz::Director::getInstance()->getEventDispatcher();
  // The listeners hold a pointer to this fixture and must not outlive it.
  for (const char* name : kEvents) events->removeCustomEventListeners(name);
  HostBridge::setHost(nullptr);
  HostBridge::setGrantListener(nullptr);
  fz::KeyValueStore::getInstance()->closeForTests();
  // Objects made without a frame (listeners, scenes) wait in the pool the frame would drain.
  fz::AutoreleasePool::getInstance().clear();
  std::error_code ec;
  std::filesystem::remove_all(mDir, ec);
}

void PlayerTest::restart() {
  fz::KeyValueStore::getInstance()->closeForTests();
  fz::KeyValueStore::getInstance()->open(mStorePath);
  // Both rereads need the store open; the clock, the host and the event counts are left as they
  // were.
  PlayerInfo::getInstance()->init();
  TimeSystem::reload();
}

void PlayerTest::setClock(int year, int month, int day, int hour, int minute, int second) {
  struct tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value lets mktime work out daylight saving itself.
  t.tm_isdst = -1;
  fz::WallClock::freezeAt(int64_t(mktime(&t)));
}

std::map<std::string, int> PlayerTest::takeEvents() {
  std::map<std::string, int> out;
  out.swap(mEventCount);
  return out;
}

std::vector<int> PlayerTest::takeMessages() {
  std::vector<int> out;
  for (const RecordingHost::Call& c : mHost.takeCalls("DialogTount")) out.push_back(std::get<int>(c.args.at(0)));
  return out;
}
