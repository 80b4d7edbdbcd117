// The application object: launch settings and the first scene, and time away credited across
// background and foreground with the music left paused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlayerTestEnv.h"
#include "engine/audio/Audio.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "player/GameApp.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"

namespace {

// Drives a GameApp through launch, background, foreground and destruction, then reads the results
// from the singletons it acts on: Director, FileUtils, Audio, TimeSystem and the stored profile.
// Those singletons outlive a test, so the fixture resets the director and puts back the resource
// root and search paths, which a launch or a test replaces. Time away is simulated by moving the
// frozen wall clock between the life-cycle calls. Life counts are stored before PlayerInfo is
// initialised, because init reads them from the store.
class GameAppTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    fz::Director::getInstance()->reset();
    // This second pass also deletes the first folder and makes a new one, so mDir has its final
    // value only from here on.
    PlayerTest::SetUp();  // the reset dropped the event listeners
    mOldRoot = fz::FileUtils::getInstance()->getResourceRoot();
    mOldPaths = fz::FileUtils::getInstance()->getSearchPaths();
  }
  void TearDown() override {
    fz::Audio::getInstance()->stopBackgroundMusic();
    fz::Director::getInstance()->reset();
    fz::FileUtils::getInstance()->setResourceRoot(mOldRoot);
    fz::FileUtils::getInstance()->setSearchPaths(mOldPaths);
    // The base goes last because it deletes mDir, which the resource root may name until the old
    // root is restored above.
    PlayerTest::TearDown();
  }
  std::string mOldRoot;
  std::vector<std::string> mOldPaths;
};

}  // namespace

TEST_F(GameAppTest, LaunchSetsTheDisplayAndSearchOrderAndRunsTheFirstScene) {
  GameApp app;
  fz::Scene* made = nullptr;
  app.setFirstSceneFactory([&] { return made = fz::Scene::create(); });
  EXPECT_TRUE(app.applicationDidFinishLaunching());
  fz::Director* d = fz::Director::getInstance();
  d->tick(1.0f / 60);
  EXPECT_EQ(d->getRunningScene(), made);
  EXPECT_EQ(fz::FileUtils::getInstance()->getSearchPaths(),
            (std::vector<std::string>{"Chinese", "plist", "communalUI", "btn", "fonts", "map", "other", "sound",
                                      "newYear", "res", "spring", "InvitationFriend", "element", "prop"}));
  EXPECT_EQ(d->getDesignResolutionSize().width, 720);
  EXPECT_EQ(d->getDesignResolutionSize().height, 1280);
  EXPECT_FLOAT_EQ(d->getAnimationInterval(), 1.0f / 60);
  EXPECT_TRUE(TimeSystem::isRunning());
  GameApp::FrameBufferAttrs fb = GameApp::getFrameBufferAttrs();
  EXPECT_EQ(fb.red + fb.green + fb.blue + fb.alpha, 32);
  EXPECT_EQ(fb.depth, 24);
  EXPECT_EQ(fb.stencil, 8);
}

TEST_F(GameAppTest, WithoutAFirstSceneAnEmptySceneRuns) {
  GameApp app;
  EXPECT_FALSE(app.applicationDidFinishLaunching());
  fz::Director::getInstance()->tick(1.0f / 60);
  EXPECT_NE(fz::Director::getInstance()->getRunningScene(), nullptr);
  // A factory that returns null counts as having no first scene: launch reports false again.
  app.setFirstSceneFactory([] { return static_cast<fz::Scene*>(nullptr); });
  EXPECT_FALSE(app.applicationDidFinishLaunching());
}

TEST_F(GameAppTest, FortyMinutesAwayGiveALifeAndTheMusicStaysPaused) {
  // A sound file the null audio device can "play".
  std::filesystem::create_directories(mDir + "/sound");
  std::ofstream(mDir + "/sound/main_scene.mp3") << "not really a sound";
  fz::FileUtils::getInstance()->setResourceRoot(mDir);
  // Three lives leave room below the limit of five, which a fresh install already holds, so a
  // credited life can show.
  SdStore::saveIntegerDataToSD("life_num", 3);
  PlayerInfo::getInstance()->init();

  GameApp app;
  app.setFirstSceneFactory([] { return fz::Scene::create(); });
  app.applicationDidFinishLaunching();
  fz::Audio* audio = fz::Audio::getInstance();
  audio->playBackgroundMusic("main_scene.mp3");
  // Unless music plays here, the later checks that it is silent would prove nothing.
  ASSERT_TRUE(audio->isBackgroundMusicPlaying());
  fz::Director* d = fz::Director::getInstance();

  app.applicationDidEnterBackground();
  EXPECT_TRUE(d->isAnimationStopped());
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_FALSE(TimeSystem::isRunning());
  fz::WallClock::advance(40 * 60);
  for (int i = 0; i < 60; ++i) d->tick(1.0f / 60);  // a stopped loop runs nothing

  app.applicationWillEnterForeground();
  // The 2400 seconds away pay for one life at 1800 seconds, so 3 + 1 = 4, and the other 600 stay
  // counted towards the next.
  EXPECT_EQ(PlayerInfo::getInstance()->getLifeNum(), 4);
  EXPECT_EQ(TimeSystem::getCurOneLifeTime(), 600);
  EXPECT_FALSE(d->isAnimationStopped());
  EXPECT_TRUE(TimeSystem::isRunning());
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(GameAppTest, DestroyedInTheBackgroundKeepsTheTimeAwayForTheNextLaunch) {
  SdStore::saveIntegerDataToSD("life_num", 1);
  PlayerInfo::getInstance()->init();
  {
    GameApp app;
    app.applicationDidFinishLaunching();
    app.applicationDidEnterBackground();
    fz::WallClock::advance(3600);
  }  // destroyed while in the background
  // Reopening the store leaves just what reached the disk. 3600 seconds make two lives at 1800
  // each, so 1 + 2 = 3.
  restart();
  TimeSystem::start();
  EXPECT_EQ(PlayerInfo::getInstance()->getLifeNum(), 3);
}

TEST_F(GameAppTest, DestroyedInTheForegroundSavesTheCalendar) {
  {
    GameApp app;
    app.applicationDidFinishLaunching();
    fz::WallClock::advance(125);
  }
  EXPECT_FALSE(TimeSystem::isRunning());
  // The fixture froze the clock at 12:00:00, and 125 seconds later it is 12:02:05. The fallback of
  // -1 tells a missing key from a stored zero.
  EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_min", -1), 2);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_sec", -1), 5);
}
