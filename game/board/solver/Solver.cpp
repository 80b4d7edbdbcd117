#include "board/solver/Solver.h"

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

static Link chooseExpertMove(const BoardState& s, const std::vector<Link>& all, Rng& rng, const Budget& budget, Work* work);

Link chooseMove(const BoardState& s, Strength strength, Rng& rng, const Budget& budget, Work* work) {
  const std::vector<Link> all = candidateLinks(s, work);
  if (all.empty()) return {};
  if (strength == Strength::Expert) return chooseExpertMove(s, all, rng, budget, work);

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
    // An ordinary player does not weigh every move exactly: some noise in what looks best.
    const double v = onePlyValue(s, copy, all[i]) + rng.unit() * 4.0;
    scored.push_back({i, v});
  }
  if (scored.empty()) return {};
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.value > b.value; });
  return all[scored.front().index];
}

static Link chooseExpertMove(const BoardState& s, const std::vector<Link>& all, Rng& rng, const Budget& budget, Work* work) {
  // The expert cannot know the pieces a refill will bring: the board's generator is the game's
  // future. It plays every candidate first link on a few futures of its own instead (copies whose
  // generator it reseeds from its own), the same futures for every candidate so they compare
  // fairly, and plays the first link whose lines do best on average. Each future gets a beam
  // search: every step grows every kept board by every candidate link and keeps the `width`
  // best by what they have done of the goals (a won board above all, the more moves left the
  // better); a first link is worth the best line that starts with it.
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
  const int width = std::max(1, budget.width), samples = std::max(1, budget.samples);
  constexpr double kUnplayable = -1e9;
  std::vector<double> total(all.size(), 0.0);
  for (int k = 0; k < samples; ++k) {
    BoardState future = s;
    future.rng.state = rng.next() & ((1ull << 48) - 1);
    // Every candidate one move ahead in this future: its worth so far, and which start the beam.
    std::vector<double> bestOf(all.size(), kUnplayable);
    struct Scored {
      size_t index;
      double order;
    };
    std::vector<Scored> order;
    std::vector<Line> firsts;
    firsts.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      BoardState b = future;
      if (!model::applyMove(b, all[i])) continue;
      if (work) ++work->simulatedMoves;
      bestOf[i] = lineValue(b);
      order.push_back({firsts.size(), onePlyValue(future, b, all[i])});
      firsts.push_back({std::move(b), i, bestOf[i]});
    }
    std::stable_sort(order.begin(), order.end(), [](const Scored& a, const Scored& b) { return a.order > b.order; });
    std::vector<Line> beam;
    for (size_t c = 0; c < order.size() && int(beam.size()) < width; ++c) beam.push_back(firsts[order[c].index]);
    firsts.clear();
    for (int d = 1; d < budget.depth; ++d) {
      std::vector<Line> next;
      for (const Line& l : beam) {
        if (l.board.goals.isWon() || l.board.goals.moves <= 0) continue;
        for (const Link& link : candidateLinks(l.board)) {
          BoardState b = l.board;
          if (!model::applyMove(b, link)) continue;
          if (work) ++work->simulatedMoves;
          const double v = lineValue(b) + rng.unit() * 1e-6;
          bestOf[l.first] = std::max(bestOf[l.first], v);
          next.push_back({std::move(b), l.first, v});
        }
      }
      if (next.empty()) break;
      const size_t keep = std::min(next.size(), size_t(width));
      std::partial_sort(next.begin(), next.begin() + ptrdiff_t(keep), next.end(),
                        [](const Line& a, const Line& b) { return a.value > b.value; });
      next.resize(keep);
      beam = std::move(next);
    }
    for (size_t i = 0; i < all.size(); ++i) total[i] += bestOf[i];
  }
  size_t best = 0;
  for (size_t i = 1; i < all.size(); ++i)
    if (total[i] > total[best]) best = i;
  return total[best] <= kUnplayable ? Link{} : all[best];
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
