#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver {
namespace {

using model::BoardState;
using model::Link;
using model::Pos;

// A bounded depth-first search from one start cell: the longest link found within `budget` steps
// (ties keep the first) and the first link of three met on the way.
void searchFrom(const BoardState& s, Pos start, int budget, Link& longest, Link& firstThree) {
  Link cur{start};
  int steps = 0;
  auto dfs = [&](auto&& self) -> void {
    if (++steps > budget) return;
    if (cur.size() > longest.size()) longest = cur;
    if (firstThree.empty() && cur.size() == 3) firstThree = cur;
    for (const Pos& next : model::linkCandidates(s, cur)) {
      cur.push_back(next);
      self(self);
      cur.pop_back();
      if (steps > budget) return;
    }
  };
  dfs(dfs);
}

bool sameCells(const Link& a, const Link& b) { return a == b; }

// What the move is worth one step ahead: goal progress first (what it removes of the shortfall),
// a win above everything, then the link's length (long links make specials).
double onePlyValue(const BoardState& before, const BoardState& after, const Link& link) {
  if (after.goals.isWon()) return 1000.0 + after.goals.moves;
  const double gained = goalShortfall(before) - goalShortfall(after);
  return gained * 100.0 + double(link.size()) * 0.5;
}

}  // namespace

std::vector<Link> candidateLinks(const BoardState& s, Work*) {
  std::vector<Link> out;
  if (s.goals.moves <= 0) return out;
  for (const Pos& start : model::linkCandidates(s, {})) {
    Link longest, firstThree;
    searchFrom(s, start, 120, longest, firstThree);
    if (longest.size() >= 3) out.push_back(longest);
    if (firstThree.size() == 3 && !sameCells(firstThree, longest)) out.push_back(firstThree);
  }
  return out;
}

double goalShortfall(const BoardState& s) {
  if (s.goals.count == 0) return 0.0;
  double missing = 0;
  for (int i = 0; i < s.goals.count; ++i) {
    const model::Goal& g = s.goals.goals[size_t(i)];
    if (g.count <= 0) continue;
    missing += double(std::max(0, g.count - g.progress)) / double(g.count);
  }
  return missing / double(s.goals.count);
}

Link chooseMove(const BoardState& s, Strength strength, Rng& rng, const Budget& budget, Work* work) {
  const std::vector<Link> all = candidateLinks(s, work);
  if (all.empty()) return {};

  // One move ahead for every candidate.
  struct Scored {
    size_t index;
    double value;
  };
  std::vector<Scored> scored;
  scored.reserve(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    BoardState copy = s;
    if (!model::applyMove(copy, all[i])) continue;
    if (work) ++work->simulatedMoves;
    double v = onePlyValue(s, copy, all[i]);
    // An ordinary player does not weigh every move exactly: some noise in what looks best.
    if (strength == Strength::Casual) v += rng.unit() * 4.0;
    scored.push_back({i, v});
  }
  if (scored.empty()) return {};
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.value > b.value; });
  if (strength == Strength::Casual || scored.front().value >= 1000.0) return all[scored.front().index];

  // The expert: a beam search over copies of the board. Each step grows every kept board by
  // every candidate link and keeps the `width` best by what they have done of the goals (a won
  // board above all, the more moves left the better); the first link of the best line is played.
  struct Line {
    BoardState board;
    size_t first;
    double value;
  };
  auto lineValue = [](const BoardState& b) {
    if (b.goals.isWon()) return 10.0 + double(b.goals.moves) * 0.01;
    // Specials standing on the board are progress not yet counted: a little weight for each.
    int specials = 0;
    for (int r = 0; r < b.rows; ++r)
      for (int c = 0; c < b.cols; ++c)
        if (b.piece(r, c).effect) ++specials;
    return 1.0 - goalShortfall(b) + 0.004 * double(std::min(specials, 5));
  };
  std::vector<Line> beam;
  const int width = std::max(1, budget.width);
  for (size_t c = 0; c < scored.size() && int(beam.size()) < width; ++c) {
    BoardState b = s;
    model::applyMove(b, all[scored[c].index]);
    if (work) ++work->simulatedMoves;
    beam.push_back({b, scored[c].index, lineValue(b) + rng.unit() * 1e-6});
  }
  Line best = beam.front();
  for (const Line& l : beam)
    if (l.value > best.value) best = l;
  for (int d = 1; d < budget.depth; ++d) {
    std::vector<Line> next;
    for (const Line& l : beam) {
      if (l.board.goals.isWon() || l.board.goals.moves <= 0) continue;
      for (const Link& link : candidateLinks(l.board)) {
        BoardState b = l.board;
        if (!model::applyMove(b, link)) continue;
        if (work) ++work->simulatedMoves;
        next.push_back({b, l.first, lineValue(b) + rng.unit() * 1e-6});
      }
    }
    if (next.empty()) break;
    const size_t keep = std::min(next.size(), size_t(width));
    std::partial_sort(next.begin(), next.begin() + ptrdiff_t(keep), next.end(),
                      [](const Line& a, const Line& b) { return a.value > b.value; });
    next.resize(keep);
    beam = std::move(next);
    for (const Line& l : beam)
      if (l.value > best.value) best = l;
  }
  return all[best.first];
}

double designedWinRate(int level) {
  if (level <= 10) return 0.95;
  // A slow fall from 0.90 after the first ten to 0.48 at level 120 ...
  const double base = 0.90 - double(level - 11) / 109.0 * 0.42;
  // ... with one harder level in every ten and an easier one after it.
  if (level % 10 == 0) return base * 0.45;
  if (level % 10 == 1) return std::min(0.95, base + 0.08);
  return base;
}

double winRateWithin(const std::vector<PlayResult>& runs, int moves) {
  int won = 0;
  for (const PlayResult& r : runs) won += r.won && r.movesUsed <= moves;
  return runs.empty() ? 0 : double(won) / double(runs.size());
}

namespace {

// The median of the moves left to the runs won within `moves` moves (0 when none is).
double medianLeftWithin(const std::vector<PlayResult>& runs, int moves) {
  std::vector<int> left;
  for (const PlayResult& r : runs)
    if (r.won && r.movesUsed <= moves) left.push_back(moves - r.movesUsed);
  if (left.empty()) return 0;
  std::sort(left.begin(), left.end());
  const size_t n = left.size();
  return n % 2 ? double(left[n / 2]) : (left[n / 2 - 1] + left[n / 2]) / 2.0;
}

// The fewest moves within which the share `rate` of the runs is won (runs never won need more
// than any limit).
int movesForShare(const std::vector<PlayResult>& runs, double rate, int maxMoves) {
  std::vector<int> needed;
  for (const PlayResult& r : runs) needed.push_back(r.won ? r.movesUsed : maxMoves + 1);
  if (needed.empty()) return 1;
  std::sort(needed.begin(), needed.end());
  const size_t k = size_t(std::max(1.0, std::ceil(rate * double(needed.size())))) - 1;
  return needed[std::min(k, needed.size() - 1)];
}

}  // namespace

int suggestMoves(int level, const std::vector<PlayResult>& casual, const std::vector<PlayResult>& expert, int maxMoves) {
  const double designed = designedWinRate(level);
  // Many seeds often need the same number of moves, so the designed share's quantile can
  // overshoot the designed rate by a lot; the nearest rate from the expert's need upwards does not.
  const int from = std::clamp(movesForShare(expert, 0.9, maxMoves), 1, maxMoves);
  const bool harder = level > 10 && level % 10 == 0, rest = level > 10 && level % 10 == 1;
  int suggested = from;
  double bestGap = 2;
  for (int m = from; m <= maxMoves; ++m) {
    if (level > 10 && m > from && medianLeftWithin(casual, m) > m / 2.0) break;
    const double rate = winRateWithin(casual, m), gap = std::abs(rate - designed);
    if (harder) {
      // A harder level should rather come out harder than easier.
      if (rate > designed + 1e-9) break;
      suggested = m;
      continue;
    }
    if (rest && rate < designedWinRate(level + 1) - 1e-9) {
      suggested = m;  // not yet as easy as the line it rests above
      continue;
    }
    if (gap <= bestGap + 1e-9) {  // a tie goes to more moves
      bestGap = gap;
      suggested = m;
    }
    if (rate > designed) break;
  }
  return suggested;
}

PlayResult playLevel(const BoardState& start, Strength strength, uint64_t seed, const Budget& budget, Work* work) {
  BoardState s = start;
  Rng rng(seed);
  PlayResult r;
  const int startMoves = s.goals.moves;
  while (!s.goals.isWon() && s.goals.moves > 0) {
    const Link link = chooseMove(s, strength, rng, budget, work);
    if (link.empty() || !model::applyMove(s, link)) {
      r.stuck = true;
      break;
    }
    if (work) ++work->simulatedMoves;
  }
  r.won = s.goals.isWon();
  r.movesLeft = s.goals.moves;
  r.movesUsed = startMoves - s.goals.moves;
  r.shortfall = goalShortfall(s);
  return r;
}

}  // namespace solver
