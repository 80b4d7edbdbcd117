// Gravity and refill of the board after a move. This holds the per-column spawn counters that
// place new elements above the board in the order they are made; the settlement itself is
// computed on the model by the fill rules.
#pragma once
#include <array>

class DropLogic {
 public:
  static constexpr int kColumns = 9;
  /// Every column's spawn counter back to 0 (start of a level and of every settlement).
  void init() { mAddCount.fill(0); }
  int getAddCount(int col) const { return col >= 0 && col < kColumns ? mAddCount[size_t(col)] : 0; }

 protected:
  std::array<int, kColumns> mAddCount{};
};
