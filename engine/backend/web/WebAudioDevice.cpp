/*
 * Turns each audio call into one script call made of a command name, a path and two numbers whose
 * meaning depends on the command. Nothing comes back from the script, so effect ids are counted
 * here.
 */
#include "engine/backend/web/WebAudioDevice.h"

#include <emscripten.h>

namespace fz {
namespace {
// Without a Module.fzAudio object the call does nothing, and a null path arrives as an empty
// string.
EM_JS(void, fz_audio_call, (const char* what, const char* path, int a, float b), {
  var audio = Module['fzAudio'];
  if (audio) audio.call(UTF8ToString(what), path ? UTF8ToString(path) : '', a, b);
});
}  // namespace

void WebAudioDevice::playMusic(const std::string& path, bool loop) { fz_audio_call("playMusic", path.c_str(), loop, 0); }
void WebAudioDevice::stopMusic() { fz_audio_call("stopMusic", nullptr, 0, 0); }
void WebAudioDevice::pauseMusic() { fz_audio_call("pauseMusic", nullptr, 0, 0); }
void WebAudioDevice::resumeMusic() { fz_audio_call("resumeMusic", nullptr, 0, 0); }
void WebAudioDevice::setMusicVolume(float volume) { fz_audio_call("musicVolume", nullptr, 0, volume); }
int WebAudioDevice::playEffect(const std::string& path, bool loop) {
  int id = mNextId++;
  // Id and loop flag share one integer: id 3 is sent as 7 when looping and 6 when not.
  // stopEffect() sends the plain id.
  fz_audio_call("playEffect", path.c_str(), id * 2 + (loop ? 1 : 0), 0);
  return id;
}
void WebAudioDevice::stopEffect(int id) { fz_audio_call("stopEffect", nullptr, id, 0); }
void WebAudioDevice::stopAllEffects() { fz_audio_call("stopAllEffects", nullptr, 0, 0); }
void WebAudioDevice::setEffectsVolume(float volume) { fz_audio_call("effectsVolume", nullptr, 0, volume); }
void WebAudioDevice::pauseAll() { fz_audio_call("pauseAll", nullptr, 0, 0); }
void WebAudioDevice::resumeAll() { fz_audio_call("resumeAll", nullptr, 0, 0); }

}  // namespace fz
