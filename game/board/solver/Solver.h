// Players for the board model: a casual player who looks one move ahead, and an expert who
// searches a few moves ahead with a beam of the best lines. Both are deterministic for a seed (their
// choices come from a generator of their own), and both play only links: no boosters. The expert
// never reads the board's generator: the refills it plans over are guesses of its own. Tools use them to prove that a level can be won, to measure how hard it is, and
// the game uses the casual player to pick a hint.
#pragma once
#include <cstdint>
#include <vector>

#include "board/model/BoardRules.h"

namespace solver {

enum class Strength { Casual, Expert };

/// The players' own generator (xorshift64*), seeded apart from the board's.
struct Rng {
  uint64_t s = 0x9E3779B97F4A7C15ull;
  explicit Rng(uint64_t seed = 1) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    if (s == 0) s = 1;
  }
  uint64_t next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 0x2545F4914F6CDD1Dull;
  }
  /// Uniform in [0, n) (n > 0).
  uint32_t below(uint32_t n) { return uint32_t((next() >> 32) * n >> 32); }
  /// Uniform in [0, 1).
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
};

struct Budget {
  /// The expert's beam search: how many lines it keeps after each step, and how many moves a line
  /// looks ahead (the first included).
  int width = 16;
  int depth = 8;
  /// How many futures of its own (refills it guesses with its generator, never the board's) the
  /// expert plays every first link on; it plays the one that does best on average.
  int samples = 3;
};

/// Counts of work done, for throughput figures.
struct Work {
  uint64_t simulatedMoves = 0;
};

/// Every distinct link the players consider on this board: for each cell a link may start on,
/// the longest link a bounded search finds from it and the first link of three. Empty when no
/// link of three exists.
std::vector<model::Link> candidateLinks(const model::BoardState& s, Work* work = nullptr);

/// How far the goals are from being met, 0 (won) .. 1 (nothing done): the mean over goals of
/// what is still missing as a share of the goal.
double goalShortfall(const model::BoardState& s);

/// The link the player of that strength plays on `s`; empty when no link of three exists.
model::Link chooseMove(const model::BoardState& s, Strength strength, Rng& rng, const Budget& budget = {},
                       Work* work = nullptr);

struct PlayResult {
  bool won = false;
  int movesUsed = 0;
  int movesLeft = 0;
  double shortfall = 1.0;  // goalShortfall at the end
  bool stuck = false;      // ended with moves left and no link to play
};

/// The casual player's designed win rate for a level (0..1): at least 0.9 on levels 1-10, then a
/// slow fall to about half by level 120, one harder level in every ten and an easier rest after it.
double designedWinRate(int level);

/// The share of `runs` won within `moves` moves.
double winRateWithin(const std::vector<PlayResult>& runs, int moves);

/// The moves to give a level, from plays of it with many seeds at both strengths where the move
/// limit (`maxMoves`) did not matter: at least what the expert needs on 90 % of seeds, then the
/// moves whose casual win rate is nearest designedWinRate(level). After the first ten levels a
/// harder tenth level takes the most moves that keep it at or below its designed rate, the rest
/// after it waits for a rate at least as high as the line's (the next level's designed rate), and
/// no moves are taken that leave the casual player more than half of them unused.
int suggestMoves(int level, const std::vector<PlayResult>& casual, const std::vector<PlayResult>& expert,
                 int maxMoves = 150);

/// Plays `start` to its end (won, out of moves, or no link) with the player of that strength.
PlayResult playLevel(const model::BoardState& start, Strength strength, uint64_t seed, const Budget& budget = {},
                     Work* work = nullptr);

}  // namespace solver
