#include "level/GameInfo.h"

#include "engine/base/Log.h"
#include "level/LevelData.h"
#include "player/PlayerInfo.h"

GameInfo* GameInfo::mGameInfo = nullptr;

GameInfo* GameInfo::create() { return fz::createAuto<GameInfo>(); }

bool GameInfo::init() {
  if (!fz::Layer::init()) return false;
  LevelData* data = PlayerInfo::getInstance()->getCurLevelData();
  if (!data) {
    fz::logDebug("GameInfo: no current level record: the level does not start");
    return false;
  }
  mHuaShengNum = 0;
  mMoves = data->getMoveNum();
  mTargetArr = data->getTargets();
  if (mTargetArr.size() > kMaxTargets) {
    fz::logDebug("GameInfo: the level has %zu goals; the first %zu are kept", mTargetArr.size(), kMaxTargets);
    mTargetArr.resize(kMaxTargets);
  }
  mTargetProgressArr.assign(mTargetArr.size(), 0);
  mTargetScore.fill(0);
  mLastTargetScore.fill(0);
  mIsStarShown.fill(false);
  mProgressPercent = 0;
  mGameInfo = this;
  return true;
}

GameInfo::~GameInfo() {
  if (mGameInfo == this) mGameInfo = nullptr;
}

void GameInfo::refreshMove(int delta) { mMoves += delta; }

void GameInfo::addTempTargetScore(int type, int n) {
  for (size_t i = 0; i < mTargetArr.size(); ++i)
    if (mTargetArr[i].type == type) mTargetProgressArr[i] += n;
  double collected = 0, needed = 0;
  for (size_t i = 0; i < mTargetArr.size(); ++i) {
    collected += mTargetProgressArr[i];
    needed += mTargetArr[i].count;
  }
  if (needed > 0) refreshProgressTimer(float(collected / needed));
}

void GameInfo::addTargetScore(int type, int n) {
  for (size_t i = 0; i < mTargetArr.size(); ++i) {
    if (mTargetArr[i].type == type) {
      mTargetScore[i] += n;
      break;
    }
  }
  refreshTargets();
}

bool GameInfo::isTargetType(int type) const {
  for (const Target& t : mTargetArr)
    if (t.type == type) return true;
  return false;
}

bool GameInfo::isHaveHuaSheng() const { return isTargetType(23); }

bool GameInfo::isAddHuaSheng() const {
  int collected = 0, needed = 0;
  for (size_t i = 0; i < mTargetArr.size(); ++i) {
    if (mTargetArr[i].type == 23) {
      collected = mTargetProgressArr[i];
      needed = mTargetArr[i].count;
      break;
    }
  }
  return mHuaShengNum + collected < needed && mHuaShengNum <= 1;
}

float GameInfo::getStarBarPercent(float x, int* band) {
  int b = -1;
  float p;
  if (x < 1.0f) {
    p = 10 * x;
  } else if (x < 1.5f) {
    p = (x - 1.0f) * 30 + 10;
    b = 0;
  } else if (x < 2.0f) {
    p = (x - 1.5f) * 34 + 25;
    b = 1;
  } else {
    p = (x - 2.0f) * 16 + 42;
    b = 2;
  }
  if (band) *band = b;
  return p;
}

void GameInfo::refreshProgressTimer(float x) {
  int band = -1;
  float p = getStarBarPercent(x, &band);
  if (p > mProgressPercent) mProgressPercent = p;
  if (band >= 0) mIsStarShown[size_t(band)] = true;
}

void GameInfo::refreshTargets() {
  for (size_t i = 0; i < mTargetArr.size(); ++i) mLastTargetScore[i] = mTargetScore[i];
}
