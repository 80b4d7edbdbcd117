// Thirty days of daily puzzles played to their end by the expert and the casual player on the
// model: every code they would share verifies against the shipped levels with what they scored,
// fits in 160 characters when 25 moves or fewer were played, and every single-character change
// of it is refused. The win rates over these days are printed for the pool's rating to be seen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "board/solver/Solver.h"
#include "board/codes/DailyPuzzle.h"
#include "daily/DailyVerify.h"

namespace {

// The 64 characters tried at each position of a code. The loop that walks them stops at the
// terminating zero.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

struct Played {
  std::vector<model::Link> links;
  bool won = false;
  int movesLeft = 0;
};

// Plays one game to its end on a copy of the board, so the caller can still pass the opening board
// to writeResult. The same start, strength and seed repeat the same game. If no link is found or a
// move is refused, the game stops there and counts as not won.
Played play(const model::BoardState& start, solver::Strength strength, uint64_t seed) {
  Played p;
  model::BoardState s = start;
  solver::Rng rng(seed);
  bool won = false, out = false;
  while (!won && !out) {
    const model::Link link = solver::chooseMove(s, strength, rng);
    if (link.empty() || !model::applyMove(s, link)) break;
    p.links.push_back(link);
    model::judgeMove(s, won, out);
  }
  p.won = won;
  p.movesLeft = s.goals.moves;
  return p;
}

class DailyPlays : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist")) GTEST_SKIP() << "no level files yet";
  }
};

// Five days a case keep each case to a few seconds.
TEST_P(DailyPlays, CodesVerifyAndEveryChangeIsRefused) {
  int first = 0;
  ASSERT_TRUE(codes::parseDate("2027-01-05", first));
  // Each parameter covers its own block of five days: parameter 2 starts ten days after
  // 2027-01-05.
  first += GetParam() * 5;
  int wins[2] = {0, 0};
  for (int day = first; day < first + 5; ++day) {
    codes::DailyPick pick;
    ASSERT_TRUE(codes::dailyFor(day, pick));
    model::BoardState start;
    uint32_t hash = 0;
    std::string error;
    ASSERT_TRUE(daily::loadDailyBoard(FZ_RES_DIR, pick.level, pick.seed, start, hash, &error)) << error;
    // The hash of the level as loaded must equal the one the pick carries; otherwise the level
    // file and the pool disagree and the rest of the case would mean nothing.
    ASSERT_EQ(hash, pick.hash) << "level " << pick.level;
    for (int who = 0; who < 2; ++who) {
      const solver::Strength strength = who ? solver::Strength::Expert : solver::Strength::Casual;
      // Multiplying by 31 before adding who gives each day and player a separate seed: day 20823
      // gives 645513 for the casual player and 645514 for the expert.
      const Played p = play(start, strength, uint64_t(day) * 31 + uint64_t(who));
      wins[who] += p.won;
      codes::ResultHeader h;
      h.day = day;
      h.levelHash = hash;
      h.seed = pick.seed;
      h.level = pick.level;
      // Only the expert's codes claim practice, so both values of the flag go through writing and
      // verifying.
      h.practice = who == 1;
      h.won = p.won;
      h.stars = codes::starsFor(p.won, p.movesLeft);
      const std::string code = codes::writeResult(h, start, p.links, &error);
      ASSERT_FALSE(code.empty()) << error;
      if (p.links.size() <= 25) {
        EXPECT_LE(code.size(), 160u) << p.links.size() << " moves: " << code;
      }
      // The verifier receives just the code and the resource directory, so the win and move count
      // compared below have to come out of the code itself.
      const daily::Verification v = daily::verifyResultCode(code, FZ_RES_DIR);
      ASSERT_TRUE(v.ok) << codes::formatDate(day) << " " << (who ? "expert" : "casual") << ": " << v.line;
      EXPECT_EQ(v.replay.won, p.won);
      EXPECT_EQ(v.replay.movesUsed, int(p.links.size()));
      EXPECT_NE(v.line.find(codes::formatDate(day)), std::string::npos) << v.line;
      for (size_t at = 0; at < code.size(); ++at) {
        for (const char* c = kAlphabet; *c; ++c) {
          // Putting the same character back would leave a valid code, which must verify. With 63
          // real changes per position, a code of 160 characters costs 10080 verifications for one
          // game.
          if (*c == code[at]) continue;
          std::string changed = code;
          changed[at] = *c;
          ASSERT_FALSE(daily::verifyResultCode(changed, FZ_RES_DIR).ok) << "position " << at << " to " << *c;
        }
      }
    }
  }
  // The win counts are only printed; no expectation depends on them.
  std::printf("days %s to %s: casual won %d of 5, expert %d of 5\n", codes::formatDate(first).c_str(),
              codes::formatDate(first + 4).c_str(), wins[0], wins[1]);
}

// Range excludes its end, so the parameters are 0 to 5: six blocks of five days, 2027-01-05 to
// 2027-02-03.
INSTANTIATE_TEST_SUITE_P(Days, DailyPlays, ::testing::Range(0, 6));

TEST(DailyVerify, RefusesCodesOfOtherBoardsWithAReason) {
  if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist")) GTEST_SKIP() << "no level files yet";
  int day = 0;
  ASSERT_TRUE(codes::parseDate("2027-01-05", day));
  codes::DailyPick pick;
  ASSERT_TRUE(codes::dailyFor(day, pick));
  model::BoardState start;
  uint32_t hash = 0;
  ASSERT_TRUE(daily::loadDailyBoard(FZ_RES_DIR, pick.level, pick.seed, start, hash));
  const Played p = play(start, solver::Strength::Casual, 3);
  codes::ResultHeader h;
  h.day = day;
  h.levelHash = hash;
  h.seed = pick.seed;
  h.level = pick.level;
  h.won = p.won;
  h.stars = codes::starsFor(p.won, p.movesLeft);
  // Writes a code for the altered header with the same board and links, then returns the
  // verifier's line. The header is taken by value, so h stays intact.
  auto verdict = [&](codes::ResultHeader changed) {
    return daily::verifyResultCode(codes::writeResult(changed, start, p.links), FZ_RES_DIR).line;
  };
  // The unaltered header has to verify first; this ties the refusals below to the field that was
  // changed.
  EXPECT_EQ(verdict(h).rfind("verified: ", 0), 0u) << verdict(h);
  codes::ResultHeader other = h;
  other.seed += 1;
  EXPECT_NE(verdict(other).find("is not the daily puzzle of 2027-01-05"), std::string::npos) << verdict(other);
  other = h;
  other.levelHash ^= 1;
  EXPECT_NE(verdict(other).find("another version of level"), std::string::npos) << verdict(other);
  other = h;
  other.day = codes::firstDailyDay() - 1;
  EXPECT_NE(verdict(other).find("no daily puzzle"), std::string::npos) << verdict(other);
  // The same moves claimed for the next day's board.
  other = h;
  // Day, level, seed and hash are all moved together, so the header agrees with the next day's
  // pick. What no longer fits is the game, which was played on the first day's board.
  other.day = day + 1;
  codes::DailyPick next;
  ASSERT_TRUE(codes::dailyFor(day + 1, next));
  other.level = next.level;
  other.seed = next.seed;
  other.levelHash = next.hash;
  EXPECT_EQ(verdict(other).rfind("refused: ", 0), 0u) << verdict(other);
  EXPECT_EQ(daily::verifyResultCode("not a code", FZ_RES_DIR).line.rfind("refused: ", 0), 0u);
}

}  // namespace
