/*
 * Sets the engine-wide switches that make a run repeatable, then drives the director one tick per
 * frame and counts the frames.
 */
#include "engine/backend/headless/HeadlessClock.h"

#include <cmath>

#include "engine/base/Random48.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "engine/io/TextureCache.h"
#include "engine/net/HttpClient.h"

namespace fz {

void HeadlessClock::enterDeterministicMode(long seed) {
  WallClock::freezeAt(kEpochSeconds);
  Random48::srand48(seed);
  TextureCache::getInstance()->setSynchronousLoads(true);
  HttpClient::getInstance()->setSynchronous(true);
  setUntrustedDecodesSynchronous(true);
}

uint64_t HeadlessClock::framesFor(double seconds) {
  // The negated comparison also catches NaN, which compares false with everything.
  if (!(seconds > 0)) return 0;
  if (seconds > 1e9) seconds = 1e9;  // keeps the conversion defined; callers cap far lower
  return uint64_t(std::llround(seconds * 60.0));
}

void HeadlessClock::step() {
  Director::getInstance()->tick(kFrameSeconds);
  ++mFrames;
}

void HeadlessClock::stepFor(float seconds) {
  Director::getInstance()->tick(seconds);
  // Counts one frame whatever its length, so getSeconds() still adds 1/60 for it.
  ++mFrames;
}

}  // namespace fz
