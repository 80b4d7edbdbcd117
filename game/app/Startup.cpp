#include "Startup.h"

#include <cstdio>
#include <cstdlib>

#include "FirstScene.h"
#include "GameWiring.h"
#include "Recorder.h"
#include "engine/base/WallClock.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random48.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ImagePrefetch.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/TextureCache.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "level/GameScene.h"
#include "player/GameApp.h"
#include "player/PlayerInfo.h"
#include "screens/LevelsScene.h"
#include "screens/MainScene.h"

namespace Startup {
namespace {
bool sLaunchWriteHeld = false;
}  // namespace

void releaseLaunchWrite() {
  if (!sLaunchWriteHeld) return;
  sLaunchWriteHeld = false;
  fz::KeyValueStore::getInstance()->releaseFlushes();
}

void setUpFiles(const StartOptions& o) {
  fz::FileUtils* fu = fz::FileUtils::getInstance();
  fu->setResourceRoot(o.resDir);
  std::string dir = o.dataDir;
  if (dir.empty()) {
    if (const char* env = std::getenv("FIZZLEMOOR_DATA_DIR"); env && *env) dir = env;
  }
  if (!dir.empty()) fu->setWritablePath(dir);
  fz::KeyValueStore::getInstance()->open(fu->getWritablePath() + "store.kv");
}

fz::Scene* createStartScene(long level, bool demoScene) {
  if (demoScene) return createSceneAtPriority(0);
  if (level > 0) {
    // Straight into the level (its intro and goals first); the title when it cannot be built.
    LevelsScene::setPlayerInfo(int(level));
    if (fz::Scene* scene = GameScene::createScene()) return scene;
  }
  return createFirstScene();
}

bool launch(GameApp& app, const StartOptions& options) {
  StartOptions o = options;
  // A recording replays only with a known seed: a run that would take the clock's gets one here.
  if (!o.recordPath.empty() && !o.fixedSeed) {
    o.fixedSeed = true;
    o.seed = long(fz::WallClock::nowMicros() % 2147483647);
  }
  // Before the first scene: the map may open the event windows from its first frame on.
  GameWiring::install();
  app.setFirstSceneFactory([o]() -> fz::Scene* {
    // Launch seeds the generator from the machine's clock just before the first scene is made;
    // a headless or seeded run replaces that seed here, before anything draws a number.
    if (o.fixedSeed) fz::Random48::srand48(o.seed);
    return createStartScene(o.level, o.demoScene);
  });
  // The store as the run found it: the first scene may change it (a level takes a life).
  const std::vector<std::string> storeLines = o.recordPath.empty() ? std::vector<std::string>() : Recorder::storeLines();
  // The timer's calendar, the title's first-visit marks and the host's first calls each flush the
  // store; written once at the end of the launch they cost one file write instead of five, and a
  // window writes them just after its first frame. They are all made again by a launch that
  // follows a crash in between, so nothing a player did can be lost.
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->holdFlushes();
  sLaunchWriteHeld = true;
  const bool launched = app.applicationDidFinishLaunching();
  if (!o.writeStoreAfterFirstFrame) releaseLaunchWrite();
  fz::ImagePrefetch::getInstance()->clear();  // pictures the first scene did not ask for
  if (!launched) std::fprintf(stderr, "fizzlemoor: the first scene could not be made\n");
  const std::string firstScene = o.demoScene ? "demo" : o.level > 0 ? "level " + std::to_string(o.level) : "title";
  if (!o.recordPath.empty() && !Recorder::start(o.recordPath, o.seed, firstScene, storeLines)) return false;
  return launched;
}

void prefetchTitle(const StartOptions& o) {
  if (o.level > 0 || o.demoScene) return;
  fz::FileUtils* fu = fz::FileUtils::getInstance();
  fu->setResourceRoot(o.resDir);
  fu->setSearchPaths(GameApp::getSearchPaths());
  fz::ImagePrefetch::getInstance()->start(MainScene::getFirstFrameList());
}

void preloadTitle() {
  MainScene* title = MainScene::getRunning();
  if (!title || !title->isLoadingShown()) return;
  // The title asks for the same names when its wait is over and is answered from the cache (or
  // joins the decode still under way), so what it shows and in which order stays the same.
  fz::TextureCache* cache = fz::TextureCache::getInstance();
  for (const std::string& name : MainScene::getLoadList()) cache->addImageAsync(name, nullptr);
}

// The mixer plays music and effects at the player's levels (a level of 0 also holds a sound that
// slips past a switch check silent). Checked every frame; only a level that moved changes the
// mixer.
void followSoundSwitches() {
  static int target;  // the scheduler's key for this timer
  fz::Director::getInstance()->getScheduler()->scheduleUpdate(
      [](float) {
        fz::Audio* audio = fz::Audio::getInstance();
        PlayerInfo* player = PlayerInfo::getInstance();
        const float music = float(player->getMusicVolume()) / 100.0f;
        const float effects = float(player->getEffectVolume()) / 100.0f;
        if (audio->getBackgroundMusicVolume() != music) audio->setBackgroundMusicVolume(music);
        if (audio->getEffectsVolume() != effects) audio->setEffectsVolume(effects);
      },
      &target, 0, false);
}

void shutDownEngine() {
  Recorder::stop();
  fz::Director::getInstance()->reset();
  fz::TextureCache::getInstance()->shutdown();
  fz::HttpClient::getInstance()->shutdown();
}

}  // namespace Startup
