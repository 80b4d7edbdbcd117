// What a sound backend must offer the engine: one music track and any number of effects, addressed
// by file paths already resolved through FileUtils. The SDL_mixer device plays them; the recording
// null device (the default, and headless) only writes down what it was asked.
#pragma once
#include <string>
#include <vector>

namespace fz {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void playMusic(const std::string& path, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  /// 0 silent to 1 full.
  virtual void setMusicVolume(float volume) = 0;
  /// An id for stopEffect (> 0), or 0 when nothing plays.
  virtual int playEffect(const std::string& path, bool loop) = 0;
  virtual void stopEffect(int id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
};

/// Plays nothing and records every call as one line ("playMusic PATH loop", "stopEffect 3", ...).
class NullAudioDevice : public AudioDevice {
 public:
  void playMusic(const std::string& path, bool loop) override;
  void stopMusic() override { record("stopMusic"); }
  void pauseMusic() override { record("pauseMusic"); }
  void resumeMusic() override { record("resumeMusic"); }
  void setMusicVolume(float volume) override;
  int playEffect(const std::string& path, bool loop) override;
  void stopEffect(int id) override { record("stopEffect " + std::to_string(id)); }
  void stopAllEffects() override { record("stopAllEffects"); }
  void setEffectsVolume(float volume) override;
  void pauseAll() override { record("pauseAll"); }
  void resumeAll() override { record("resumeAll"); }

  const std::vector<std::string>& getCalls() const { return mCallArr; }
  void clearCalls() { mCallArr.clear(); }

 private:
  void record(std::string line);
  std::vector<std::string> mCallArr;
  int mNextId = 1;
};

}  // namespace fz
