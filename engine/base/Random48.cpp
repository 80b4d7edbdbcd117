#include "engine/base/Random48.h"

namespace fz {
namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ull << 48) - 1;
}  // namespace

// Before any seeding glibc's state is all zero (its first lrand48() is 0); do the same so that an
// unseeded run matches it too. The game seeds at start anyway.
uint64_t Random48::sState = 0;

uint64_t Random48::next() {
  sState = (kMultiplier * sState + kIncrement) & kMask;
  return sState;
}

void Random48::srand48(long seed) {
  sState = ((uint64_t(seed) & 0xFFFFFFFFull) << 16) | 0x330Eull;
}

void Random48::seed48(const unsigned short v[3]) {
  sState = (uint64_t(v[2]) << 32) | (uint64_t(v[1]) << 16) | uint64_t(v[0]);
}

long Random48::lrand48() { return long(next() >> 17); }

long Random48::below(long n) {
  if (n <= 0) return 0;
  return long((int64_t(lrand48()) * n) >> 31);
}

long Random48::mrand48() { return long(int32_t(uint32_t(next() >> 16))); }

// 48 bits fit the 53-bit mantissa, so this is exact, as the C library's result is.
double Random48::drand48() { return double(next()) / double(1ull << 48); }

uint64_t Random48::getState() { return sState; }

}  // namespace fz
