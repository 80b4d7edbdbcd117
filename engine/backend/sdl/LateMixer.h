// Opening SDL_mixer takes a tenth of a second or more (it asks each sound server in turn, even on a
// machine without a sound card), and nothing on the first frame needs it. The window opens the
// mixer on a thread of its own once the first frame is out and hands the device to Audio on the
// main thread when it is ready; Audio plays on it the music the first scene already asked for.
#pragma once
#include <atomic>
#include <memory>
#include <thread>

namespace fz {

class MixerAudioDevice;

class LateMixer {
 public:
  LateMixer();
  /// Waits for the thread; a device not handed over yet is closed.
  ~LateMixer();
  LateMixer(const LateMixer&) = delete;
  LateMixer& operator=(const LateMixer&) = delete;

  /// Main thread, after each frame: the first call starts opening the mixer; the call that finds
  /// it done hands a device that opened to Audio (or logs why it did not) and answers true, once.
  bool afterFrame();
  /// Waits for the thread and closes a device not handed over (the program's end, before SDL's
  /// subsystems go).
  void finish();
  /// Whether the mixer has been handed over or given up on.
  bool isSettled() const { return mSettled; }

 private:
  std::thread mThread;
  std::atomic<bool> mMade{false};
  std::unique_ptr<MixerAudioDevice> mDevice;  // written by the thread before mMade
  bool mStarted = false;
  bool mSettled = false;
};

}  // namespace fz
