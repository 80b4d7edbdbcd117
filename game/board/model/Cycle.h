// Inside the model: one elimination cycle, from the set to the refill. The animated board waits
// on its animations; here the same steps run in the order those animations end: linked pieces
// pop 0.1 s apart in link order, the effect areas fire once the effect's piece has popped (or
// every linked piece has), a bear's pop ends 1 s after it starts, and only then does the board
// place the earned special and settle.
#pragma once
#include "board/model/EliminationSet.h"

namespace model {

enum class CycleKind { Link, Booster, Peanuts };

struct CycleContext {
  BoardState& s;
  MoveResult* out;
  int cycleIndex = 0;
  bool caughtMonster = false;  // a monster was caught in this cycle
  int pendingEat = -1;         // the cell a spreading monster eats when it arrives (0.9 s later)
  int pendingShuffles = 0;     // shuffles whose notice is still on screen (3 s)
  bool markSteps = false;      // record a StepStart before each step's events (the board's plan)
};

/// The cells that took a neighbour's hit in this cycle: a sugar block loses at most one layer
/// per cycle to neighbouring pops.
using AroundMask = std::array<uint8_t, kMaxCells>;

/// The weighted random piece (or a peanut); false when the shown list gives none.
bool drawRandomPiece(BoardState& s, Piece& p);

/// Runs the cycle of the set (already built on the state) through the refill.
void runCycle(CycleContext& ctx, EliminationSet& set, CycleKind kind);
/// The end of a move after a cycle (monsters, ice countdown, the possible-link check, peanuts at
/// the bottom in cycles of their own, the shuffle), then the verdict flags.
void finishMove(CycleContext& ctx);
/// The hits one pop deals when it comes due, as the cycle deals them: unless the piece stays
/// under its cowhide (`kept`), the fixed neighbours outside the set (a package only when
/// `byEffect`), then the cell's own walls and cover. For a board that has to ask about one step
/// by itself; the cycle itself deals the same hits.
void popDamage(CycleContext& ctx, const EliminationSet& set, AroundMask& around, int row, int col, bool kept,
               bool byEffect);
/// The special element a link's set earns (none: cell < 0): by the link's length, on the last
/// linked cell whose piece is no bear, in that piece's colour as a jelly.
struct EarnedSpecial {
  int cell = -1;
  int type = 0;
  int effect = 0;
};
EarnedSpecial earnedSpecial(const BoardState& s, const EliminationSet& set);
/// The removals start: a link through jam makes the set lay jam, and then each linked piece on
/// a cell without sugar, syrup or jam becomes one of its jam candidates.
void jamAtRemovals(const BoardState& s, EliminationSet& set);
/// Jam goes onto the cell of a popped piece: the cycle lays jam, the piece (by id) is one of the
/// set's jam candidates and the cell has no jam yet.
bool laysJam(const EliminationSet& set, int cell, uint16_t pieceId, bool cellHasJam);
/// An effect area's hit on one of its barrier cells.
void barrierDamage(CycleContext& ctx, int row, int col);
void record(MoveResult* out, EventKind kind, int row, int col, uint16_t piece = 0, int a = 0, int b = 0);

}  // namespace model
