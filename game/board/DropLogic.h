// Gravity and refill of the board after a move. The whole settlement is computed on the 9 x 9
// model first: every empty cell that can hold an element takes one from straight above, else
// slides one in from the upper-left or upper-right column, and each column's spawn cell receives
// new random elements that start above the board. Every element records the cells it passes;
// the elimination cycle then animates them all together.
#pragma once
#include <array>
#include <cstddef>

class DropLogic {
 public:
  static constexpr int kColumns = 9;
  /// Every column's spawn counter back to 0 (start of a level and of every settlement).
  void init() {
    mAddCount.fill(0);
    mChangeCount = 0;
  }
  int getAddCount(int col) const { return col >= 0 && col < kColumns ? mAddCount[size_t(col)] : 0; }
  /// A settlement played from the board model spawned its k-th new element in the column.
  void recordSpawn(int col, int k) {
    if (col < 0 || col >= kColumns) return;
    if (k > mAddCount[size_t(col)]) mAddCount[size_t(col)] = k;
    ++mChangeCount;
  }

  /// The next cell to fill (columns left to right, rows bottom up); false when the board is
  /// settled. Probing may already spawn new elements into spawn cells.
  bool findNeedToFill(int& row, int& col);
  /// Fills the empty cell (row, col) by one step. With `act` clear nothing moves (spawns still
  /// happen) and the answer only says whether the cell could be filled or progress made above it.
  bool fill(int row, int col, bool act);
  /// Spawns into (row, col) when it is its column's spawn cell; true while the cell stays empty.
  bool isCanDrop(int row, int col);
  /// A new random element for the spawn cell, placed above the ones spawned before it.
  void addBox(int row, int col);
  /// The element at (row, col) may slide out diagonally: it is supported in its own column.
  bool isLeftToRight(int row, int col) const;
  /// Moves the element at (row2, col2) to (row, col) in the model, queues its move and refills
  /// the cell it left.
  void swapBox(int row, int col, int row2, int col2);
  /// The topmost cell of the column that is not a pass-through hole (-1 when the column is
  /// outside the board).
  int getSpawnRow(int col) const;

  /// Swaps and spawns made since the last init (lets the settlement loop notice a stall).
  int getChangeCount() const { return mChangeCount; }

 protected:
  std::array<int, kColumns> mAddCount{};
  int mChangeCount = 0;
};
