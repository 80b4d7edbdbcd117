// Sound in the browser through Web Audio: the MP3s decode in the browser (decodeAudioData), one
// looping music track and any number of effects, each with its own gain. Browsers keep sound
// locked until the player first touches the page; the page script unlocks the context on the
// first gesture and a track asked for before that starts then. The sound itself lives in the
// page script (fizzlemoor.js, Module.fzAudio); this class only forwards the engine's calls.
#pragma once
#include "engine/audio/AudioDevice.h"

namespace fz {

class WebAudioDevice : public AudioDevice {
 public:
  void playMusic(const std::string& path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  int playEffect(const std::string& path, bool loop) override;
  void stopEffect(int id) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  void pauseAll() override;
  void resumeAll() override;

 private:
  int mNextId = 1;
};

}  // namespace fz
