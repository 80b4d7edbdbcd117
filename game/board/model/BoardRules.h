// The board's rules as pure functions over a BoardState: which cells a link may take, what a
// link previews, what a move does (pops, damage, specials, effect areas, jam, bears, the refill
// with its diagonal slides, the monsters, the peanuts, the shuffle), and the boosters. Random
// draws come from the generator inside the state, in the order the game makes them, so a state
// built from a level and a seed plays exactly as the game does.
//
// A MoveResult* may be null: the move is then played without recording what happened (the fast
// path for searches).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/model/BoardState.h"
#include "board/model/MoveResult.h"

namespace model {

struct Pos {
  int8_t row = 0;
  int8_t col = 0;
  bool operator==(const Pos&) const = default;
};
using Link = std::vector<Pos>;

/// Booster ids as the booster bar numbers them.
enum Booster : int { kBoosterJar = 0, kBoosterDonut = 1, kBoosterIce = 2 };

// ----- linking
/// A link may start on (row, col): a piece that is not a peanut on a cell that takes links.
bool isLinkStart(const BoardState& s, int row, int col);
/// The piece at (row, col) may join a link (starting or continuing): a piece on a cell that takes
/// links. Peanuts may join, not start.
bool isLinkable(const BoardState& s, int row, int col);
/// `next` may extend `link` (non-empty): a linkable neighbour of the last cell in one of the eight
/// directions, not through walls, of the last piece's colour and not already in the link.
bool canGrowLink(const BoardState& s, const Link& link, Pos next);
/// The whole link is one the player can draw and release as a move: at least three cells, a
/// valid start, every step allowed, and at least one move left.
bool isLegalMove(const BoardState& s, const Link& link);
/// The effect id that counts of row, column and bomb effects combine into.
int compoundEffect(int rowEffects, int colEffects, int bombs);
/// What a link fires from its last cell: the effects its pieces carry, combined, and the bomb
/// strength (as many as the bombs it holds). Effect 0 and strength 1 when no piece carries one.
struct LinkEffect {
  int effect = 0;
  int bombNum = 1;
};
LinkEffect linkEffect(const BoardState& s, const Link& link);
/// The special element a link of n elements earns: 1 row (7, 10, ...), 2 column (8, 11, ...),
/// 3 bomb (9, 12, ...), 0 below 7.
int specialEffectByLength(int n);

struct LinkPreview {
  int effect = 0;   // the combined effect that fires from the last cell (0 none)
  int bombNum = 1;  // its bomb strength
  int special = 0;  // the special element the length earns
  std::vector<Pos> selected;  // every cell whose piece the move takes (link and areas)
  std::vector<Pos> barriers;  // covers the areas hit as cells
  /// Each bear of the set and the number it will show after the move (may be <= 0).
  std::vector<std::pair<Pos, int>> bears;
};
/// What releasing `link` would take; the state is not changed.
LinkPreview previewLink(const BoardState& s, const Link& link);

// ----- moves
/// Plays a released link as one move: one move spent, the elimination cycle, the refill, the
/// end of the move (monsters, ice countdown, peanuts at the bottom in cycles of their own, the
/// check for a possible link and the shuffle). False (state unchanged) when !isLegalMove.
bool applyMove(BoardState& s, const Link& link, MoveResult* out = nullptr);
/// Fires a booster at `aim` (jar: the piece's colour; donut: the 3 x 3 square; ice: every
/// monster). No move is spent. False (state unchanged) when the aim is refused.
bool applyBooster(BoardState& s, int booster, Pos aim, MoveResult* out = nullptr);
/// The aim is one the booster accepts (jar: a piece that is not a peanut; donut: a cell that is
/// not a hole; ice: a monster cell).
bool canAimBooster(const BoardState& s, int booster, Pos aim);

// ----- new pieces
/// The shown list's total weight (a negative weight counts as 0).
long shownWeight(const ShownElement* shown, int count);
/// The type a draw `r` in [0, shownWeight) picks from the shown list: the first whose running
/// weight passes r (the last one when none does).
int shownTypeFor(const ShownElement* shown, int count, long r);
/// A second draw made while the level still takes peanuts brings a peanut instead, one in five.
constexpr bool drawBringsPeanut(long draw) { return draw % 10 < 2; }

// ----- the parts of a move, exposed for tests and tools
/// The refill: every fillable empty cell takes a piece from above, slides one in diagonally or
/// receives a new one at its column's spawn cell.
void settle(BoardState& s, MoveResult* out = nullptr);
/// The piece at (row, col) may slide out diagonally in a settlement: it stands on the floor, on a
/// piece or over a cell that takes none (a hole, a fixed cell), past pass-through holes.
bool maySlideOut(const BoardState& s, int row, int col);

/// One step of the end of a move; a plan lists them in the order they run.
struct EndStep {
  enum class Kind : uint8_t {
    MonstersStill,  // no monster spreads: one was caught this move, ice lies on the board, or none can
    MonsterSpread,  // a monster grows from `from` into `at`; it eats the piece there when it arrives,
                    // and only then is the board checked for a possible link
    Checked,        // the board was checked for a possible link at once; `stuck`: none (the shuffle
                    // follows its notice)
    IceCounted,     // the ice booster counted the move down; `thawed`: its ice melted now, on `cells`
    PeanutCycle,    // the peanuts on `cells` leave in a cycle of their own (no move spent); that
                    // cycle's end is planned anew
    Verdict,        // no cycle follows: the goals and the moves left are judged
  };
  Kind kind = Kind::MonstersStill;
  Pos at{-1, -1};
  Pos from{-1, -1};
  bool stuck = false;
  bool thawed = false;
  Link cells;
};

struct EndOfMovePlan {
  std::vector<EndStep> steps;
  /// The model's verdict on the goals it holds, when the plan ends in a Verdict.
  bool won = false;
  bool outOfMoves = false;
};

struct EndOfMoveInput {
  /// A monster was caught in the cycle that just ended: none spreads.
  bool caughtMonster = false;
  /// Whether the board is checked for a possible link (the check draws from the generator).
  bool checkForLink = true;
};

/// The end of a move after a cycle has settled, decided on the state: the monsters' turn with
/// the check for a possible link, the ice countdown and thaw, then either the peanuts' own cycle
/// or the verdict. The state is left as the steps leave it (the spread monster in its cell, its
/// piece not yet eaten; the ice counted; no shuffle made), with the generator past every draw.
/// The model's own moves and the animated board both go through this one plan.
EndOfMovePlan planEndOfMove(BoardState& s, const EndOfMoveInput& in, MoveResult* out = nullptr);
/// After the move: every goal reached / no move left with goals open.
void judgeMove(const BoardState& s, bool& won, bool& outOfMoves);
/// The monsters the ice booster freezes: every monster cell without a package, rows then columns
/// from 0.
Link iceTargets(const BoardState& s);
/// The peanuts that reached the bottom (row 0, or a hole that lets nothing through below them),
/// rows then columns from 0: they leave the board in a cycle of their own, linked in this order.
Link peanutsAtExit(const BoardState& s);
/// The monster at (row, col) may grow in the i-th of the four directions (up, down, left, right):
/// the neighbour holds a piece that is not a peanut, has no cowhide, takes links and falls, and
/// no wall stands between.
bool monsterCanStep(const BoardState& s, int row, int col, int i);
/// In any of the four directions.
bool monsterCanStepAny(const BoardState& s, int row, int col);
/// The monster cells that may spread this turn, in arrival order: no ice, no package, and a free
/// neighbour. The spread picks one of them with the generator.
std::vector<Pos> spreadingMonsters(const BoardState& s);
/// A cell with two usable neighbours (the cell first), scanning every cell from the cyclic start
/// `start`; empty when none. With `sameColour` the neighbours match the cell's colour; with
/// `linkable` a piece on a linkable cell counts as usable even when it cannot move.
std::vector<Pos> findLinkPath(const BoardState& s, long start, bool sameColour, bool linkable);
/// The game's check after a move: draws a start and looks for a link of three.
bool hasPossibleLink(BoardState& s);
/// The same check without drawing (scans from cell 0).
bool hasPossibleLinkNoDraw(const BoardState& s);
/// The shuffle: three jelly of one colour onto three cells that form a link, then random swaps of
/// the movable pieces. False when the board has no such cells (it is left as it is).
bool shuffle(BoardState& s, MoveResult* out = nullptr);
/// The cells one shuffle has settled (1: no later exchange may move what stands there).
using ShuffleMask = std::array<uint8_t, kMaxCells>;
/// One exchange of the shuffle: the pieces of two cells trade places when both cells hold a piece
/// that may move, and the cells are marked settled as the shuffle needs (an empty cell always, a
/// fixed piece's cell always, both cells of an exchange). True when the pieces traded.
bool shuffleSwap(BoardState& s, ShuffleMask& fixed, Pos a, Pos b, MoveResult* out = nullptr);

// ----- goals
/// What one removal counts toward the goals, known when the removal is scheduled.
struct PopGoal {
  int type = -1;       // the goal type it counts one for; -1: none
  bool leaves = true;  // false: a bear that keeps a number and stays on its cell
};
/// A piece of `type` is hit once. A bear leaves when the hit takes its number to 0 or below
/// (`bearLeft`: its number after the hit) and counts only then; any other piece leaves. What
/// leaves counts when a goal collects its type.
PopGoal popGoal(const Goals& goals, int type, int bearLeft);
/// The stars a win earns for the moves left at the win: 3 or fewer give 1, 4 to 6 give 2, 7 or
/// more give 3.
int starsForMovesLeft(int movesLeft);

// ----- for searches
/// The cells that may extend `link` (in direction order 0..7 from its last cell); with an empty
/// link, every cell a link may start on (rows, then columns, from 0).
std::vector<Pos> linkCandidates(const BoardState& s, const Link& link);
/// Every piece stands where the board says, no piece twice, no piece in a hole, goal progress
/// and counters in range: "" when consistent, else the first fault found.
const char* findModelFault(const BoardState& s);

}  // namespace model
