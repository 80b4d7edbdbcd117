/*
 * Answers the time either as the machine's clock plus an offset or as a frozen value, all in
 * microseconds. The state is global and has no locking.
 */
#include "engine/base/WallClock.h"

#include <chrono>

namespace fz {
namespace {
int64_t gOffsetMicros = 0;
bool gFrozen = false;
int64_t gFrozenMicros = 0;

int64_t realMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t WallClock::nowMicros() { return gFrozen ? gFrozenMicros : realMicros() + gOffsetMicros; }
int64_t WallClock::nowSeconds() {
  int64_t us = nowMicros();
  // Rounds down before the epoch too, where plain division would round towards zero: -1
  // microsecond gives second -1, not 0.
  return us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
}
void WallClock::advance(int64_t seconds) {
  if (gFrozen) gFrozenMicros += seconds * 1000000;
  else gOffsetMicros += seconds * 1000000;
}
void WallClock::freezeAt(int64_t epochSeconds) {
  gFrozen = true;
  gFrozenMicros = epochSeconds * 1000000;
}
void WallClock::unfreeze() {
  if (!gFrozen) return;
  // Chosen so that time continues from the frozen moment without a jump.
  gOffsetMicros = gFrozenMicros - realMicros();
  gFrozen = false;
}
bool WallClock::isFrozen() { return gFrozen; }

}  // namespace fz
