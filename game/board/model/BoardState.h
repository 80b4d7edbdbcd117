// The board as a value: every cell, piece, cover and wall, the monsters in the order they came,
// the level's goals with their progress, the moves left, the peanut supply, the ice booster's
// countdown and the random generator's state. Everything a move reads or writes lives here, so a
// copy is a complete board: a search can copy it, play a move on the copy and throw it away.
// It is plain data with fixed capacity (at most 9 x 9 cells, 5 goals, 20 shown elements), so a
// copy is one memcpy of a few kilobytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "board/model/BoardIds.h"

namespace model {

constexpr int kMaxRows = 9;
constexpr int kMaxCols = 9;
constexpr int kMaxCells = kMaxRows * kMaxCols;
constexpr int kMaxGoals = 5;
constexpr int kMaxShown = 20;
constexpr int kMaxWalls = 4;

/// A cell index is row * 9 + col whatever the board's size.
constexpr int cellIndex(int row, int col) { return row * kMaxCols + col; }

/// The lrand48 family's generator (same constants, same outputs) as a value inside the board.
struct Rng48 {
  uint64_t state = 0;
  /// State = (low 32 bits of seed) << 16 | 0x330E, as srand48.
  static Rng48 seeded(long seed) { return Rng48{((uint64_t(seed) & 0xFFFFFFFFull) << 16) | 0x330Eull}; }
  /// Next value in [0, 2^31), as lrand48.
  long next() {
    state = (0x5DEECE66Dull * state + 0xBull) & ((1ull << 48) - 1);
    return long(state >> 17);
  }
  /// Next value in [0, n) from the high bits of one draw; 0 without drawing when n <= 0.
  long below(long n) {
    if (n <= 0) return 0;
    return long((int64_t(next()) * n) >> 31);
  }
};

/// An element standing in a cell. type 0 means the slot is empty.
struct Piece {
  uint8_t type = 0;
  uint8_t effect = 0;      // carried effect (0..3)
  uint8_t tempEffect = 0;  // effect that fires when it pops (a link's last element: the combination)
  uint8_t bombNum = 1;     // bomb strength
  int16_t bear = 0;        // a bear's number
  uint16_t id = 0;         // identity for the view and the checks; unique on one board
  bool empty() const { return type == 0; }
};

struct Wall {
  uint8_t dir = 0;   // kEdgeTop or kEdgeRight
  uint8_t life = 0;  // 1 single, 2 double
};

/// One cell: what may happen in it, its covers and its walls (in the order the map gave them).
struct Cell {
  bool exists = false;  // inside the map's rows and columns
  bool blank = false;   // a hole (no element, outside the frame)
  bool pass = false;    // a hole falling elements pass through
  bool canLink = true;
  bool canMove = true;  // takes part in gravity
  bool canAddBox = true;
  bool jam = false;
  bool package = false;
  bool cowhide = false;
  bool monster = false;
  bool ice = false;
  uint8_t syrup = 0;  // layers left
  uint8_t sugar = 0;  // layers left
  uint8_t wallCount = 0;
  std::array<Wall, kMaxWalls> walls{};
  bool hasWall(int dir) const {
    for (int i = 0; i < wallCount; ++i)
      if (walls[size_t(i)].dir == dir) return true;
    return false;
  }
  bool isPassHole() const { return blank && pass; }
  /// Sugar, a package or a monster, or syrup over an empty cell: what an effect area hits as a cell.
  bool isBarrier(bool hasPiece) const { return sugar > 0 || package || monster || (syrup > 0 && !hasPiece); }
};

struct Goal {
  int16_t type = 0;
  int32_t count = 0;
  int32_t progress = 0;  // counted the moment an item is collected
};

struct ShownElement {
  int16_t type = 0;
  int32_t weight = 0;
};

/// The level's goals, moves and the supply of new peanuts.
struct Goals {
  uint8_t count = 0;
  std::array<Goal, kMaxGoals> goals{};
  int32_t moves = 0;

  bool hasType(int type) const;
  /// Progress of every goal of that type += n.
  void addProgress(int type, int n);
  /// The first monster goal needs one more.
  void addMonsterTarget();
  /// Every goal reached (false for a board without goals).
  bool isWon() const;
  /// Sum of progress / sum of counts: the star bar's measure (0 without goals).
  double starMeasure() const;
  /// Progress of the first goal of that type (0 when none).
  int progressOf(int type) const;
  /// Count of the first goal of that type (0 when none).
  int countOf(int type) const;
};

struct BoardState {
  int8_t rows = 0;
  int8_t cols = 0;
  std::array<Cell, kMaxCells> cells{};
  std::array<Piece, kMaxCells> pieces{};
  /// Monster cells in the order they came (the spread picks by index into this list).
  uint8_t monsterCount = 0;
  std::array<uint8_t, kMaxCells> monsters{};
  Goals goals;
  /// Peanuts now on the board.
  int16_t peanutsOnBoard = 0;
  /// The weighted list new elements are drawn from.
  uint8_t shownCount = 0;
  std::array<ShownElement, kMaxShown> shown{};
  /// Peanut exits: the row a peanut leaves from in each column (-1 none); only with a peanut goal.
  std::array<int8_t, kMaxCols> peanutExitRow{};
  /// The ice booster: ice lies on the board, moves until it thaws, frozen monsters not yet freed.
  bool haveIce = false;
  int8_t iceTurn = 0;
  int16_t iceCount = 0;
  Rng48 rng;
  uint16_t nextPieceId = 1;

  bool isValid(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
  Cell& cell(int row, int col) { return cells[size_t(cellIndex(row, col))]; }
  const Cell& cell(int row, int col) const { return cells[size_t(cellIndex(row, col))]; }
  Piece& piece(int row, int col) { return pieces[size_t(cellIndex(row, col))]; }
  const Piece& piece(int row, int col) const { return pieces[size_t(cellIndex(row, col))]; }
  /// A piece stands at (row, col) (false outside the board).
  bool hasPiece(int row, int col) const { return isValid(row, col) && !piece(row, col).empty(); }
  /// The wall on edge `dir` of (row, col); false outside the board.
  bool hasWall(int row, int col, int dir) const { return isValid(row, col) && cell(row, col).hasWall(dir); }
  /// Whether the walls allow a step from (row, col) in direction d (links, falls, monsters,
  /// searches). Only the presence of walls counts, not their life.
  bool canStep(int row, int col, int direction) const;
  /// The peanut supply: a peanut goal, at most one peanut on the board, and the peanuts on the
  /// board plus those collected below the goal's count.
  bool isAddPeanut() const;
  bool hasPeanutGoal() const { return goals.hasType(kPeanut); }
  void addMonsterCell(int index);
  void removeMonsterCell(int index);
  /// Every cell that is not a hole holds jam.
  bool isAllJam() const;
  /// A new piece (fresh id) of `type`.
  Piece makePiece(int type);
};

/// Equal boards: same cells, pieces (ids aside), monsters, goals, moves, supply, ice and generator.
bool sameBoard(const BoardState& a, const BoardState& b);

}  // namespace model
