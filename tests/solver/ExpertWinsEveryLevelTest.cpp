// Every shipped level must be winnable: the expert player wins each of levels 1-120 on at least
// one of three seeds. A level change that makes a level unwinnable fails here, naming the level.
// Ten levels a test so ctest runs the groups side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Solver.h"
#include "board/source/LevelSource.h"

namespace {

// A narrower, shorter beam than the balance report's, so the guard stays cheap; the levels are
// tuned so that the full expert wins 80 % of seeds, which leaves this one room on three seeds.
constexpr solver::Budget kGuardBudget{4, 4};

class ExpertWins : public ::testing::TestWithParam<int> {};

TEST_P(ExpertWins, EveryLevelOnOneOfThreeSeeds) {
  const std::string res = FZ_RES_DIR;
  ASSERT_TRUE(std::filesystem::exists(res + "/plist/levels.plist")) << "no compiled levels in " << res;
  const int first = GetParam();
  for (int level = first; level < first + 10; ++level) {
    bool won = false;
    std::string tried;
    for (int seed = 1; seed <= 3 && !won; ++seed) {
      model::BoardState start;
      std::string error;
      ASSERT_TRUE(model::loadLevelBoard(res, level, seed, start, &error)) << "level " << level << ": " << error;
      const solver::PlayResult r = solver::playLevel(start, solver::Strength::Expert, uint64_t(seed), kGuardBudget);
      won = r.won;
      tried += " seed " + std::to_string(seed) + ": goals " + std::to_string(int((1 - r.shortfall) * 100)) + "% done";
    }
    EXPECT_TRUE(won) << "level " << level << " was not won by the expert on any of three seeds:" << tried;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ExpertWins, ::testing::Range(1, 121, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "from" + std::to_string(info.param) + "to" + std::to_string(info.param + 9);
                         });

TEST(SolverPlayers, SameSeedSamePlayAndTheBoardsGeneratorIsUntouched) {
  model::BoardState start;
  ASSERT_TRUE(model::loadLevelBoard(FZ_RES_DIR, 12, 5, start));
  for (solver::Strength st : {solver::Strength::Casual, solver::Strength::Expert}) {
    const solver::PlayResult a = solver::playLevel(start, st, 42), b = solver::playLevel(start, st, 42);
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.movesUsed, b.movesUsed);
    EXPECT_DOUBLE_EQ(a.shortfall, b.shortfall);
    // Choosing looks at copies only: the board it was asked about is as it was.
    model::BoardState probe = start;
    solver::Rng rng(7);
    const model::Link link = solver::chooseMove(probe, st, rng);
    EXPECT_TRUE(model::sameBoard(probe, start));
    EXPECT_TRUE(model::isLegalMove(start, link));
  }
}

TEST(SolverPlayers, NoLinkWithoutMovesOrWithoutAThree) {
  model::BoardState start;
  ASSERT_TRUE(model::loadLevelBoard(FZ_RES_DIR, 1, 1, start));
  start.goals.moves = 0;
  solver::Rng rng(1);
  EXPECT_TRUE(solver::chooseMove(start, solver::Strength::Expert, rng).empty());
  const solver::PlayResult r = solver::playLevel(start, solver::Strength::Casual, 1);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.movesUsed, 0);
}

}  // namespace
