// Every shipped level must be winnable: the expert player wins each of levels 1-120 on at least
// one of three seeds. A level change that makes a level unwinnable fails here, naming the level.
// Ten levels a test so ctest runs the groups side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/solver/Solver.h"
#include "board/source/LevelSource.h"

namespace {

// A narrower, shorter beam than the balance report's (over as many guessed refills), so the
// guard stays cheap; the levels are tuned so that the full expert wins 80 % of seeds, which
// leaves this one room on three seeds.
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

// The board's generator is the future no player at the screen can see. Boards alike in all but
// their generator's state must get the same link from the expert for the same seed of its own:
// one that peeks at the coming refills picks differently on some of them.
TEST(SolverPlayers, ExpertDoesNotReadTheBoardsGenerator) {
  struct Case {
    int level, seed;
  };
  const Case cases[] = {{12, 1}, {20, 3}, {35, 2}, {47, 4}, {63, 1}, {88, 5}, {104, 2}, {119, 6}};
  const uint64_t futures[] = {1, 0x330Eull, 0x123456789ABCull, 0xFFFFFFFFFFFFull};
  const solver::Budget budget{6, 4, 2};
  for (const Case& c : cases) {
    model::BoardState start;
    ASSERT_TRUE(model::loadLevelBoard(FZ_RES_DIR, c.level, c.seed, start)) << "level " << c.level;
    solver::Rng rng(99);
    const model::Link chosen = solver::chooseMove(start, solver::Strength::Expert, rng, budget);
    ASSERT_FALSE(chosen.empty()) << "level " << c.level;
    for (uint64_t future : futures) {
      model::BoardState other = start;
      other.rng.state = future;
      solver::Rng same(99);
      EXPECT_EQ(solver::chooseMove(other, solver::Strength::Expert, same, budget), chosen)
          << "level " << c.level << " seed " << c.seed << ": the expert's link changed with the board's generator "
          << "state " << future;
    }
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
