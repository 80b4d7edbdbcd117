#include "Solver.h"

#include <algorithm>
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

// The end of a playout: a win is worth more the more moves it leaves; otherwise what is left of
// the goals.
double playoutValue(const BoardState& s) {
  if (s.goals.isWon()) return 2.0 + double(s.goals.moves) * 0.01;
  return 1.0 - goalShortfall(s);
}

// A random walk from a random start, grown while it can: the cheap moves a playout tries.
Link randomWalk(const BoardState& s, const std::vector<Pos>& starts, Rng& rng) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    Link link{starts[rng.below(uint32_t(starts.size()))]};
    const int want = 3 + int(rng.below(6));
    while (int(link.size()) < want) {
      const std::vector<Pos> next = model::linkCandidates(s, link);
      if (next.empty()) break;
      link.push_back(next[rng.below(uint32_t(next.size()))]);
    }
    if (link.size() >= 3) return link;
  }
  return {};
}

// The playout policy: the best of a few random links by one move ahead; when random walks find
// nothing, the full candidate search decides whether any link is left.
Link playoutMove(const BoardState& s, Rng& rng, Work* work) {
  const std::vector<Pos> starts = model::linkCandidates(s, {});
  Link best;
  double bestValue = -std::numeric_limits<double>::infinity();
  if (!starts.empty()) {
    for (int i = 0; i < 3; ++i) {
      const Link link = randomWalk(s, starts, rng);
      if (link.empty()) continue;
      BoardState copy = s;
      if (!model::applyMove(copy, link)) continue;
      if (work) ++work->simulatedMoves;
      const double v = onePlyValue(s, copy, link) + rng.unit();
      if (v > bestValue) {
        bestValue = v;
        best = link;
      }
    }
  }
  if (best.empty()) {
    const std::vector<Link> all = candidateLinks(s);
    if (!all.empty()) best = all[rng.below(uint32_t(all.size()))];
  }
  return best;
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

  // The expert: playouts from its best few candidates, the mean result decides.
  const int k = std::min<int>(budget.candidates, int(scored.size()));
  size_t bestIndex = scored.front().index;
  double bestMean = -std::numeric_limits<double>::infinity();
  for (int c = 0; c < k; ++c) {
    const Link& first = all[scored[size_t(c)].index];
    double total = 0;
    for (int p = 0; p < budget.playouts; ++p) {
      BoardState play = s;
      model::applyMove(play, first);
      if (work) ++work->simulatedMoves;
      for (int d = 0; d < budget.depth && !play.goals.isWon() && play.goals.moves > 0; ++d) {
        const Link next = playoutMove(play, rng, work);
        if (next.empty() || !model::applyMove(play, next)) break;
        if (work) ++work->simulatedMoves;
      }
      total += playoutValue(play);
    }
    const double mean = total / double(std::max(1, budget.playouts));
    if (mean > bestMean) {
      bestMean = mean;
      bestIndex = scored[size_t(c)].index;
    }
  }
  return all[bestIndex];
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
