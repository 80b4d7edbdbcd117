/*
 * Opens a board from a level number or a map file and connects it to the rest of the game. Both
 * entries first install the level record to play with, copied when it has to be changed, and then
 * go through openBoard. That either asks an installed scene factory for a finished scene or
 * assembles the board, play state and kernel itself. In the second case a listener carries the
 * kernel's events to GameInfo, DailyRun, PlayRecord and PlayerInfo. A refused board puts the
 * earlier live board and play state back.
 */
#include "level/BoardHost.h"

#include <cstdio>

#include "board/BoardListener.h"
#include "board/BoardStage.h"
#include "board/KernelGame.h"
#include "daily/DailyRun.h"
#include "daily/PlayRecord.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameData.h"
#include "level/GameInfo.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

namespace {

// The level scene's drawing order of its layers.
constexpr int kZBoard = 4097;
constexpr int kZGameInfo = 4099;

// The record the current board plays with when it is not a catalogue record as it stands.
std::unique_ptr<LevelData>& ownRecord() {
  // Empty while a catalogue record is played directly. PlayerInfo is given a bare pointer to what
  // is held here, so this slot has to outlive that use.
  static std::unique_ptr<LevelData> record;
  return record;
}

BoardListener*& hostListener() {
  static BoardListener* listener = nullptr;
  return listener;
}

BoardListener& plainListener() {
  static BoardHost::PlainListener plain;
  // An installed listener takes the place of the plain one entirely. The choice is made when a
  // board is handed to the kernel, so a listener set later is picked up by the next board
  // assembled here.
  return hostListener() ? *hostListener() : plain;
}

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::unique_ptr<LevelData> plainRecord() {
  // The fallback for openMap when the player has no current record: 20 moves and five elements, 18
  // to 22, with equal values of 1.
  auto data = std::make_unique<LevelData>();
  data->setMoveNum(20);
  data->setShowElements({{18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}});
  return data;
}

void applyOverrides(LevelData& data, const BoardHost::Overrides& o) {
  // Each override is optional, and an unset one leaves the record's value: with only moves set to
  // 30, the targets and shown elements stay as they were.
  if (o.show) data.setShowElements(*o.show);
  if (o.targets) data.setTargets(*o.targets);
  if (o.moves) data.setMoveNum(*o.moves);
}

// Makes `data` the current record, keeping ownership when it is not the catalogue's.
void makeCurrent(int level, LevelData* catalogueRecord, std::unique_ptr<LevelData> own) {
  PlayerInfo* player = PlayerInfo::getInstance();
  player->setCurLevel(level);
  // The previous own record may still be the one the running board reads until it is replaced,
  // so keep it alive until the new one is installed.
  std::unique_ptr<LevelData> previous = std::move(ownRecord());
  ownRecord() = std::move(own);
  // A null own means the catalogue record is played as it stands. The test reads ownRecord()
  // because own was emptied by the move above.
  player->setCurLevelData(ownRecord() ? ownRecord().get() : catalogueRecord);
  // Only now, with PlayerInfo pointing at the new record, can the old one be freed.
  previous.reset();
}

std::function<fz::Scene*(const std::string&)>& sceneFactory() {
  static std::function<fz::Scene*(const std::string&)> factory;
  return factory;
}

}  // namespace

void BoardHost::setSceneFactory(std::function<fz::Scene*(const std::string& file)> factory) {
  // An empty function switches openBoard back to assembling the scene itself.
  sceneFactory() = std::move(factory);
}

void BoardHost::loadBoardSheets() {
  fz::SpriteFrameCache* cache = fz::SpriteFrameCache::getInstance();
  for (const char* sheet : {"eliminate.plist", "box.plist", "monster.plist", "newWK.plist"}) {
    // Sheets already in the cache are skipped, so calling this for every board costs little.
    if (!cache->isSpriteFramesWithFileLoaded(sheet)) cache->addSpriteFramesWithFile(sheet);
  }
}

bool BoardHost::openLevel(int level, const Overrides& overrides, std::string* error) {
  GameData* data = GameData::getInstance();
  // Levels count from 1 and records from 0: level 5 reads record 4, yet its map file is
  // level5.tmx.
  LevelData* record = data->getLevelDataByLevel(level - 1);
  if (!record) {
    std::string why = data->getRefusal(level - 1);
    if (why.empty()) why = "there is no such level";
    setError(error, "level " + std::to_string(level) + " cannot start: " + why);
    fz::logDebug("%s", error ? error->c_str() : why.c_str());
    return false;
  }
  std::unique_ptr<LevelData> own;
  if (!overrides.empty()) {
    // The overrides go into a copy, so the catalogue record is unchanged the next time the level
    // is opened.
    own = std::make_unique<LevelData>(*record);
    applyOverrides(*own, overrides);
  }
  makeCurrent(level, record, std::move(own));
  char file[32];
  std::snprintf(file, sizeof file, "level%d.tmx", level);
  return openBoard(file, error);
}

bool BoardHost::openMap(const std::string& file, const Overrides& overrides, std::string* error) {
  PlayerInfo* player = PlayerInfo::getInstance();
  LevelData* current = player->getCurLevelData();
  // The copy is taken before makeCurrent runs, since current may point at the very record that
  // makeCurrent frees.
  std::unique_ptr<LevelData> own = current ? std::make_unique<LevelData>(*current) : plainRecord();
  applyOverrides(*own, overrides);
  // A map opened with no current record is played as level 1.
  makeCurrent(current ? player->getCurLevel() : 1, nullptr, std::move(own));
  return openBoard(file, error);
}

bool BoardHost::PlainListener::soundEffectsOn() { return PlayerInfo::getInstance()->getEffectEnabled() != 0; }

bool BoardHost::PlainListener::reducedMotion() { return PlayerInfo::getInstance()->getReducedMotion() != 0; }

const Goals* BoardHost::PlainListener::goals() {
  GameInfo* info = GameInfo::getGameInfo();
  // Null while no play state exists. The result points into GameInfo, so it is valid only as long
  // as that object.
  return info ? &info->getGoals() : nullptr;
}

const LevelData* BoardHost::PlainListener::levelRecord() { return PlayerInfo::getInstance()->getCurLevelData(); }

bool BoardHost::PlainListener::rewardsRunning() {
  GameInfo* info = GameInfo::getGameInfo();
  return info && info->getIsRewards();
}

fz::Node* BoardHost::PlainListener::goalDisplay() { return GameInfo::getGameInfo(); }

void BoardHost::PlainListener::moveSpent() {
  // The play state may be absent, in which case the two records below still note the move.
  if (GameInfo* info = GameInfo::getGameInfo()) info->refreshMove(-1);
  DailyRun::noteMoveSpent();
  PlayRecord::noteMoveSpent();
}

// A daily game (and the coach's record of any game) notes the link the board still holds when
// its cycle starts.
void BoardHost::PlainListener::cycleStarted() {
  DailyRun::noteCycleStart();
  PlayRecord::noteCycleStart();
}

void BoardHost::PlainListener::goalProgress(int type, int n) {
  // Goes to a separate temporary score; goalShown is what adds to the target score itself.
  if (GameInfo* info = GameInfo::getGameInfo()) info->addTempTargetScore(type, n);
}

void BoardHost::PlainListener::goalShown(int type, int n) {
  if (GameInfo* info = GameInfo::getGameInfo()) info->addTargetScore(type, n);
}

void BoardHost::PlainListener::monsterSpread() {
  if (GameInfo* info = GameInfo::getGameInfo()) info->addMonsterTarget();
}

void BoardHost::PlainListener::peanutsOnBoard(int n) {
  if (GameInfo* info = GameInfo::getGameInfo()) info->setHuaShengNum(n);
}

void BoardHost::PlainListener::boosterSpent(int id) { PlayerInfo::getInstance()->costProp(id); }

void BoardHost::PlainListener::collected(const fz::Vec2&, int type) {
  // Counts one piece toward the target score, as goalShown does with n = 1; the position is not
  // used.
  if (GameInfo* info = GameInfo::getGameInfo()) info->addTargetScore(type, 1);
}

void BoardHost::PlainListener::reportHost(int message) { HostBridge::DialogTount(message); }

void BoardHost::setPlainListener(BoardListener* listener) { hostListener() = listener; }

bool BoardHost::openBoard(const std::string& file, std::string* error) {
  loadBoardSheets();
  // A board that fails to open leaves the board that was live before it live.
  GameMap* previousMap = boardstage::liveBoard();
  GameInfo* previousInfo = GameInfo::mGameInfo;
  // Always returns false, so each failure can restore, report and leave in one statement.
  auto refuse = [&](const std::string& why) {
    boardstage::setLiveBoard(previousMap);
    GameInfo::mGameInfo = previousInfo;
    setError(error, why);
    return false;
  };
  if (sceneFactory()) {
    fz::Scene* hosted = sceneFactory()(file);
    if (!hosted) return refuse("board " + file + " cannot be opened (see the log line above)");
    // The level scene is made even when its board is not; running it would drop the live board
    // while callers still hold it, so a scene without a new board is refused like no scene.
    if (!boardstage::liveBoard() || boardstage::liveBoard() == previousMap)
      return refuse("board " + file + " cannot be opened (see the log line above)");
    fz::Director* director = fz::Director::getInstance();
    // A scene can only be replaced when one is running; the first board of a session has to start
    // the director.
    if (director->getRunningScene()) director->replaceScene(hosted);
    else director->runWithScene(hosted);
    return true;
  }
  fz::Scene* scene = fz::Scene::create();
  if (!boardstage::addBoard(scene, file, kZBoard)) return refuse("board " + file + " cannot be opened (see the log line above)");
  GameInfo* info = GameInfo::create();
  if (!info) return refuse("the level's play state cannot be made (no current record)");
  // The play state is in place before initMap, because the plain listener answers the kernel's
  // questions about goals and rewards from it.
  scene->addChild(info, kZGameInfo);
  KernelGame* kernel = KernelGame::getInstance();
  // The kernel is a single shared object, so its flags survive from the previous board. A dialog
  // that had blocked the back key there, for example, would leave it off here.
  kernel->setIsKeyboard(true);
  kernel->setIsHaveIce(false);
  kernel->setIsCanTouch(true);
  kernel->initDropLogic();
  // The scene is shown only after this succeeds, so a failed build leaves the running scene on
  // screen.
  if (!kernel->initMap(file, &plainListener())) return refuse("board " + file + " cannot be built");
  fz::Director* director = fz::Director::getInstance();
  if (director->getRunningScene()) director->replaceScene(scene);
  else director->runWithScene(scene);
  return true;
}
