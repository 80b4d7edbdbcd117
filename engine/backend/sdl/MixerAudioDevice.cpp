/*
 * Plays one music track and up to 16 overlapping effects through SDL_mixer. The constructor
 * decides mOpen, and playback calls do nothing while it is false. An effect goes from its path
 * through the chunk cache to a free channel, and mChannelIdArr ties that channel to the id the
 * caller gets; stopping or querying an id searches this array.
 */
#include "engine/backend/sdl/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace fz {
namespace {
// Maps 0..1 to 0..MIX_MAX_VOLUME (128), rounding to nearest: 0.7 gives 89.6 + 0.5, cut to 90.
// Values above 1 are capped; negatives and NaN fail the comparison and give 0.
int mixerVolume(float v) { return v >= 0 ? int(std::min(v, 1.0f) * MIX_MAX_VOLUME + 0.5f) : 0; }
constexpr int kChannels = 16;
}  // namespace

MixerAudioDevice::MixerAudioDevice(bool quiet) {
  auto fail = [&](const char* what, const char* why) {
    mOpenError = std::string("audio: ") + what + " (" + why + "); sound is off";
    if (!quiet) logDebug("%s", mOpenError.c_str());
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fail("no audio device", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    fail("cannot open the mixer", Mix_GetError());
    // Undone here because mOpen stays false, which makes the destructor return early.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mOpen = true;
  Mix_AllocateChannels(kChannels);
  mChannelIdArr.assign(kChannels, 0);
}

MixerAudioDevice::~MixerAudioDevice() {
  if (!mOpen) return;
  // Playback stops before the music and chunks are freed, and both are freed before the mixer
  // closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (mMusic) Mix_FreeMusic(mMusic);
  for (auto& [path, chunk] : mChunkMap) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::playMusic(const std::string& path, bool loop) {
  if (!mOpen) return;
  stopMusic();
  mMusic = Mix_LoadMUS(path.c_str());
  if (!mMusic) {
    logDebug("audio: cannot load music %s (%s)", path.c_str(), Mix_GetError());
    return;
  }
  // The music count is the number of plays, so 1 plays once; for effects it counts repeats, so
  // there 0 plays once.
  if (Mix_PlayMusic(mMusic, loop ? -1 : 1) != 0) logDebug("audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
}

void MixerAudioDevice::stopMusic() {
  if (!mOpen) return;
  Mix_HaltMusic();
  if (mMusic) {
    Mix_FreeMusic(mMusic);
    mMusic = nullptr;
  }
}

void MixerAudioDevice::pauseMusic() { if (mOpen) Mix_PauseMusic(); }
void MixerAudioDevice::resumeMusic() { if (mOpen) Mix_ResumeMusic(); }
void MixerAudioDevice::setMusicVolume(float volume) { if (mOpen) Mix_VolumeMusic(mixerVolume(volume)); }

Mix_Chunk* MixerAudioDevice::chunkFor(const std::string& path) {
  auto it = mChunkMap.find(path);
  if (it != mChunkMap.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  // A failed load is not cached, so the next request tries the file again.
  if (!chunk) {
    logDebug("audio: cannot load effect %s (%s)", path.c_str(), Mix_GetError());
    return nullptr;
  }
  mChunkMap[path] = chunk;
  return chunk;
}

int MixerAudioDevice::playEffect(const std::string& path, bool loop) {
  if (!mOpen) return 0;
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= int(mChannelIdArr.size())) return 0;  // all channels busy: skip it
  Mix_Volume(channel, mEffectsVolume);
  int id = mNextId++;
  // Overwriting the entry retires the id of the effect that last used this channel.
  mChannelIdArr[size_t(channel)] = id;
  return id;
}

bool MixerAudioDevice::isEffectPlaying(int id) const {
  if (!mOpen || id <= 0) return false;
  for (size_t c = 0; c < mChannelIdArr.size(); ++c) {
    // An effect that ends by itself leaves its id here, so the channel must be asked too.
    if (mChannelIdArr[c] == id) return Mix_Playing(int(c)) != 0;
  }
  return false;
}

void MixerAudioDevice::stopEffect(int id) {
  if (!mOpen || id <= 0) return;
  // The channel may have been reused by a later effect; only halt it while it still plays this id.
  for (size_t c = 0; c < mChannelIdArr.size(); ++c) {
    if (mChannelIdArr[c] == id) {
      Mix_HaltChannel(int(c));
      mChannelIdArr[c] = 0;
    }
  }
}

void MixerAudioDevice::stopAllEffects() {
  if (!mOpen) return;
  Mix_HaltChannel(-1);
  std::fill(mChannelIdArr.begin(), mChannelIdArr.end(), 0);
}

void MixerAudioDevice::setEffectsVolume(float volume) {
  mEffectsVolume = mixerVolume(volume);
  if (mOpen) Mix_Volume(-1, mEffectsVolume);
}

void MixerAudioDevice::pauseAll() {
  if (!mOpen) return;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void MixerAudioDevice::resumeAll() {
  if (!mOpen) return;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

}  // namespace fz
