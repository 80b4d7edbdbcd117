/*
 * Holds the board's callbacks as static functions, with defaults that let it run when nobody has
 * assigned them. Most defaults do nothing or answer no; the others reach the player's settings,
 * the level's score and the host. reset puts the whole set back.
 */
#include "board/BoardHooks.h"

#include "engine/audio/Audio.h"
#include "level/GameInfo.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

std::function<bool()> BoardHooks::isEffectOn;
std::function<int()> BoardHooks::getSelectPropId;
std::function<bool(const fz::Vec2&)> BoardHooks::isCanUseProp;
std::function<void()> BoardHooks::useProp;
std::function<void()> BoardHooks::useBoardProp;
std::function<void()> BoardHooks::setMoveRewards;
std::function<bool()> BoardHooks::isGuideRunning;
std::function<void()> BoardHooks::hideFinger;
std::function<void()> BoardHooks::recoverFinger;
std::function<void()> BoardHooks::hideGuide;
std::function<void()> BoardHooks::nextGuideStep;
std::function<bool()> BoardHooks::isGameWin;
std::function<void()> BoardHooks::showComplete;
std::function<void()> BoardHooks::showMovesDialog;
std::function<void(const fz::Vec2&, int)> BoardHooks::showCollectTarget;
std::function<void(int)> BoardHooks::reportHost;
std::function<void()> BoardHooks::isResetGame;
std::function<void()> BoardHooks::showThawAnimation;

namespace {

// Static initialisation order across files is unspecified: the defaults are put in on first
// use instead of in the definitions above.
struct DefaultsInstaller {
  DefaultsInstaller() { BoardHooks::reset(); }
};
// Must stay below the hook definitions: statics in one file are initialised in order, and reset
// assigns to hooks that must already be constructed.
const DefaultsInstaller sDefaults;

}  // namespace

// Each hook needs a default here, because calling an empty std::function throws.
void BoardHooks::reset() {
  // The setting is read when the hook is called, not when it is installed, so static
  // initialisation does not touch PlayerInfo.
  isEffectOn = [] { return PlayerInfo::getInstance()->getEffectEnabled() != 0; };
  getSelectPropId = [] { return -1; };
  isCanUseProp = [](const fz::Vec2&) { return false; };
  useProp = [] {};
  useBoardProp = [] {};
  setMoveRewards = [] {};
  isGuideRunning = [] { return false; };
  hideFinger = [] {};
  recoverFinger = [] {};
  hideGuide = [] {};
  nextGuideStep = [] {};
  isGameWin = [] { return false; };
  showComplete = [] {};
  showMovesDialog = [] {};
  // Without the goal display's flying picture the shown count rises at once.
  showCollectTarget = [](const fz::Vec2&, int type) {
    // With no current GameInfo the collected target is not counted.
    if (GameInfo* info = GameInfo::getGameInfo()) info->addTargetScore(type, 1);
  };
  reportHost = [](int message) { HostBridge::DialogTount(message); };
  isResetGame = [] {};
  showThawAnimation = [] {};
}

bool BoardHooks::isReducedMotion() { return PlayerInfo::getInstance()->getReducedMotion() != 0; }

void BoardHooks::playEffect(const std::string& name) {
  // The hook is tested before it is called, so one assigned empty means silence instead of an
  // exception.
  if (isEffectOn && isEffectOn()) fz::Audio::getInstance()->playEffect(name);
}
