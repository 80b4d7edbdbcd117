// The wall clock the game's calendar and lives timer read. Tests and scripts move it forward
// (or back) without touching the machine's clock; it never changes by itself while frozen.
#pragma once
#include <cstdint>

namespace fz {

class WallClock {
 public:
  /// Seconds since the Unix epoch, as the game sees them (real time plus the offset, or frozen).
  static int64_t nowSeconds();
  /// Microseconds since the epoch (same offset); the seed of the random generator uses it.
  static int64_t nowMicros();
  /// Moves the clock by the given seconds (negative moves it back).
  static void advance(int64_t seconds);
  /// Freezes the clock at the given epoch seconds (headless runs start frozen for determinism).
  static void freezeAt(int64_t epochSeconds);
  /// Follows the machine's clock again (keeps the current offset).
  static void unfreeze();
  static bool isFrozen();
};

}  // namespace fz
