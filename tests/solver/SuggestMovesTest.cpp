// The tuner's choice of moves from plays without a limit that matters. Each case gives how many
// moves each seed needed (0: never won) for both players and the moves the level should get.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/solver/Solver.h"

namespace {

// Seeds as (moves needed, how many seeds); 0 moves means the seed was never won.
std::vector<solver::PlayResult> seeds(std::initializer_list<std::pair<int, int>> groups, int maxMoves) {
  std::vector<solver::PlayResult> out;
  for (const auto& [needed, count] : groups)
    for (int i = 0; i < count; ++i) {
      solver::PlayResult r;
      r.won = needed > 0;
      r.movesUsed = needed > 0 ? needed : maxMoves;
      r.movesLeft = maxMoves - r.movesUsed;
      out.push_back(r);
    }
  return out;
}

struct Case {
  const char* what;
  int level;
  std::initializer_list<std::pair<int, int>> casual, expert;
  int maxMoves;
  int moves;
};

TEST(SuggestMoves, FollowsTheCurveAboveTheExpertsNeed) {
  const Case cases[] = {
      // Level 100 is designed at about 25 %: the 25 % quantile of the casual needs is 12, where
      // 45 % of seeds win; 11 keeps it at 10 %.
      {"a harder level stays at or below its rate", 100, {{10, 2}, {12, 7}, {14, 11}}, {{8, 20}}, 150, 11},
      {"the expert's need is a floor", 100, {{10, 2}, {12, 7}, {14, 11}}, {{13, 20}}, 150, 13},
      // Level 101 is designed at 63 % and the line under it at 55 %: 13 moves (50 %) would be
      // nearer the designed rate but harder than the line.
      {"a rest is at least as easy as the line", 101, {{13, 10}, {14, 10}}, {{9, 20}}, 150, 14},
      {"an ordinary level takes the nearest rate", 55, {{10, 5}, {12, 10}, {16, 5}}, {{8, 20}}, 150, 12},
      // Twelve seeds won in 3 moves, the rest never: more moves bring nothing, and from 7 on the
      // winners would leave more than half of them.
      {"no more than half the moves unused", 55, {{3, 12}, {0, 8}}, {{3, 20}}, 150, 6},
      {"the first ten levels may be generous", 5, {{3, 12}, {0, 8}}, {{3, 20}}, 30, 30},
  };
  for (const Case& c : cases) {
    const auto casual = seeds(c.casual, c.maxMoves), expert = seeds(c.expert, c.maxMoves);
    EXPECT_EQ(solver::suggestMoves(c.level, casual, expert, c.maxMoves), c.moves) << c.what;
  }
}

TEST(SuggestMoves, WinRateWithinCountsOnlyWinsInTime) {
  const auto runs = seeds({{4, 1}, {6, 2}, {0, 1}}, 20);
  EXPECT_DOUBLE_EQ(solver::winRateWithin(runs, 3), 0.0);
  EXPECT_DOUBLE_EQ(solver::winRateWithin(runs, 4), 0.25);
  EXPECT_DOUBLE_EQ(solver::winRateWithin(runs, 20), 0.75);
  EXPECT_DOUBLE_EQ(solver::winRateWithin({}, 5), 0.0);
}

}  // namespace
