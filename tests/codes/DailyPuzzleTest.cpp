// The daily puzzle's choice: dates, the deal from the pool (fixed for a day, every pooled level
// once a round), the pool still matching the shipped level files, and the text picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "board/codes/DailyPuzzle.h"
#include "board/source/LevelSource.h"

namespace {

TEST(DailyDates, ReadAndWrittenBothWays) {
  int day = 0;
  ASSERT_TRUE(codes::parseDate("1970-01-01", day));
  EXPECT_EQ(day, 0);
  ASSERT_TRUE(codes::parseDate("2027-01-05", day));
  // Days count from 1970-01-01 as 0: 57 years of 365 days are 20805, 14 leap days make 20819, and
  // 2027-01-05 lies four days after New Year.
  EXPECT_EQ(day, 20823);
  EXPECT_EQ(codes::formatDate(day), "2027-01-05");
  ASSERT_TRUE(codes::parseDate("2028-02-29", day));
  EXPECT_EQ(codes::formatDate(day + 1), "2028-03-01");
  // Some of these have the right length and fail only on content: slashes as separators, a letter
  // in the day, or 2100-02-29, as 2100 is a century year not divisible by 400 and so no leap year.
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-01-32", "2027-1-05", "27-01-05x", "2027/01/05",
                          "", "2027-01-0a", "2100-02-29"})
    EXPECT_FALSE(codes::parseDate(bad, day)) << bad;
  EXPECT_EQ(codes::dayOfTime(0), 0);
  EXPECT_EQ(codes::dayOfTime(86399), 0);
  EXPECT_EQ(codes::dayOfTime(86400), 1);
  // One second before the epoch belongs to 1969-12-31, so the division must round down; plain
  // integer division would give 0.
  EXPECT_EQ(codes::dayOfTime(-1), -1);
  for (int d = codes::firstDailyDay(); d < codes::firstDailyDay() + 3000; d += 7) {
    ASSERT_TRUE(codes::parseDate(codes::formatDate(d), day));
    EXPECT_EQ(day, d);
  }
}

TEST(DailyDeal, EachRoundDealsEveryPooledLevelOnce) {
  const std::vector<codes::PoolLevel>& pool = codes::dailyPool();
  ASSERT_GE(pool.size(), 10u) << "the daily pool is nearly empty: run dailypool";
  for (int round = 0; round < 3; ++round) {
    std::set<int> levels;
    std::set<uint32_t> seeds;
    for (size_t i = 0; i < pool.size(); ++i) {
      codes::DailyPick pick;
      // Rounds follow each other without a gap: with a pool of 40, round 1 and i = 3 is the first
      // daily day plus 43.
      const int day = codes::firstDailyDay() + round * int(pool.size()) + int(i);
      ASSERT_TRUE(codes::dailyFor(day, pick));
      EXPECT_EQ(pick.day, day);
      EXPECT_GE(pick.seed, 1u);
      // Seeds stay within 1 to 2147483647, so they are never zero and also fit a signed 32-bit
      // integer.
      EXPECT_LT(pick.seed, 0x80000000u);
      levels.insert(pick.level);
      seeds.insert(pick.seed);
      // Asking again for the same day must give the same pick, so the deal may not depend on
      // earlier calls.
      codes::DailyPick again;
      ASSERT_TRUE(codes::dailyFor(day, again));
      EXPECT_EQ(again.level, pick.level);
      EXPECT_EQ(again.seed, pick.seed);
    }
    // A round has as many days as the pool has entries, so the set reaches the pool's size only if
    // no level came up twice.
    EXPECT_EQ(levels.size(), pool.size());
    EXPECT_EQ(seeds.size(), pool.size());
  }
  codes::DailyPick pick;
  EXPECT_FALSE(codes::dailyFor(codes::firstDailyDay() - 1, pick));
  EXPECT_FALSE(codes::dailyFor(codes::lastDailyDay() + 1, pick));
  EXPECT_TRUE(codes::dailyFor(codes::lastDailyDay(), pick));
}

TEST(DailyDeal, PoolMatchesTheShippedLevels) {
  const std::string res = FZ_RES_DIR;
  if (!std::filesystem::exists(res + "/plist/levels.plist")) GTEST_SKIP() << "no level files in " << res << " yet";
  for (const codes::PoolLevel& p : codes::dailyPool()) {
    model::BoardSource source;
    std::string error;
    ASSERT_TRUE(model::readMapSource(res + "/map/level" + std::to_string(p.level) + ".tmx", source, &error)) << error;
    // The record is read into the same source as the map, so the hash is taken only after both
    // reads.
    ASSERT_TRUE(model::readLevelRecord(res + "/plist/levels.plist", p.level, source, &error)) << error;
    EXPECT_EQ(codes::levelHash(source), p.hash)
        << "level " << p.level << " changed since the daily pool was rated: run dailypool (content/daily/pool.txt)";
  }
}

TEST(DailyDeal, LevelHashSeesEveryPartOfTheSource) {
  model::BoardSource a;
  a.rows = 5;
  a.cols = 6;
  a.things.push_back({1, 2, 18, 0});
  a.shown.push_back({18, 10});
  a.goals.push_back({18, 20, 0});
  a.moves = 20;
  const uint32_t h = codes::levelHash(a);
  // Seven copies, each differing from a in a single value or one added object. A hash that
  // overlooked one of them would let such a level edit pass the pool check above.
  std::vector<model::BoardSource> changed(7, a);
  changed[0].rows = 6;
  changed[1].things[0].col = 3;
  changed[2].things[0].num = 1;
  changed[3].shown[0].weight = 11;
  changed[4].goals[0].count = 21;
  changed[5].moves = 19;
  changed[6].things.push_back({0, 0, 3, 0});
  for (size_t i = 0; i < changed.size(); ++i) EXPECT_NE(codes::levelHash(changed[i]), h) << i;
}

TEST(DailyPicture, SaysTheDayStarsMovesAndTry) {
  int day = 0;
  ASSERT_TRUE(codes::parseDate("2027-01-05", day));
  // Two stars of three show as two filled and one empty; 18 is the moves used, 25 the moves
  // allowed, and the final false means first try.
  const std::string won = codes::resultPicture(day, 57, true, 2, 18, 25, false);
  EXPECT_NE(won.find("2027-01-05"), std::string::npos);
  EXPECT_NE(won.find("level 57"), std::string::npos);
  EXPECT_NE(won.find("\u2605\u2605\u2606"), std::string::npos);
  EXPECT_NE(won.find("won in 18/25 moves, first try"), std::string::npos);
  const std::string lost = codes::resultPicture(day, 57, false, 0, 25, 25, true);
  EXPECT_NE(lost.find("lost after 25/25 moves, practice"), std::string::npos);
  EXPECT_NE(lost.find("\u2606\u2606\u2606"), std::string::npos);
}

}  // namespace
