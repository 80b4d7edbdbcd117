// The game's sound facade: background music by name (one track at a time) and effects by name,
// resolved through FileUtils. A missing sound logs "missing resource: NAME" once and plays nothing.
// The played effect names are kept for the script harness ("sounds").
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace fz {

class Audio {
 public:
  static Audio* getInstance();

  /// Replaces the device (nullptr restores the recording null device). Effects stop; the music
  /// track asked for plays on from its start on the new device (paused if it was paused).
  void setDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice* getDevice() const { return mDevice.get(); }

  /// Starts the named track from its beginning, replacing the current one.
  void playBackgroundMusic(const std::string& name, bool loop = true);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  /// True while a track plays and is not paused.
  bool isBackgroundMusicPlaying() const { return mMusicPlaying && !mMusicPaused; }
  /// The track last asked for ("" after stop).
  const std::string& getBackgroundMusicName() const { return mMusicName; }

  /// An id for stopEffect, or 0 when the sound is missing.
  int playEffect(const std::string& name, bool loop = false);
  void stopEffect(int id);
  void stopAllEffects();
  /// Clamped to 0..1.
  void setBackgroundMusicVolume(float volume);
  void setEffectsVolume(float volume);
  float getBackgroundMusicVolume() const { return mMusicVolume; }
  float getEffectsVolume() const { return mEffectsVolume; }
  /// Application to the background and back: everything stops where it is, then goes on.
  void pauseAll();
  void resumeAll();

  /// Effect names played since the last call (for the harness).
  std::vector<std::string> takePlayedEffects();

 private:
  Audio();
  /// Full path, or "" after logging the name (the first time only).
  std::string resolve(const std::string& name);

  std::unique_ptr<AudioDevice> mDevice;
  std::string mMusicName;
  std::string mMusicPath;  // where mMusicName was found, for a device that comes later
  bool mMusicLoop = true;
  bool mMusicPlaying = false, mMusicPaused = false;
  float mMusicVolume = 1, mEffectsVolume = 1;
  std::vector<std::string> mPlayedArr;
  std::set<std::string> mReportedMissing;
};

}  // namespace fz
