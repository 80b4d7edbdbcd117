// The desktop opens its mixer after the first frame, on a thread: the music the title asked for
// while there was no device plays once the device arrives (paused if the game was sent to the
// background meanwhile), and a mixer that cannot open leaves the recording device in place with
// one line saying why, logged on the main thread.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/LateMixer.h"
#include "engine/backend/sdl/MixerAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {

class LateMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fz::FileUtils* fu = fz::FileUtils::getInstance();
    oldRoot = fu->getResourceRoot();
    oldPaths = fu->getSearchPaths();
    fu->setResourceRoot(FZ_RES_DIR);
    fu->setSearchPaths({"sound"});
    audio->setDevice(nullptr);
    audio->stopBackgroundMusic();
    fz::setLogSink([this](const std::string& line) {
      lines.push_back(line);
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    });
  }
  void TearDown() override {
    fz::setLogSink(nullptr);
    audio->stopBackgroundMusic();
    audio->setDevice(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fz::FileUtils::getInstance()->setResourceRoot(oldRoot);
    fz::FileUtils::getInstance()->setSearchPaths(oldPaths);
  }
  /// Frames until the mixer is handed over (5 s at most); false if it never was.
  static bool framesUntilSettled(fz::LateMixer& late) {
    EXPECT_FALSE(late.afterFrame());  // the first frame only starts it
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      if (late.afterFrame()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return false;
  }

  fz::Audio* audio = fz::Audio::getInstance();
  std::string oldRoot;
  std::vector<std::string> oldPaths;
  std::vector<std::string> lines;
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = true;
};

TEST_F(LateMixerTest, MusicAskedForBeforeTheDeviceCameStillPlays) {
  struct Case {
    const char* what;
    bool pausedBeforeTheDevice;
  };
  for (const Case c : {Case{"playing", false}, Case{"paused in the background", true}}) {
    SCOPED_TRACE(c.what);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio->playBackgroundMusic("main_scene.mp3");
    if (c.pausedBeforeTheDevice) audio->pauseBackgroundMusic();
    fz::LateMixer late;
    ASSERT_TRUE(framesUntilSettled(late));
    EXPECT_TRUE(late.isSettled());
    auto* mixer = dynamic_cast<fz::MixerAudioDevice*>(audio->getDevice());
    ASSERT_NE(mixer, nullptr) << "the mixer was not handed to Audio";
    ASSERT_TRUE(mixer->isOpen());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), c.pausedBeforeTheDevice ? 1 : 0);
    EXPECT_EQ(audio->getBackgroundMusicName(), "main_scene.mp3");
    audio->resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_FALSE(late.afterFrame());  // handed over once
    audio->stopBackgroundMusic();
    audio->setDevice(nullptr);  // closes the mixer before the next case opens it again
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(LateMixerTest, AMixerThatCannotOpenLeavesTheRecordingDeviceAndSaysWhyOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  audio->playBackgroundMusic("main_scene.mp3");
  fz::AudioDevice* before = audio->getDevice();
  fz::LateMixer late;
  ASSERT_TRUE(framesUntilSettled(late));
  EXPECT_EQ(audio->getDevice(), before);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());  // as the game sees it: the null device "plays"
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sound is off"), std::string::npos) << lines[0];
  EXPECT_TRUE(onMainThread);
}

TEST_F(LateMixerTest, FinishingBeforeTheHandOverClosesTheDeviceQuietly) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fz::AudioDevice* before = audio->getDevice();
  {
    fz::LateMixer late;
    EXPECT_FALSE(late.afterFrame());
    late.finish();
    EXPECT_FALSE(late.afterFrame());
  }
  EXPECT_EQ(audio->getDevice(), before);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
