// The process's one random generator: the 48-bit linear congruential generator of the C library's
// lrand48 family (same constants, same outputs), written out so that a seeded run gives the same
// board on every platform, including ones whose C library lacks the family.
#pragma once
#include <cstdint>

namespace fz {

class Random48 {
 public:
  /// State = (low 32 bits of seed) << 16 | 0x330E.
  static void srand48(long seed);
  /// Next value in [0, 2^31).
  static long lrand48();
  /// Next value in [0, n), from the high bits of one lrand48() draw: (lrand48() * n) >> 31.
  /// A plain `lrand48() % n` with n a power of two reads only the low bits, which repeat with the
  /// seed's lowest bits, so eight seeds would share one board. 0 when n <= 0 (nothing drawn).
  static long below(long n);
  /// Next value in [-2^31, 2^31).
  static long mrand48();
  /// Next value in [0, 1).
  static double drand48();
  /// State = v[2] << 32 | v[1] << 16 | v[0].
  static void seed48(const unsigned short v[3]);
  /// The 48-bit state (for save files and determinism checks).
  static uint64_t getState();

 private:
  static uint64_t next();
  static uint64_t sState;
};

}  // namespace fz
