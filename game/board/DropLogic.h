// The refill's bookkeeping on the live board. The settlement itself (every empty cell that can
// hold an element takes one from straight above, else slides one in from the upper-left or
// upper-right column, and each column's spawn cell receives new random elements that start above
// the board) is the board model's; KernelGame::findNeedToFill plays it, queueing every element's
// path for the elimination cycle to animate, and tells this class what each column received.
#pragma once
#include <array>
#include <cstddef>

class DropLogic {
 public:
  static constexpr int kColumns = 9;
  /// Every column's spawn counter back to 0 (start of a level and of every settlement).
  void init() { mAddCount.fill(0); }
  int getAddCount(int col) const { return col >= 0 && col < kColumns ? mAddCount[size_t(col)] : 0; }
  /// A settlement played from the board model spawned its k-th new element in the column.
  void recordSpawn(int col, int k) {
    if (col < 0 || col >= kColumns) return;
    if (k > mAddCount[size_t(col)]) mAddCount[size_t(col)] = k;
  }

 protected:
  std::array<int, kColumns> mAddCount{};
};
