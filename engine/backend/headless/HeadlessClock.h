// The virtual clock of headless runs: fixed frames of 1/60 s, a wall clock frozen at a fixed epoch,
// one seeded generator, and texture loads and HTTP answers completed inside the call that asked for
// them (delivered on the next frame). Two runs of one script then see the same world, frame by frame.
#pragma once
#include <cstdint>

namespace fz {

class HeadlessClock {
 public:
  /// 2026-01-01 00:00:00 UTC: where the frozen wall clock starts.
  static constexpr int64_t kEpochSeconds = 1767225600;
  static constexpr float kFrameSeconds = 1.0f / 60;

  /// Puts the engine in deterministic mode (wall clock, generator, synchronous loads and HTTP).
  static void enterDeterministicMode(long seed);
  /// Frames that make up the given seconds: round(seconds * 60); 0 for negative or not a number.
  static uint64_t framesFor(double seconds);

  /// One frame of virtual time through the director.
  void step();
  /// One frame of the given length (a replay of a window's uneven frames).
  void stepFor(float seconds);
  uint64_t getFrames() const { return mFrames; }
  double getSeconds() const { return double(mFrames) / 60.0; }

 private:
  uint64_t mFrames = 0;
};

}  // namespace fz
