// What one move did, in the order it happened: enough for the animated board to play it back and
// for a test to read it. Events carry the cell they happened at and, where it applies, the piece
// (by id and type). Pops carry their timing group: linked elements pop one after another (group
// = their place in the sequence), an effect area's elements pop together with the group after
// the element that fired it. Falls carry the cells the piece passes.
#pragma once
#include <cstdint>
#include <vector>

namespace model {

enum class EventKind : uint8_t {
  Pop,            // a piece left the board by popping (a = type, b = timing group)
  BearHit,        // a bear popped and lost number (a = number left, b = timing group)
  BearFreed,      // a bear's number reached 0: it leaves and counts for its goal
  CowhideKept,    // a linked piece under cowhide stayed; only the cowhide goes (b = timing group)
  CowhideGone,    // the cowhide of a cell went (a = 1 when the cell may move again: no bear stands in it)
  PackageGone,    // the package of a cell went (a = 1 when the cell is free: no monster is under it)
  SugarHit,       // a sugar layer went (a = layers left)
  SyrupHit,       // a syrup layer went (a = layers left)
  WallHit,        // a wall lost a life (a = edge, b = life left; 0 means it is gone)
  MonsterCaught,  // a monster was caught (its ice broke first when b = 1; a = 1 when that was the last ice)
  JamLaid,        // jam spread onto the cell
  AreaFired,      // an effect fired at the cell (a = effect)
  SpecialMade,    // a long link earned a special element (a = type, b = effect), placed before the refill
  ReplacedBySpecial,  // a piece still standing in the special's cell (kept by a cowhide) went
  Spawn,          // a new piece appears above the board and falls in (see falls)
  MonsterSpread,  // a monster grew from the source (a = source cell index) into the cell
  MonsterAte,     // the spreading monster ate the piece of the cell (counts for no goal)
  IceThawed,      // the ice booster thawed; the ice on the cell went
  IceLaid,        // the ice booster froze the monster of the cell
  GoalProgress,   // goal type a gained b
  PeanutCycle,    // the peanuts at the bottom leave in a cycle of their own (no move spent)
  Shuffle,        // no link was possible: the board was shuffled
  SwapInShuffle,  // the shuffle exchanged the pieces of the cell and cell a
  StepStart,      // a step of the cycle starts (a = CycleStep, at the cell of the pop or bear; the
                  // effect step at -1, -1); what follows up to the next StepStart happened in it.
                  // A pop's b = 1 when it took its turn in the 0.1 s sequence (0: all at once).
                  // The effect step comes due once the pops marked before it have played.
                  // Recorded only when the cycle is asked to mark its steps (CycleContext).
};

/// The steps of a cycle that the animated board plays from its own callbacks. A piece pops at
/// most once per cycle, so a step and its cell name one step of the cycle.
enum class CycleStep : int16_t {
  Pop,      // a linked or area piece's pop comes due: the hits it deals, then its pop
  Effects,  // the effect areas fire: the area's pieces are scheduled and its barriers hit
  BearEnd,  // a bear's pop has ended: it leaves when its number ran out
  Special,  // the earned special is placed, before the refill
};

struct Event {
  EventKind kind = EventKind::Pop;
  int8_t row = -1;
  int8_t col = -1;
  uint16_t piece = 0;  // piece id, 0 when none
  int16_t a = 0;
  int16_t b = 0;
};

/// One piece's path during a settlement: it starts at (fromRow, fromCol) (a spawn starts rows
/// above the board) and passes the cells of `path` in order, one row or diagonal per step.
struct Fall {
  uint16_t piece = 0;
  int8_t fromRow = 0;
  int8_t fromCol = 0;
  std::vector<int8_t> path;  // pairs (row, col)
  uint8_t cycle = 0;         // which cycle of the move (0 the move, 1.. peanut cycles)
};

struct MoveResult {
  /// The move was played (a refused link or booster changes nothing and records nothing).
  bool accepted = false;
  /// Cycles run: 1 for the move, one more for every peanut collection.
  int cycles = 0;
  bool shuffled = false;
  /// After the move: every goal reached / no move left with goals open.
  bool won = false;
  bool outOfMoves = false;
  std::vector<Event> events;
  std::vector<Fall> falls;

  void clear() {
    accepted = shuffled = won = outOfMoves = false;
    cycles = 0;
    events.clear();
    falls.clear();
  }
};

}  // namespace model
