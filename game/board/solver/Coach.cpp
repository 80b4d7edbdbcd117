/*
 * Replays the lost game once into one board copy per move, then tries those boards from the
 * earliest and returns at the first where the expert's link wins enough sampled futures. Trials
 * run on further copies, so the collected boards stay as the player met them.
 */
#include "board/solver/Coach.h"

#include <algorithm>

namespace solver {

using model::BoardState;
using model::Link;

std::vector<BoardState> boardsBeforeMoves(const BoardState& opening, const std::vector<Link>& played, bool* allLegal) {
  std::vector<BoardState> boards;
  boards.reserve(played.size());
  BoardState b = opening;
  bool legal = true;
  for (const Link& link : played) {
    if (!model::isLegalMove(b, link)) {
      legal = false;
      break;
    }
    // Stored before the link is applied, so boards[i] is what link i was played on and the final
    // board is not in the list.
    boards.push_back(b);
    model::applyMove(b, link);
  }
  if (allLegal) *allLegal = legal;
  return boards;
}

std::optional<CoachMove> coachLostGame(const BoardState& opening, uint64_t seed, const std::vector<Link>& played,
                                       const CoachBudget& budget, Work* work) {
  bool allLegal = false;
  const std::vector<BoardState> boards = boardsBeforeMoves(opening, played, &allLegal);
  // An empty game replays as legal, so the empty check is what protects back() below.
  if (!allLegal || boards.empty()) return std::nullopt;
  {
    BoardState end = boards.back();
    model::applyMove(end, played.back());
    if (end.goals.isWon()) return std::nullopt;
  }
  const int futures = std::max(1, budget.futures);
  // Half rounded up: 6 futures need 3 wins, 5 also need 3.
  const int needed = (futures + 1) / 2;
  constexpr uint64_t kStateMask = (1ull << 48) - 1;
  for (size_t i = 0; i < boards.size(); ++i) {
    const BoardState& here = boards[i];
    // Each move gets generators of its own (from the seed and the move), so the answer for a
    // move does not depend on how many moves were tried before it.
    Rng rng(seed * 1000003ull + uint64_t(i) * 7919ull + 1);
    const Link link = chooseMove(here, Strength::Expert, rng, budget.expert, work);
    if (link.empty() || !model::isLegalMove(here, link)) continue;
    int wins = 0;
    // Stops once the outcome is settled: with 6 futures, four straight losses leave only 2
    // possible wins, below 3.
    for (int k = 0; k < futures && wins < needed && wins + (futures - k) >= needed; ++k) {
      BoardState future = here;
      // Reseeded before the link is applied, since its refill already draws from this generator.
      future.rng.state = rng.next() & kStateMask;
      if (!model::applyMove(future, link)) break;
      if (work) ++work->simulatedMoves;
      if (future.goals.isWon()) {
        ++wins;
        continue;
      }
      wins += playLevel(future, Strength::Expert, rng.next(), budget.expert, work).won;
    }
    if (wins >= needed) return CoachMove{int(i), link};
  }
  return std::nullopt;
}

}  // namespace solver
