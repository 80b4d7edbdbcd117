/*
 * Opens the mixer on a worker thread and passes the finished device back without making a frame
 * wait for the opening. The thread's write to mDevice is published through mMade; mStarted and
 * mSettled are plain because the thread touches neither.
 */
#include "engine/backend/sdl/LateMixer.h"

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/MixerAudioDevice.h"
#include "engine/base/Log.h"

namespace fz {

LateMixer::LateMixer() = default;

LateMixer::~LateMixer() { finish(); }

void LateMixer::finish() {
  // The thread writes mDevice, so it must end before the reset.
  if (mThread.joinable()) mThread.join();
  mDevice.reset();
  mSettled = true;
}

bool LateMixer::afterFrame() {
  if (mSettled) return false;
  if (!mStarted) {
    mStarted = true;
    mThread = std::thread([this] {
      // Quiet: the log belongs to the main thread, which reports a failure when it takes over.
      mDevice = std::make_unique<MixerAudioDevice>(true);
      mMade.store(true, std::memory_order_release);
    });
    return false;
  }
  if (!mMade.load(std::memory_order_acquire)) return false;
  mThread.join();
  mSettled = true;
  if (mDevice->isOpen()) {
    Audio::getInstance()->setDevice(std::move(mDevice));
  } else {
    logDebug("%s", mDevice->getOpenError().c_str());
    mDevice.reset();
  }
  return true;
}

}  // namespace fz
