#include <gtest/gtest.h>

#include <cstdlib>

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
