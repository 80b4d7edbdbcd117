#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Random48.h"

using fz::Random48;

// The board's randomness must match the C library's lrand48 family draw for draw.
TEST(Random48Test, MatchesTheCLibraryForEverySeedAndFunction) {
  const long seeds[] = {0, 1, -1, 42, 1700000000123L, 0x7FFFFFFFL, 0x123456789ABCL, -987654321L};
  for (long seed : seeds) {
    SCOPED_TRACE(seed);
    ::srand48(seed);
    Random48::srand48(seed);
    for (int i = 0; i < 2000; ++i) {
      switch (i % 3) {
        case 0: ASSERT_EQ(Random48::lrand48(), ::lrand48()) << i; break;
        case 1: ASSERT_EQ(Random48::mrand48(), ::mrand48()) << i; break;
        default: ASSERT_EQ(Random48::drand48(), ::drand48()) << i; break;
      }
    }
  }
}

TEST(Random48Test, Seed48MatchesTheCLibrary) {
  unsigned short v[3] = {0x1234, 0xABCD, 0xFFFF};
  unsigned short w[3] = {0x1234, 0xABCD, 0xFFFF};
  ::seed48(v);
  Random48::seed48(w);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random48::lrand48(), ::lrand48());
}

TEST(Random48Test, ReseedingRepeatsTheSequenceAndRangesHold) {
  Random48::srand48(7);
  long first[5];
  for (long& v : first) v = Random48::lrand48();
  Random48::srand48(7);
  for (long v : first) EXPECT_EQ(Random48::lrand48(), v);
  for (int i = 0; i < 1000; ++i) {
    long l = Random48::lrand48();
    EXPECT_GE(l, 0);
    EXPECT_LT(l, 1L << 31);
    double d = Random48::drand48();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
}

// below(n) is one lrand48() draw scaled by its high bits: (draw * n) >> 31, nothing drawn for
// n <= 0. The low bits of an LCG repeat with the seed's low bits, so seeds 1 and 9 (equal modulo
// 8) must still give different sequences over a power-of-two range.
TEST(Random48Test, BelowScalesOneDrawByItsHighBits) {
  for (long n : {1L, 2L, 3L, 4L, 7L, 10L, 81L, 1L << 20}) {
    SCOPED_TRACE(n);
    ::srand48(5);
    Random48::srand48(5);
    for (int i = 0; i < 500; ++i) {
      const long want = long((int64_t(::lrand48()) * n) >> 31);
      const long got = Random48::below(n);
      ASSERT_EQ(got, want) << i;
      ASSERT_TRUE(got >= 0 && got < n) << got;
    }
  }
  Random48::srand48(5);
  const uint64_t before = Random48::getState();
  EXPECT_EQ(Random48::below(0), 0);
  EXPECT_EQ(Random48::below(-4), 0);
  EXPECT_EQ(Random48::getState(), before);

  auto sequence = [](long seed, bool high) {
    Random48::srand48(seed);
    std::string s;
    for (int i = 0; i < 40; ++i) s += char('0' + (high ? Random48::below(4) : Random48::lrand48() % 4));
    return s;
  };
  EXPECT_EQ(sequence(1, false), sequence(9, false)) << "the low bits repeat: the reason for below()";
  EXPECT_NE(sequence(1, true), sequence(9, true));
}
