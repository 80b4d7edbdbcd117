/*
 * Turns each request made to the null device into one line of text in a list that getCalls hands
 * out; nothing is played.
 */
#include "engine/audio/AudioDevice.h"

#include <cstdio>

namespace fz {
namespace {
constexpr size_t kMaxRecorded = 10000;  // a long headless run must not grow without bound

std::string volumeText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", double(v));
  return buf;
}
}  // namespace

void NullAudioDevice::record(std::string line) {
  // Dropping the older half in one go keeps this costly erase rare: at 10000 lines the first 5000
  // go, and the new line becomes the 5001st.
  if (mCallArr.size() >= kMaxRecorded) mCallArr.erase(mCallArr.begin(), mCallArr.begin() + kMaxRecorded / 2);
  mCallArr.push_back(std::move(line));
}

void NullAudioDevice::playMusic(const std::string& path, bool loop) {
  record("playMusic " + path + (loop ? " loop" : ""));
}

void NullAudioDevice::setMusicVolume(float volume) { record("setMusicVolume " + volumeText(volume)); }
void NullAudioDevice::setEffectsVolume(float volume) { record("setEffectsVolume " + volumeText(volume)); }

int NullAudioDevice::playEffect(const std::string& path, bool loop) {
  record("playEffect " + path + (loop ? " loop" : ""));
  // Ids count up from 1, since 0 would mean that nothing plays.
  return mNextId++;
}

}  // namespace fz
