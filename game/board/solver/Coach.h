// The coach after a lost level: it replays the player's links from the opening board and, from
// the first move on, asks whether the expert player could still have won from there. The expert
// does not know the refill, so neither does the coach: from each board it plays the expert on
// futures of its own (the board's generator reseeded from the coach's, never the real one) and
// calls a move good when the expert wins at least half of them. The earliest good move and the
// link the expert plays there are what the player is shown.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "board/model/BoardRules.h"
#include "board/solver/Solver.h"

namespace solver {

struct CoachBudget {
  /// How many futures each move is tried on; a move is good when the expert wins at least half.
  int futures = 6;
  /// The expert the coach plays the futures with: narrower than the balance report's so that a
  /// 25-move level is searched within a few seconds on one core.
  Budget expert{3, 3, 1};
};

struct CoachMove {
  /// The move's index in the lost game: how many of the player's links were played before it.
  int index = -1;
  /// The link the expert plays on the board as it stood then (a legal move of that board).
  model::Link link;
};

/// The earliest move of the lost game from which the expert wins at least half of the sampled
/// futures, with the link it would play there; nothing when no move is good, when `played` does
/// not replay on `opening` (a link the model refuses) or when the game was won. `seed` seeds the
/// coach's own generator, so the same game always gets the same answer.
std::optional<CoachMove> coachLostGame(const model::BoardState& opening, uint64_t seed,
                                       const std::vector<model::Link>& played, const CoachBudget& budget = {},
                                       Work* work = nullptr);

/// The seed the game coaches a lost game with: from the opening board, so that one game always
/// gets one answer.
inline uint64_t coachSeedFor(const model::BoardState& opening) { return opening.rng.state ^ 0x5DEECE66Dull; }

/// The boards before each of the player's moves (as many as links that replay legally; the
/// first is `opening`). A link the model refuses ends the list.
std::vector<model::BoardState> boardsBeforeMoves(const model::BoardState& opening,
                                                 const std::vector<model::Link>& played, bool* allLegal = nullptr);

}  // namespace solver
