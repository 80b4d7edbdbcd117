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

std::string starKey(int index) {
  char key[32];
  std::snprintf(key, sizeof key, "level_star_num_%d", index);
  return key;
}

}  // namespace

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
  mMusicEnabled = SdStore::getIntegerDataFromSD("is_play_music", 1, 0, 1);
  mEffectEnabled = SdStore::getIntegerDataFromSD("is_play_effect", 1, 0, 1);
  mReducedMotion = SdStore::getIntegerDataFromSD("is_reduce_motion", 0, 0, 1);
  mQuickCelebrations = SdStore::getIntegerDataFromSD("is_quick_celebrate", 0, 0, 1);
  mHints = SdStore::getIntegerDataFromSD("is_show_hint", 1, 0, 1);
  mBatterySaver = SdStore::getIntegerDataFromSD("is_battery_saver", 0, 0, 1);
  fz::Director::getInstance()->setAmbientFrameRate(ambientFrameRate(mBatterySaver != 0));
  mPropKeyArr = {"prop_bottle", "prop_donut", "prop_ice"};
  mPropPriceArr[0] = 80;
  mPropPriceArr[1] = 70;
  mPropPriceArr[2] = 90;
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
  int index = mCurLevel - 1;
  if (index < 0 || index >= kMapLevelCount) return;
  if (stars <= mStarNumArr[index]) return;
  mStarNumArr[index] = stars;
  SdStore::saveIntegerDataToSD(starKey(index).c_str(), stars);
}

void PlayerInfo::saveMaxLevel() {
  mMaxLevel = std::min(mCurLevel + 1, kMaxLevel);
  SdStore::saveIntegerDataToSD("max_level", mMaxLevel);
}

void PlayerInfo::addCoin(int n) {
  mCoinNum = SdStore::addClamped(mCoinNum, n);
  SdStore::saveIntegerDataToSD("coin_num", mCoinNum);
}

void PlayerInfo::costCoin(int n) {
  mCoinNum = SdStore::addClamped(mCoinNum, -(long long)n);
  SdStore::saveIntegerDataToSD("coin_num", mCoinNum);
}

void PlayerInfo::addLife(int n) {
  // Widened so that a huge credit (years away) cannot overflow before the limit applies.
  long long lives = (long long)mLifeNum + n;
  mLifeNum = int(std::clamp<long long>(lives, 0, kMaxLife));
  SdStore::saveIntegerDataToSD("life_num", mLifeNum);
  sendEvent("refreshLife");
}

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
  if (mPropNumArr[id] == 0) HostBridge::DialogTount(HostBridge::kMsgLastBottle + id);
  SdStore::saveIntegerDataToSD(mPropKeyArr[id].c_str(), mPropNumArr[id]);
  sendEvent("refreshProp");
}

void PlayerInfo::saveMusicEnabled(bool on) {
  mMusicEnabled = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_play_music", mMusicEnabled);
}

void PlayerInfo::saveEffectEnabled(bool on) {
  mEffectEnabled = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_play_effect", mEffectEnabled);
}

void PlayerInfo::saveReducedMotion(bool on) {
  mReducedMotion = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_reduce_motion", mReducedMotion);
}

void PlayerInfo::saveHints(bool on) {
  mHints = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_show_hint", mHints);
}

void PlayerInfo::saveBatterySaver(bool on) {
  mBatterySaver = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_battery_saver", mBatterySaver);
  fz::Director::getInstance()->setAmbientFrameRate(ambientFrameRate(on));
}

void PlayerInfo::saveQuickCelebrations(bool on) {
  mQuickCelebrations = on ? 1 : 0;
  SdStore::saveIntegerDataToSD("is_quick_celebrate", mQuickCelebrations);
}
