// The desktop sound device: SDL_mixer plays the music track (MP3 and the formats the mixer knows)
// and effects on its channels. When no audio device can be opened it stays silent and says so once.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace fz {

class MixerAudioDevice : public AudioDevice {
 public:
  /// Opens the mixer (44.1 kHz stereo); check isOpen(). Quiet: why it did not open is kept for
  /// getOpenError() instead of logged (a thread other than the main one opens it).
  explicit MixerAudioDevice(bool quiet = false);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  bool isOpen() const { return mOpen; }
  /// The line logged (or, quiet, not logged) when the mixer did not open; "" when it did.
  const std::string& getOpenError() const { return mOpenError; }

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

  /// Whether the effect with this id is still sounding.
  bool isEffectPlaying(int id) const;

 private:
  Mix_Chunk* chunkFor(const std::string& path);

  bool mOpen = false;
  std::string mOpenError;
  Mix_Music* mMusic = nullptr;
  std::map<std::string, Mix_Chunk*> mChunkMap;  // decoded effects, kept for the life of the device
  std::vector<int> mChannelIdArr;               // effect id playing on each channel (0 none)
  int mNextId = 1;
  int mEffectsVolume = 128;
};

}  // namespace fz
