/*
 * Builds a level in one pass and undoes the shared state if any step fails. The static create
 * stores the current accessors, board, goal display and board listener, then runs init, which
 * calls initUI to add the layers and hand the map to KernelGame; a failure at any point puts the
 * stored values back. The life is charged as the last step of initUI, so a failed build costs
 * nothing. Custom events are handled only between onEnter and onExit, through listeners the scene
 * retains itself. setGameMap later swaps the board inside the same scene, so the goal display, the
 * booster bar and the listener carry over.
 */
#include "level/GameScene.h"

#include "daily/DailyRun.h"

#include <cstdio>

#include "level/BoardHost.h"
#include "board/BoardStage.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "events/SpringEvent.h"
#include "level/BaseDialog.h"
#include "level/BoardHint.h"
#include "level/CompleteDialog.h"
#include "level/FailedDialog.h"
#include "level/GameInfo.h"
#include "level/GameProp.h"
#include "level/LevelCommon.h"
#include "level/LoadingLayer.h"
#include "level/MovesDialog.h"
#include "level/PauseDialog.h"
#include "level/PlayDialog.h"
#include "level/TargetDialog.h"
#include "level/WinDialog.h"
#include "level/replaceScene.h"
#include "player/UIManager.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "screens/CoinDialog.h"
#include "screens/FrontLinks.h"

// These are plain pointers without a retain: the layers live as children in the scene tree. They
// must therefore be nulled or replaced whenever their target goes, which the destructor,
// clearNewGuide and the failure paths do.
GameScene* GameScene::mGameScene = nullptr;
fz::Scene* GameScene::myGameScene = nullptr;
GameMap* GameScene::mMapLayer = nullptr;
GameInfo* GameScene::mGameInfo = nullptr;
GameProp* GameScene::mGameProp = nullptr;
fz::Node* GameScene::mNewGuide = nullptr;

namespace {
// A function-local static is built on first use, so a factory can be installed at any time, even
// during static initialisation. It starts empty, and showNewGuide checks for that.
GameScene::GuideFactory& guideFactory() {
  static GameScene::GuideFactory factory;
  return factory;
}

// Level 7 gives "level7.tmx". The longest int takes 11 characters, so the name needs at most 21
// bytes with its terminator and fits the buffer.
std::string levelMapFile(int level) {
  char file[32];
  std::snprintf(file, sizeof file, "level%d.tmx", level);
  return file;
}

// The names of the seven events the scene listens to while it is on screen.
const char* const kEventNames[] = {"showTargetDialog", "showNewGuide",    "clearNewGuide", "showCoinDialog",
                                   "showWinDialog",    "refreshGameCoin", "refreshProp"};
}  // namespace

// ---------------------------------------------------------------- creation

fz::Scene* GameScene::createScene() {
  return createScene(levelMapFile(PlayerInfo::getInstance()->getCurLevel()), true);
}

// myGameScene changes only after the layer was built. While init runs, getScene() still returns
// the earlier scene, or nullptr if there was none.
fz::Scene* GameScene::createScene(const std::string& mapFile, bool withIntro) {
  GameScene* layer = create(mapFile, withIntro);
  if (!layer) return nullptr;
  fz::Scene* scene = fz::Scene::create();
  scene->addChild(layer);
  myGameScene = scene;
  return scene;
}

GameScene* GameScene::create() { return create(levelMapFile(PlayerInfo::getInstance()->getCurLevel()), true); }

GameScene* GameScene::create(const std::string& mapFile, bool withIntro) {
  // A level that cannot be built leaves the level that was running (if any) as it was.
  GameScene* previousScene = mGameScene;
  fz::Scene* previousHolder = myGameScene;
  GameMap* previousMap = mMapLayer;
  GameInfo* previousInfo = mGameInfo;
  GameProp* previousProp = mGameProp;
  fz::Node* previousGuide = mNewGuide;
  // The board, goal display and listener are kept outside this class, so they are stored
  // separately here, before init can replace them.
  GameMap* liveMap = boardstage::liveBoard();
  GameInfo* liveInfo = GameInfo::mGameInfo;
  BoardListener* previousListener = KernelGame::getInstance()->getListener();

  auto* layer = new GameScene();
  layer->mMapFile = mapFile;
  layer->mWithIntro = withIntro;
  // The layer joins the autorelease pool only on success. On failure the delete below is its one
  // release.
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  // The delete has to come before the restoring: once init has made this layer mGameScene, its
  // destructor nulls all the accessors and would wipe out values restored earlier.
  delete layer;
  mGameScene = previousScene;
  myGameScene = previousHolder;
  mMapLayer = previousMap;
  mGameInfo = previousInfo;
  mGameProp = previousProp;
  mNewGuide = previousGuide;
  KernelGame::getInstance()->setListener(previousListener);
  boardstage::setLiveBoard(liveMap);
  GameInfo::mGameInfo = liveInfo;
  return nullptr;
}

GameScene::~GameScene() {
  KernelGame* kernel = KernelGame::getInstance();
  // The next level's scene may already have registered its own listener when this one is
  // destroyed, so only this scene's listener is taken out. Leaving it in would have the kernel
  // call into a destroyed object.
  if (kernel->getListener() == &mListener) kernel->setListener(nullptr);
  if (mGameScene != this) return;  // a newer level scene owns the accessors already
  mGameScene = nullptr;
  myGameScene = nullptr;
  mMapLayer = nullptr;
  mGameInfo = nullptr;
  mGameProp = nullptr;
  mNewGuide = nullptr;
}

bool GameScene::init() {
  if (!fz::Layer::init()) return false;
  mGameScene = this;
  PlayerInfo* player = PlayerInfo::getInstance();
  HostBridge::gameLevelStart(player->getCurLevel());

  mNewGuide = nullptr;
  KernelGame* kernel = KernelGame::getInstance();
  kernel->setIsKeyboard(true);
  kernel->setIsHaveIce(false);
  kernel->setIsCanTouch(true);

  auto* keys = fz::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](fz::KeyCode code, fz::Event* event) { onKeyReleased(code, event); };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

  if (mWithIntro) {
    if (LoadingLayer* intro = LoadingLayer::create()) addChild(intro, kZDialog);
  }

  // initUI returns nothing; it reports failure by leaving at least one of these three accessors
  // null. Every early return in it must therefore null mMapLayer, or init would take a broken
  // level for a good one.
  initUI();
  if (!mMapLayer || !mGameInfo || !mGameProp) return false;

  // Opened straight onto the board (no intro, no goals dialog): play starts at once.
  if (!mWithIntro) {
    kernel->setIsKeyboard(true);
    mGameInfo->showTarget();
  }
  return true;
}

void GameScene::initUI() {
  PlayerInfo* player = PlayerInfo::getInstance();
  fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  const bool eventMode = LevelCommon::isEventMode();

  // A missing background picture does not stop the level; the board, the goal display and the
  // booster bar are the required parts.
  if (fz::Sprite* bg = BaseDialog::createSprite(getBackgroundName(player->getCurLevel(), eventMode))) {
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    BaseDialog::coverVisibleScreen(bg);
    addChild(bg, kZBackground);
  }
  HostBridge::showBanner(4);

  BoardHost::loadBoardSheets();
  UIManager::preloadMovePictures();
  GameMap* map = boardstage::addBoard(this, mMapFile, kZMap);
  if (!map) {
    fz::logDebug("GameScene: the board %s cannot be made; the level does not start", mMapFile.c_str());
    mMapLayer = nullptr;  // the running level's board is not this level's
    return;
  }
  mMapLayer = map;

  GameInfo* info = GameInfo::create();
  if (!info) {
    fz::logDebug("GameScene: the goal display cannot be made; the level does not start");
    mMapLayer = nullptr;
    return;
  }
  mGameInfo = info;
  addChild(info, kZInfo);
  GameProp* prop = GameProp::create();
  if (!prop) {
    fz::logDebug("GameScene: the booster bar cannot be made; the level does not start");
    mMapLayer = nullptr;
    mGameInfo = nullptr;
    return;
  }
  mGameProp = prop;
  addChild(prop, kZProp);

  KernelGame* kernel = KernelGame::getInstance();
  kernel->initDropLogic();
  // The goal display and the booster bar are already reachable through the accessors when the
  // kernel receives the listener and builds the map.
  if (!kernel->initMap(mMapFile, &mListener)) {
    fz::logDebug("GameScene: the board %s cannot be built; the level does not start", mMapFile.c_str());
    mMapLayer = nullptr;
    mGameInfo = nullptr;
    mGameProp = nullptr;
    return;
  }

  // The idle hint sits over the board, under the tutorial.
  if (BoardHint* hint = BoardHint::create()) addChild(hint, kZGuide - 1);

  // The attempt costs a life from here on, whichever way the level is left; the win gives it back.
  // The daily puzzle's tries are free.
  if (!eventMode && !DailyRun::isOpening()) {
    // Every failing path has returned by now, so only a level that was really built is charged.
    // The stored counter goes up together with the life taken.
    player->costLife();
    LevelCommon::addStoredInt("userConjianLife", 1);
  }
}

std::string GameScene::getBackgroundName(int level, bool eventMode) {
  if (eventMode) return "Spring_Game_bg.jpg";
  // Each picture serves 25 levels: level 25 gives 24 / 25 + 1 = 1, level 26 gives 25 / 25 + 1 = 2.
  // Levels below 1 count as offset 0 and also get picture 1.
  int number = (level < 1 ? 0 : level - 1) / 25 + 1;
  char name[32];
  std::snprintf(name, sizeof name, "game_bg_%d.jpg", number);
  return name;
}

// Passing an empty function uninstalls the factory; tutorials are then skipped as if finished.
void GameScene::setNewGuideFactory(GuideFactory factory) { guideFactory() = std::move(factory); }

// The front end's levels open with the intro, while boards opened through BoardHost skip it.
void GameScene::installFrontLinks() {
  FrontLinks::setLevelSceneFactory([] { return GameScene::createScene(); });
  FrontLinks::setWindowFactory(FrontLinks::Window::PlayDialog, []() -> fz::Node* { return PlayDialog::create(); });
  BoardHost::setSceneFactory([](const std::string& file) { return GameScene::createScene(file, false); });
}

// ---------------------------------------------------------------- entering and leaving

void GameScene::onEnter() {
  fz::Layer::onEnter();
  addCustomEventListeners();
  fz::Audio::getInstance()->stopBackgroundMusic();
}

// The handlers capture this layer, so they are removed before it leaves the screen.
void GameScene::onExit() {
  removeCustomEventListeners();
  fz::Layer::onExit();
}

void GameScene::addCustomEventListeners() {
  // Clearing first keeps a repeated call from registering every handler twice, which would open
  // each dialog two times.
  removeCustomEventListeners();
  fz::EventDispatcher* events = fz::Director::getInstance()->getEventDispatcher();
  using Handler = void (GameScene::*)(fz::EventCustom*);
  // Handlers pair with kEventNames by index. A new event needs its entry at the same position in
  // both arrays, as the loop below runs over the names and would read past a shorter handler list.
  const Handler handlers[] = {&GameScene::showTargetDialog, &GameScene::showNewGuide,  &GameScene::clearNewGuide,
                              &GameScene::showCoinDialog,   &GameScene::showWinDialog, &GameScene::refreshGameCoin,
                              &GameScene::refreshProp};
  for (size_t i = 0; i < std::size(kEventNames); ++i) {
    Handler h = handlers[i];
    fz::EventListenerCustom* l = events->addCustomEventListener(kEventNames[i], [this, h](fz::EventCustom* e) { (this->*h)(e); });
    if (l) {
      // The scene's own reference keeps the pointer in mListenerArr valid until
      // removeCustomEventListeners releases it.
      l->retain();
      mListenerArr.push_back(l);
    }
  }
}

void GameScene::removeCustomEventListeners() {
  // Only this scene's own listeners go: a test or a tool listening to the same names keeps its.
  fz::EventDispatcher* events = fz::Director::getInstance()->getEventDispatcher();
  for (fz::EventListenerCustom* l : mListenerArr) {
    events->removeEventListener(l);
    l->release();
  }
  mListenerArr.clear();
}

// ---------------------------------------------------------------- events

void GameScene::showTargetDialog(fz::EventCustom*) {
  if (PlayerInfo::getInstance()->getMusicEnabled())
    fz::Audio::getInstance()->playBackgroundMusic("game_scene.mp3", true);
  if (TargetDialog* dialog = TargetDialog::create()) addChild(dialog, kZDialog);
}

void GameScene::showNewGuide(fz::EventCustom*) {
  if (mNewGuide) return;  // one overlay at a time
  fz::Node* guide = guideFactory() ? guideFactory()() : nullptr;
  if (!guide) {
    // No tutorial can be shown: the level plays as if it had ended at once.
    fz::logDebug("GameScene: the tutorial overlay is not available; the level plays without it");
    // Going through the normal ending frees the link path and makes the back key live again, just
    // as a finished tutorial does.
    clearNewGuide(nullptr);
    return;
  }
  mNewGuide = guide;
  addChild(guide, kZGuide);
}

// Also works with no overlay up: the path and the back key are reset either way.
void GameScene::clearNewGuide(fz::EventCustom*) {
  boardstage::setGuidePath(mMapLayer, {});  // any link may be made again
  if (mNewGuide) {
    mNewGuide->removeFromParent();
    mNewGuide = nullptr;
  }
  KernelGame::getInstance()->setIsKeyboard(true);
}

void GameScene::showCoinDialog(fz::EventCustom*) {
  if (CoinDialog* shop = CoinDialog::create(1)) addChild(shop, kZDialog);
}

void GameScene::showWinDialog(fz::EventCustom*) {
  if (WinDialog::MwinDialog) return;  // the level is won once
  if (WinDialog* dialog = WinDialog::create()) addChild(dialog, kZDialog);
}

void GameScene::refreshGameCoin(fz::EventCustom*) {
  if (!mGameProp) return;
  mGameProp->refreshCoin();
  // Whether an unowned booster can be used depends on the coins, so a new balance can change the
  // slots as well as the number.
  mGameProp->refreshProp();
}

void GameScene::refreshProp(fz::EventCustom*) {
  if (mGameProp) mGameProp->refreshProp();
}

void GameScene::onKeyReleased(fz::KeyCode code, fz::Event*) {
  if (!KernelGame::getInstance()->getIsKeyboard() || code != fz::KeyCode::Back) return;
  if (PauseDialog* pause = PauseDialog::create()) addChild(pause, kZDialog);
}

// ---------------------------------------------------------------- the Spring board switch

void GameScene::setGameMap() {
  GameScene* scene = mGameScene;
  GameMap* oldMap = mMapLayer;
  if (!scene || !oldMap) return;
  KernelGame* kernel = KernelGame::getInstance();
  // Touches stay off during the swap; this method turns them on again itself only when the next
  // board cannot be made.
  kernel->setIsCanTouch(false);

  // The event's chain picks the next board and moves its stored position on.
  int level = SpringEvent::takeNextSpringMap();
  std::string file = levelMapFile(level);

  // The next board is made before the old one is sent off, so that the old one stays whole (its
  // elements and jam in their cells) when the next cannot be made.
  GameMap* map = boardstage::addBoard(scene, file, kZMap);
  if (!map) {
    fz::logDebug("GameScene: the next Spring board %s cannot be made; the old one stays", file.c_str());
    kernel->setIsCanTouch(true);
    return;
  }
  boardstage::sendOff(oldMap);
  // The accessor moves to the new board before the kernel builds it, so getGameMap() no longer
  // returns the outgoing one.
  mMapLayer = map;
  kernel->initDropLogic();
  // Unlike in initUI, a failure here is only logged: the old board has been sent off already, so
  // the new one is brought in regardless.
  if (!kernel->initMap(file, &scene->mListener)) fz::logDebug("GameScene: the Spring board %s was built with errors", file.c_str());
  boardstage::bringIn(map);
}
