#include "player/GameApp.h"

#include "board/KernelGame.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "player/TimeSystem.h"

const std::vector<std::string>& GameApp::getSearchPaths() {
  static const std::vector<std::string> kPaths = {"Chinese", "plist",  "communalUI", "btn",    "fonts",
                                                  "map",     "other",  "sound",      "newYear", "res",
                                                  "spring",  "InvitationFriend",     "element", "prop"};
  return kPaths;
}

GameApp::~GameApp() {
  // After a move to the background the timer already saved the calendar; saving again here would
  // store the moment of exit and lose the credit for the time spent in the background.
  if (TimeSystem::isRunning()) TimeSystem::stop();
}

bool GameApp::applicationDidFinishLaunching() {
  fz::Director* director = fz::Director::getInstance();
  // No view yet (a headless run, or an entry that made none): use the desktop window's size.
  fz::Size frame = director->getFrameSize();
  if (frame.width <= 0 || frame.height <= 0) director->setFrameSize(float(kWindowWidth), float(kWindowHeight));
  fz::FileUtils::getInstance()->setSearchPaths(getSearchPaths());
  KernelGame::setSrand();
  TimeSystem::start();
  director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
  director->setDisplayStats(false);
  director->setAnimationInterval(kFrameInterval);

  fz::Scene* scene = mFirstSceneFactory ? mFirstSceneFactory() : nullptr;
  bool ok = scene != nullptr;
  if (!scene) {
    fz::logDebug("app: no first scene could be made, running an empty scene");
    scene = fz::Scene::create();
  }
  director->runWithScene(scene);
  return ok;
}

void GameApp::applicationDidEnterBackground() {
  fz::Director::getInstance()->stopAnimation();
  fz::Audio::getInstance()->pauseBackgroundMusic();
  TimeSystem::stop();
}

void GameApp::applicationWillEnterForeground() {
  fz::Director::getInstance()->startAnimation();
  TimeSystem::start();
}
