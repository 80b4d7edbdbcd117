/*
 * Drives the shared audio object and the SDL_mixer device through music, effect, volume and
 * missing-file cases. The fixture writes two small WAV files into a temporary resource root and
 * installs a recording null device, so tests can compare the device calls with what the audio
 * object reports about itself. The audio object and the file utilities are process-wide
 * singletons: set-up clears what an earlier test left behind and tear-down puts the root and
 * search paths back. The last two tests build their own mixer device and hand it file paths
 * directly, without going through the audio object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/MixerAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "tests/io/IoTestSupport.h"

using fz::Audio;
using fz::NullAudioDevice;
using fztest::LogCapture;

namespace {
// A short mono 16-bit WAV of a 440 Hz tone.
std::string toneWav(int millis) {
  // Integer division drops a partial sample: 50 ms gives 22050 * 50 / 1000 = 1102 samples, or 2204
  // bytes of data. The product has to fit an int, which limits the length to about 97 seconds.
  const int rate = 22050, samples = rate * millis / 1000;
  std::string pcm;
  for (int i = 0; i < samples; ++i) {
    // A square wave: i * 880 / 22050 counts half periods, so the sign flips about every 25
    // samples. Samples 0 to 25 give 0 and the low level, sample 26 gives 1 and the high one.
    int16_t v = int16_t((i * 440 * 2 / rate) % 2 ? 8000 : -8000);
    pcm.append(reinterpret_cast<const char*>(&v), 2);
  }
  // Both helpers copy the integer's bytes as they lie in memory. WAV fields are little-endian, so
  // the header is right on a little-endian host.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 for the format chunk and
  // 8 for the data chunk's header make the 36 added to the samples.
  return "RIFF" + u32(uint32_t(36 + pcm.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(pcm.size())) + pcm;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* fu = fz::FileUtils::getInstance();
    oldRoot = fu->getResourceRoot();
    oldPaths = fu->getSearchPaths();
    fu->setResourceRoot(dir.path());
    // Tests ask for plain names such as "theme.wav", and this folder is what resolves them to the
    // full path seen in the device calls.
    fu->setSearchPaths({"sound"});
    std::filesystem::create_directories(dir.file("sound"));
    std::ofstream(dir.file("sound/button.wav"), std::ios::binary) << toneWav(50);
    std::ofstream(dir.file("sound/theme.wav"), std::ios::binary) << toneWav(200);
    auto dev = std::make_unique<NullAudioDevice>();
    // Ownership moves to the audio object two lines down, so the raw pointer is taken first. It is
    // good until another device is set.
    device = dev.get();
    audio->setDevice(std::move(dev));
    // Music and recorded effects live in the singleton and may remain from an earlier test. The
    // device's list is cleared last because setting a device and stopping music can add calls of
    // their own.
    audio->stopBackgroundMusic();
    audio->takePlayedEffects();
    device->clearCalls();
  }
  void TearDown() override {
    audio->stopBackgroundMusic();
    audio->setDevice(nullptr);
    fz::FileUtils::getInstance()->setResourceRoot(oldRoot);
    fz::FileUtils::getInstance()->setSearchPaths(oldPaths);
  }
  Audio* audio = Audio::getInstance();
  NullAudioDevice* device = nullptr;
  fztest::TempDir dir;
  std::string oldRoot;
  std::vector<std::string> oldPaths;
};
}  // namespace

// The full call list at the end also proves what was not sent: neither the second pause nor the
// resume after the stop reaches the device. Playing the same track again sends a stop and then a
// new play, this time without " loop".
TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
  const std::string path = dir.file("sound/theme.wav");
  audio->playBackgroundMusic("theme.wav");
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->getBackgroundMusicName(), "theme.wav");
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->pauseBackgroundMusic();  // a second pause is nothing
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->playBackgroundMusic("theme.wav", false);  // starts again from the beginning
  audio->stopBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->getBackgroundMusicName(), "");
  audio->resumeBackgroundMusic();  // nothing to resume
  EXPECT_EQ(device->getCalls(), (std::vector<std::string>{"playMusic " + path + " loop", "pauseMusic", "resumeMusic",
                                                          "stopMusic", "playMusic " + path, "stopMusic"}));
}

// Missing names are reported once per process, so each run of a test needs names of its own.
std::string freshName(const char* base) {
  static int n = 0;
  return base + std::to_string(++n) + ".mp3";
}

// A device that arrives after the music was asked for (the desktop opens its mixer after the first
// frame) plays the track from its start, paused if it was; a stopped track stays stopped.
TEST_F(AudioTest, ALaterDeviceTakesOverTheMusicAskedFor) {
  const std::string path = dir.file("sound/theme.wav");
  struct Case {
    const char* what;
    std::function<void()> before;
    std::vector<std::string> onNewDevice;  // after its two volume calls
    bool playing;
  };
  const Case cases[] = {
      {"looping track", [&] { audio->playBackgroundMusic("theme.wav"); }, {"playMusic " + path + " loop"}, true},
      {"track played once", [&] { audio->playBackgroundMusic("theme.wav", false); }, {"playMusic " + path}, true},
      {"paused track",
       [&] {
         audio->playBackgroundMusic("theme.wav");
         audio->pauseBackgroundMusic();
       },
       {"playMusic " + path + " loop", "pauseMusic"},
       false},
      {"stopped track",
       [&] {
         audio->playBackgroundMusic("theme.wav");
         audio->stopBackgroundMusic();
       },
       {},
       false},
      {"missing track", [&] { audio->playBackgroundMusic(freshName("late_missing")); }, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the track the previous case left, so the new device is told only about what this case
    // asks for.
    audio->stopBackgroundMusic();
    c.before();
    auto later = std::make_unique<NullAudioDevice>();
    NullAudioDevice* seen = later.get();
    audio->setDevice(std::move(later));
    device = seen;  // TearDown and the next case talk to this one
    // The next line skips two entries, so a shorter list has to end the test before the iterator
    // arithmetic.
    ASSERT_GE(seen->getCalls().size(), 2u);
    EXPECT_EQ(std::vector<std::string>(seen->getCalls().begin() + 2, seen->getCalls().end()), c.onNewDevice);
    EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.playing);
  }
  // The paused track resumes on the device it was handed to.
  audio->playBackgroundMusic("theme.wav");
  audio->pauseBackgroundMusic();
  auto last = std::make_unique<NullAudioDevice>();
  NullAudioDevice* seen = last.get();
  audio->setDevice(std::move(last));
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(seen->getCalls().back(), "resumeMusic");
}

TEST_F(AudioTest, EffectsAreRecordedForTheHarnessAndMissingOnesLogOnce) {
  LogCapture log;
  const std::string missing = freshName("nothing");
  // This id is kept so that the stop at the end can be matched to one particular play.
  int id = audio->playEffect("button.wav");
  EXPECT_GT(id, 0);
  EXPECT_EQ(audio->playEffect(missing), 0);
  EXPECT_EQ(audio->playEffect(missing), 0);
  audio->playEffect("button.wav", true);
  // Effects are listed by the name asked for, looped or not, and a missing one is left out. Taking
  // the list also empties it, as the next line checks.
  EXPECT_EQ(audio->takePlayedEffects(), (std::vector<std::string>{"button.wav", "button.wav"}));
  EXPECT_TRUE(audio->takePlayedEffects().empty());
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.lines()[0], "missing resource: " + missing);
  // The real id is stopped before 0, so a call sent for 0 would become the last entry and fail the
  // check below.
  audio->stopEffect(id);
  audio->stopEffect(0);  // the "nothing played" id is ignored
  EXPECT_EQ(device->getCalls().back(), "stopEffect " + std::to_string(id));
}

TEST_F(AudioTest, MissingMusicStopsTheOldTrackAndPlaysNothing) {
  audio->playBackgroundMusic("theme.wav");
  // Capture starts after the good track has begun, so the single line counted belongs to the
  // missing one.
  LogCapture log;
  audio->playBackgroundMusic(freshName("gone_scene"));
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(log.count(), 1u);
  EXPECT_EQ(device->getCalls().back(), "stopMusic");
}

TEST_F(AudioTest, VolumesAreClamped) {
  audio->setBackgroundMusicVolume(3);
  EXPECT_EQ(audio->getBackgroundMusicVolume(), 1);
  audio->setEffectsVolume(-1);
  EXPECT_EQ(audio->getEffectsVolume(), 0);
  audio->setEffectsVolume(std::nanf(""));
  EXPECT_EQ(audio->getEffectsVolume(), 0);
  // Tear-down does not restore volumes, and the singleton would carry silence into later tests.
  // The music volume is already at 1 from the first clamp.
  audio->setEffectsVolume(1);
}

// The SDL_mixer device on SDL's dummy driver: opens, plays and stops without a sound card.
TEST_F(AudioTest, MixerDevicePlaysOnTheDummyDriver) {
  // The final 0 keeps a driver the environment has already chosen.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  fz::MixerAudioDevice mixer;
  ASSERT_TRUE(mixer.isOpen());
  mixer.setEffectsVolume(0.5f);
  // Looped, so the 200 ms sound cannot run out by itself before the playing check.
  int id = mixer.playEffect(dir.file("sound/theme.wav"), true);
  EXPECT_GT(id, 0);
  EXPECT_TRUE(mixer.isEffectPlaying(id));
  mixer.stopEffect(id);
  EXPECT_FALSE(mixer.isEffectPlaying(id));
  mixer.playMusic(dir.file("sound/theme.wav"), true);
  mixer.pauseAll();
  mixer.resumeAll();
  mixer.stopMusic();
  LogCapture log;
  EXPECT_EQ(mixer.playEffect(dir.file("sound/none.wav"), false), 0);
  EXPECT_EQ(log.count(), 1u);
}

TEST_F(AudioTest, MixerDeviceWithoutAnAudioDeviceStaysSilent) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because changing the variable may invalidate the pointer getenv returned. Later the
  // pointer is only tested for null, to tell a variable that was unset from one that was empty.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner scope destroys the mixer while the bad driver name is still set, before the
    // environment is put back. The failed opening accounts for the one log line, and the calls
    // after it must do no harm on a closed device.
    LogCapture log;
    fz::MixerAudioDevice mixer;
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(mixer.playEffect(dir.file("sound/button.wav"), false), 0);
    mixer.playMusic(dir.file("sound/theme.wav"), true);
    mixer.stopAllEffects();
  }
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}
