/*
 * Loads the player's profile from the store once, keeps it in memory and writes each later change
 * straight back, one key per value. Reads clamp to what the game can produce, so the fields start
 * in range whatever the store holds. Booster counts are the exception to the memory copy: other
 * code changes the stored numbers, so they are read again before one is spent. Changes to lives,
 * boosters and coins may also send a scene event or a host message, which makes the order inside
 * those methods matter.
 */
#include "player/PlayerInfo.h"

#include <climits>

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "player/HostBridge.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"

namespace {

void sendEvent(const char* name) {
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

// The index counts from 0, so the stars of level 1 are stored under "level_star_num_0". The
// longest int still fits the 32 bytes.
std::string starKey(int index) {
  char key[32];
  std::snprintf(key, sizeof key, "level_star_num_%d", index);
  return key;
}

// A sound level is stored as the level the sound plays at while on (1-100) beside its on/off
// switch. A store from before the levels holds the switch alone: on reads as 100 %, off as 0 %.
int readOnVolume(const char* volumeKey) {
  // The default -1 marks a missing key and a stored 0 is no usable level; both read as 100. The
  // result therefore lies in 1-100, and switching the sound on can never give back silence.
  const int stored = SdStore::getIntegerDataFromSD(volumeKey, -1, -1, 100);
  return stored > 0 ? stored : 100;
}

// A missing switch reads as on.
bool readSwitch(const char* switchKey) { return SdStore::getIntegerDataFromSD(switchKey, 1, 0, 1) != 0; }

}  // namespace

// The profile is built on the first call and never deleted. Nothing reached from init() may call
// getInstance(), because re-entering the initialisation of a function-local static is undefined.
PlayerInfo* PlayerInfo::getInstance() {
  static PlayerInfo* sInstance = [] {
    auto* p = new PlayerInfo();
    p->init();
    return p;
  }();
  return sInstance;
}

void PlayerInfo::init() {
  // Every stored number is held to what the game can produce: a hand-edited store must not give
  // 2147483647 lives or a level past the last one.
  mMaxLevel = SdStore::getIntegerDataFromSD("max_level", 1, 1, kMaxLevel);
  for (int i = 0; i < kMapLevelCount; ++i) mStarNumArr[i] = SdStore::getIntegerDataFromSD(starKey(i).c_str(), 0, 0, 3);
  mCoinNum = SdStore::getIntegerDataFromSD("coin_num", 100, 0, INT_MAX);
  mLifeNum = SdStore::getIntegerDataFromSD("life_num", kMaxLife, 0, kMaxLife);
  mMusicOnVolume = readOnVolume("music_volume");
  mEffectOnVolume = readOnVolume("effect_volume");
  // The audible level is derived from two keys, so the on-levels must be read first. With
  // "music_volume" 60 and the switch off, mMusicVolume is 0 while mMusicOnVolume stays 60 for
  // switching back on.
  mMusicVolume = readSwitch("is_play_music") ? mMusicOnVolume : 0;
  mEffectVolume = readSwitch("is_play_effect") ? mEffectOnVolume : 0;
  mReducedMotion = SdStore::getIntegerDataFromSD("is_reduce_motion", 0, 0, 1);
  mQuickCelebrations = SdStore::getIntegerDataFromSD("is_quick_celebrate", 0, 0, 1);
  mHints = SdStore::getIntegerDataFromSD("is_show_hint", 1, 0, 1);
  mTapToLink = SdStore::getIntegerDataFromSD("is_tap_link", 0, 0, 1);
  mOneSwitch = SdStore::getIntegerDataFromSD("is_one_switch", 0, 0, 1);
  mSwitchTenths = SdStore::getIntegerDataFromSD("switch_tenths", 15, 5, 100);
  mBatterySaver = SdStore::getIntegerDataFromSD("is_battery_saver", 0, 0, 1);
  fz::Director::getInstance()->setAmbientFrameRate(ambientFrameRate(mBatterySaver != 0));
  mPropKeyArr = {"prop_bottle", "prop_donut", "prop_ice"};
  mPropPriceArr[0] = 80;
  mPropPriceArr[1] = 70;
  mPropPriceArr[2] = 90;
  // Must come after mPropKeyArr is filled, since the counts are looked up through those keys.
  reloadPropNums();
}

void PlayerInfo::reloadPropNums() {
  for (int i = 0; i < kPropCount; ++i) mPropNumArr[i] = SdStore::getIntegerDataFromSD(mPropKeyArr[i].c_str(), 3, 0, INT_MAX);
}

int PlayerInfo::getStarNumByLevel(int index) const {
  if (index < 0 || index >= kMapLevelCount) return 0;
  return mStarNumArr[index];
}

void PlayerInfo::saveCurLevelStarNum(int stars) {
  // Level 0 (none chosen yet) gives -1 and levels 121-175 lie past the array; neither keeps stars.
  // An equal result returns below without a write.
  int index = mCurLevel - 1;
  if (index < 0 || index >= kMapLevelCount) return;
  if (stars <= mStarNumArr[index]) return;
  mStarNumArr[index] = stars;
  SdStore::saveIntegerDataToSD(starKey(index).c_str(), stars);
}

void PlayerInfo::saveMaxLevel() {
  // Winning level 175 would give 176; the cap keeps the value inside the range init() accepts.
  const int level = std::min(mCurLevel + 1, kMaxLevel);
  // Already stored: a win opens the next level the moment it is won, before the map shows it.
  if (level == mMaxLevel && SdStore::getIntegerDataFromSD("max_level", 1) == level) return;
  mMaxLevel = level;
  SdStore::saveIntegerDataToSD("max_level", mMaxLevel);
}

void PlayerInfo::addCoin(int n) {
  mCoinNum = SdStore::addClamped(mCoinNum, n);
  SdStore::saveIntegerDataToSD("coin_num", mCoinNum);
}

void PlayerInfo::costCoin(int n) {
  // Negated as a long long, because the negative of INT_MIN does not fit an int.
  mCoinNum = SdStore::addClamped(mCoinNum, -(long long)n);
  SdStore::saveIntegerDataToSD("coin_num", mCoinNum);
}

void PlayerInfo::addLife(int n) {
  // Widened so that a huge credit (years away) cannot overflow before the limit applies.
  long long lives = (long long)mLifeNum + n;
  mLifeNum = int(std::clamp<long long>(lives, 0, kMaxLife));
  SdStore::saveIntegerDataToSD("life_num", mLifeNum);
  // Sent last, so that a listener finds the field and the store already changed.
  sendEvent("refreshLife");
}

// During unlimited lives nothing happens at all: no life is taken, no message sent, nothing
// written. Unlike addLife, this sends no "refreshLife".
void PlayerInfo::costLife() {
  if (TimeSystem::getIsInUnlimitedTime()) return;
  mLifeNum = std::max(mLifeNum - 1, 0);
  if (mLifeNum == 0) HostBridge::DialogTount(HostBridge::kMsgLastLife);
  SdStore::saveIntegerDataToSD("life_num", mLifeNum);
}

int PlayerInfo::getPropNumById(int id) const {
  if (id < 0 || id >= kPropCount) return 0;
  return mPropNumArr[id];
}

int PlayerInfo::getPropPrice(int id) const {
  if (id < 0 || id >= kPropCount) return 0;
  return mPropPriceArr[id];
}

std::string PlayerInfo::getPropKey(int id) const {
  // The key list is empty until init() has run, hence the extra test against its size.
  if (id < 0 || id >= kPropCount || id >= int(mPropKeyArr.size())) return "";
  return mPropKeyArr[id];
}

void PlayerInfo::costProp(int id) {
  if (id < 0 || id >= kPropCount) {
    fz::logDebug("player: costProp with unknown booster id %d", id);
    return;
  }
  // Shops, rewards and events change the stored counts directly: the store holds the truth.
  reloadPropNums();
  // With an empty stock the price is taken in coins and the count stays 0; this method does not
  // check the balance, the caller must. The host hears of the use either way under type id + 4 (4,
  // 5 or 6), but of spent gold only in the paid case.
  int price = mPropPriceArr[id];
  if (mPropNumArr[id] < 1) {
    costCoin(price);
    HostBridge::GameUserGold(id + 4, price);
    HostBridge::GameAllUserConsume(id + 4, price);
    sendEvent("refreshGameCoin");
    return;
  }
  mPropNumArr[id] -= 1;
  HostBridge::GameAllUserConsume(id + 4, price);
  // Using the last ice (id 2) sends 264 + 2 = 266.
  if (mPropNumArr[id] == 0) HostBridge::DialogTount(HostBridge::kMsgLastBottle + id);
  SdStore::saveIntegerDataToSD(mPropKeyArr[id].c_str(), mPropNumArr[id]);
  sendEvent("refreshProp");
}

void PlayerInfo::saveMusicEnabled(bool on) {
  // Switching off leaves mMusicOnVolume alone, which is what lets switching on restore the earlier
  // level.
  mMusicVolume = on ? mMusicOnVolume : 0;
  SdStore::saveIntegerDataToSD("is_play_music", on ? 1 : 0);
}

void PlayerInfo::saveEffectEnabled(bool on) {
  mEffectVolume = on ? mEffectOnVolume : 0;
  SdStore::saveIntegerDataToSD("is_play_effect", on ? 1 : 0);
}

void PlayerInfo::saveMusicVolume(int volume) {
  // Level 0 is the switch off; the level to go back to stays stored.
  volume = std::clamp(volume, 0, 100);
  if (volume > 0) {
    // Set before saveMusicEnabled below, which copies it into the audible level. A slider at 130
    // stores 100; one moved from 60 to 0 stores only the switch, and 60 remains for later.
    mMusicOnVolume = volume;
    SdStore::saveIntegerDataToSD("music_volume", volume);
  }
  saveMusicEnabled(volume > 0);
}

void PlayerInfo::saveEffectVolume(int volume) {
  volume = std::clamp(volume, 0, 100);
  if (volume > 0) {
    mEffectOnVolume = volume;
    SdStore::saveIntegerDataToSD("effect_volume", volume);
  }
  saveEffectEnabled(volume > 0);
}

void PlayerInfo::saveReducedMotion(bool on) {
  mReducedMotion = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_reduce_motion", mReducedMotion);
}

void PlayerInfo::saveHints(bool on) {
  mHints = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_show_hint", mHints);
}

void PlayerInfo::saveOneSwitch(bool on) {
  mOneSwitch = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_one_switch", mOneSwitch);
}

void PlayerInfo::saveSwitchTenths(int tenths) {
  // The same bounds as in init(), so a saved value reads back unchanged; 3 becomes 5, half a
  // second.
  mSwitchTenths = std::clamp(tenths, 5, 100);
  SdStore::saveIntegerDataToSD("switch_tenths", mSwitchTenths);
}

void PlayerInfo::saveTapToLink(bool on) {
  mTapToLink = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_tap_link", mTapToLink);
}

void PlayerInfo::saveBatterySaver(bool on) {
  mBatterySaver = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_battery_saver", mBatterySaver);
  // init() applies the rate only when the profile is read, so a change during play has to pass it
  // on here.
  fz::Director::getInstance()->setAmbientFrameRate(ambientFrameRate(on));
}

void PlayerInfo::saveQuickCelebrations(bool on) {
  mQuickCelebrations = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_quick_celebrate", mQuickCelebrations);
}
