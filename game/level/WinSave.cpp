#include "level/WinSave.h"

#include "board/model/BoardRules.h"
#include "daily/DailyRun.h"
#include "engine/io/KeyValueStore.h"
#include "events/SpringEvent.h"
#include "level/LevelCommon.h"
#include "player/PlayerInfo.h"
#include "screens/LevelsScene.h"

bool WinSave::store(int movesLeft, int jam) {
  if (mStored) return false;
  mStored = true;
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->holdFlushes();
  struct Release {
    fz::KeyValueStore* store;
    ~Release() { store->releaseFlushes(); }
  } release{store};
  PlayerInfo* player = PlayerInfo::getInstance();
  const int level = player->getCurLevel();
  const bool eventMode = LevelCommon::isEventMode();
  // A daily puzzle is played on a shipped level but is no step on the map: it moves no progress.
  const bool daily = DailyRun::getLive() != nullptr;
  mFrontier = level == player->getMaxLevel() && !daily;
  // Won once, the level's tutorial is not shown again.
  LevelCommon::setStoredBool("IsHaveGuide" + std::to_string(level), true);
  if (!eventMode && !daily) {
    player->saveCurLevelStarNum(model::starsForMovesLeft(movesLeft));
    player->addLife(1);
    LevelCommon::addStoredInt("userConjianLife", -1);
    // The map shows the marker walking on to this level when it next opens; the level is open
    // from now on, whether or not the player ever gets there.
    if (mFrontier && level < LevelsScene::kMapLevels) player->saveMaxLevel();
  } else {
    // A win banks its jam for the exchange as a loss or the pause menu does; adding it only to
    // the running total would leave nothing to spend, so losing would pay better than winning.
    SpringEvent::bankJam(jam);
  }
  if (mFrontier) LevelCommon::addStoredInt("UserGuobenciLevel", 1);
  return true;
}
