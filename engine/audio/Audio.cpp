/*
 * Plays music and effects through a replaceable device and remembers the track, loop, pause state
 * and volumes so that a new device can take over. Names are resolved to paths first, and one that
 * can't be found isn't sent to the device. A NullAudioDevice fills in when no device is given, so
 * the calls need no null check.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace fz {
namespace {
constexpr size_t kMaxPlayed = 10000;
float clampVolume(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as silence
}  // namespace

Audio* Audio::getInstance() {
  static Audio instance;
  return &instance;
}

Audio::Audio() : mDevice(std::make_unique<NullAudioDevice>()) {}

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
  if (mDevice) {
    // The old device is silenced before the assignment below destroys it.
    mDevice->stopAllEffects();
    mDevice->stopMusic();
  }
  mDevice = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  // Volumes go first so that music restarted below begins at the right level.
  mDevice->setMusicVolume(mMusicVolume);
  mDevice->setEffectsVolume(mEffectsVolume);
  // The track goes on on the new device, paused if it was: the desktop opens its mixer after the
  // first frame, when the title has already asked for its music.
  if (mMusicPlaying) {
    mDevice->playMusic(mMusicPath, mMusicLoop);
    if (mMusicPaused) mDevice->pauseMusic();
  }
}

std::string Audio::resolve(const std::string& name) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  // insert().second is true the first time a name is added, so each missing name is logged once.
  if (path.empty() && mReportedMissing.insert(name).second) logMissingResource(name);
  return path;
}

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
  std::string path = resolve(name);
  // A missing track still ends the current one and leaves mMusicPlaying false.
  if (mMusicPlaying) mDevice->stopMusic();
  mMusicName = name;
  mMusicPath = path;
  mMusicLoop = loop;
  mMusicPaused = false;
  mMusicPlaying = !path.empty();
  if (mMusicPlaying) mDevice->playMusic(path, loop);
}

void Audio::stopBackgroundMusic() {
  if (mMusicPlaying) mDevice->stopMusic();
  mMusicPlaying = false;
  mMusicPaused = false;
  mMusicName.clear();
  mMusicPath.clear();
}

void Audio::pauseBackgroundMusic() {
  if (!mMusicPlaying || mMusicPaused) return;
  mDevice->pauseMusic();
  mMusicPaused = true;
}

void Audio::resumeBackgroundMusic() {
  if (!mMusicPlaying || !mMusicPaused) return;
  mDevice->resumeMusic();
  mMusicPaused = false;
}

int Audio::playEffect(const std::string& name, bool loop) {
  std::string path = resolve(name);
  if (path.empty()) return 0;
  // At 10000 names the oldest 5000 are dropped, which bounds the list without shifting it on each
  // call.
  if (mPlayedArr.size() >= kMaxPlayed) mPlayedArr.erase(mPlayedArr.begin(), mPlayedArr.begin() + kMaxPlayed / 2);
  mPlayedArr.push_back(name);
  return mDevice->playEffect(path, loop);
}

void Audio::stopEffect(int id) {
  // playEffect returns 0 for a missing file, so that id is ignored here.
  if (id > 0) mDevice->stopEffect(id);
}

void Audio::stopAllEffects() { mDevice->stopAllEffects(); }

void Audio::setBackgroundMusicVolume(float volume) {
  mMusicVolume = clampVolume(volume);
  mDevice->setMusicVolume(mMusicVolume);
}

void Audio::setEffectsVolume(float volume) {
  mEffectsVolume = clampVolume(volume);
  mDevice->setEffectsVolume(mEffectsVolume);
}

void Audio::pauseAll() { mDevice->pauseAll(); }
void Audio::resumeAll() { mDevice->resumeAll(); }

std::vector<std::string> Audio::takePlayedEffects() {
  std::vector<std::string> out;
  // The swap hands over the names and leaves the list empty for the next call.
  out.swap(mPlayedArr);
  return out;
}

}  // namespace fz
