// The refill after a move, computed on the board at once: every empty cell that takes part in
// gravity takes the piece straight above it, else slides one in from the upper-left or
// upper-right column, and each column's spawn cell receives new random pieces that start above
// the board. Scan order, recursion and the spawns made while probing are the game's, so the
// random draws come in the same order.
#include <vector>

#include "board/model/BoardRules.h"
#include "board/model/Cycle.h"

namespace model {

namespace {

class Settler {
 public:
  Settler(BoardState& s, MoveResult* out) : s(s), out(out) {}

  void run() {
    int row = 0, col = 0, passes = 0;
    int changes = changeCount;
    while (findNeedToFill(row, col)) {
      fill(row, col, true);
      if (changeCount == changes) break;  // a cell that cannot be given a piece stays empty
      changes = changeCount;
      if (++passes >= 4096) break;
    }
    if (!out) return;
    for (int i = 0; i < kMaxCells; ++i) {
      if (!tracked[size_t(i)]) continue;
      Fall& f = falls[size_t(i)];
      f.piece = s.pieces[size_t(i)].id;
      if (!f.path.empty()) out->falls.push_back(std::move(f));
    }
  }

 private:
  bool movable(int r, int c) const { return s.isValid(r, c) && s.cell(r, c).canMove; }
  bool passHole(int r, int c) const { return s.isValid(r, c) && s.cell(r, c).isPassHole(); }
  bool has(int r, int c) const { return s.hasPiece(r, c); }

  int spawnRow(int col) const {
    int row = s.rows - 1;
    while (row > 0 && passHole(row, col)) --row;
    return row;
  }

  bool findNeedToFill(int& row, int& col) {
    const int top = s.rows - 1;
    for (int c = 0; c < s.cols; ++c) {
      for (int r = 0; r <= top; ++r) {
        if (has(r, c) || !movable(r, c)) continue;
        if (r == top || fill(r, c, false)) {
          row = r;
          col = c;
          return true;
        }
      }
    }
    return false;
  }

  bool isCanDrop(int row, int col) {
    if (row == spawnRow(col)) addBox(row, col);
    return !has(row, col);
  }

  bool fill(int row, int col, bool act) {
    if (!isCanDrop(row, col)) return true;
    const int top = s.rows - 1;
    // Straight down from the same column, through pass-through holes.
    if (s.isValid(row + 1, col)) {
      const bool open = s.canStep(row, col, kDirUp);
      for (int i = row + 1; open && i <= top; ++i) {
        if (has(i, col)) {
          if (!movable(i, col)) break;
          if (act) swapBox(row, col, i, col);
          return true;
        }
        if (movable(i, col)) {
          if (fill(i, col, act)) return true;
          break;
        }
        if (!passHole(i, col)) break;
      }
    }
    // Sliding in from the upper-left column.
    if (s.isValid(row + 1, col - 1)) {
      const bool open = s.canStep(row, col, kDirUpLeft);
      for (int i = row + 1; open && i <= top; ++i) {
        if (isLeftToRight(i, col - 1)) {
          if (act) swapBox(row, col, i, col - 1);
          return true;
        }
        if (has(i, col - 1)) break;
        if (movable(i, col - 1)) {
          if (fill(i, col - 1, act)) return true;
          break;
        }
        if (!passHole(i, col - 1)) break;
      }
    }
    // Sliding in from the upper-right column: whatever happens there is the answer.
    if (s.isValid(row + 1, col + 1)) {
      const bool open = s.canStep(row, col, kDirUpRight);
      for (int i = row + 1; open && i <= top; ++i) {
        if (isLeftToRight(i, col + 1)) {
          if (act) swapBox(row, col, i, col + 1);
          return true;
        }
        if (has(i, col + 1)) return false;
        if (movable(i, col + 1)) return fill(i, col + 1, act);
        if (!passHole(i, col + 1)) return false;
      }
    }
    return false;
  }

  bool isLeftToRight(int row, int col) const { return maySlideOut(s, row, col); }

  void swapBox(int row, int col, int row2, int col2) {
    if (!has(row2, col2) || !s.isValid(row, col)) return;
    const int to = cellIndex(row, col), from = cellIndex(row2, col2);
    s.pieces[size_t(to)] = s.pieces[size_t(from)];
    s.pieces[size_t(from)] = Piece{};
    if (out) {
      if (!tracked[size_t(from)]) {
        falls[size_t(from)] = Fall{};
        falls[size_t(from)].fromRow = int8_t(row2);
        falls[size_t(from)].fromCol = int8_t(col2);
      }
      falls[size_t(to)] = std::move(falls[size_t(from)]);
      falls[size_t(to)].path.push_back(int8_t(row));
      falls[size_t(to)].path.push_back(int8_t(col));
      tracked[size_t(to)] = true;
      tracked[size_t(from)] = false;
      falls[size_t(from)] = Fall{};
    }
    ++changeCount;
    fill(row2, col2, true);
  }

  void addBox(int row, int col) {
    if (has(row, col) || col < 0 || col >= kMaxCols) return;
    const int k = addCount[size_t(col)] + 1;
    Piece p;
    if (!drawPiece(p)) return;  // the cell stays empty
    const int i = cellIndex(row, col);
    s.pieces[size_t(i)] = p;
    addCount[size_t(col)] = k;
    ++changeCount;
    if (out) {
      Fall f;
      f.fromRow = int8_t(row + k);
      f.fromCol = int8_t(col);
      for (int r = row + k - 1; r >= row; --r) {
        f.path.push_back(int8_t(r));
        f.path.push_back(int8_t(col));
      }
      falls[size_t(i)] = std::move(f);
      tracked[size_t(i)] = true;
      record(out, EventKind::Spawn, row, col, p.id, p.type, k);
    }
  }

  bool drawPiece(Piece& p);

  BoardState& s;
  MoveResult* out;
  std::array<int, kMaxCols> addCount{};
  int changeCount = 0;
  std::array<Fall, kMaxCells> falls{};
  std::array<bool, kMaxCells> tracked{};
};

}  // namespace

long shownWeight(const ShownElement* shown, int count) {
  long total = 0;
  for (int i = 0; i < count; ++i) total += shown[i].weight > 0 ? shown[i].weight : 0;
  return total;
}

int shownTypeFor(const ShownElement* shown, int count, long r) {
  long sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += shown[i].weight > 0 ? shown[i].weight : 0;
    if (sum > r) return shown[i].type;
  }
  return count > 0 ? shown[count - 1].type : 0;
}

/// The weighted random piece of the shown list, or a peanut (one draw in five) while the level
/// still takes peanuts. The first draw is made even when a peanut comes.
bool drawRandomPiece(BoardState& s, Piece& p) {
  const long total = shownWeight(s.shown.data(), s.shownCount);
  if (total <= 0 || s.shownCount == 0) return false;
  const int type = shownTypeFor(s.shown.data(), s.shownCount, s.rng.below(total));
  if (s.isAddPeanut() && drawBringsPeanut(s.rng.next())) {
    p = s.makePiece(kPeanut);
    ++s.peanutsOnBoard;
    return true;
  }
  // A type without a picture of its own (a hole, a cover) would make no element.
  if (!isPiece(type)) return false;
  p = s.makePiece(type);
  return true;
}

bool maySlideOut(const BoardState& s, int row, int col) {
  auto movable = [&](int r, int c) { return s.isValid(r, c) && s.cell(r, c).canMove; };
  if (!s.hasPiece(row, col) || !movable(row, col)) return false;
  if (row <= 0) return true;  // the floor holds it
  int r = row - 1;
  while (r > 0 && s.isValid(r, col) && s.cell(r, col).isPassHole()) --r;
  if (s.hasPiece(r, col)) return true;
  // An empty cell below that takes pieces: this one falls straight down instead.
  return !movable(r, col);
}

bool Settler::drawPiece(Piece& p) { return drawRandomPiece(s, p); }

void settle(BoardState& s, MoveResult* out) {
  Settler settler(s, out);
  settler.run();
}

}  // namespace model
