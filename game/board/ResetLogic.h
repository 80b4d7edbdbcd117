// The check that a link is still possible on a settled board, and the shuffle when it is not: a
// notice slides over the screen, three elements of one colour are brought onto three cells known
// to form a link, and the other movable elements are swapped at random. Fixed elements (bears,
// elements under covers) never move and holes stay empty. The mask marks cells already settled
// during one shuffle.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/model/BoardIds.h"
#include "level/Coord.h"

class GameMap;

class ResetLogic {
 public:
  ResetLogic() { clearFixedMask(); }
  virtual ~ResetLogic() = default;

  /// Colour index 0..4 of a jelly (types 18..22); 0 for every other type.
  static int getIndexByBoxType(int type) { return model::isJelly(type) ? model::colourOf(type) : 0; }
  void clearFixedMask() { for (auto& row : mFixedMask) row.fill(0); }
  bool isFixed(int row, int col) const {
    return row >= 0 && row < 9 && col >= 0 && col < 9 && mFixedMask[size_t(row)][size_t(col)] != 0;
  }

  /// True when a link of three is possible on the live board; otherwise starts the notice (which
  /// ends in the shuffle) and answers false. False without a board.
  bool isResetGame();
  /// A cell with two usable neighbours, scanning from `start`: the cell first, then the two
  /// neighbours (empty when none qualifies). Usable: holds an element that may move, or (with
  /// `linkable`) whose cell takes links; with `sameColour` the neighbours match the cell's colour;
  /// walls must allow each step.
  std::vector<Coord> findLinkBoxPath(long start, bool sameColour, bool linkable) const;
  /// Three movable jelly cells of one colour, scanning from `start` (empty when no colour has
  /// three).
  std::vector<Coord> findThreeSameBoxType(long start) const;
  /// The shuffle itself (the notice calls it when it has slid out).
  void resetGame();
  /// Exchanges two elements when both may move, and marks cells as settled.
  void swapBox(int r1, int c1, int r2, int c2);
  /// The "no_move.png" notice: 0.5 s in, 2 s shown, 0.5 s out, the shuffle, 0.2 s, touch back.
  void showResetIcon();
  /// The notice is on screen (or the shuffle after it is pending).
  bool getIsResetting() const { return mIsResetting; }

 protected:
  /// Every cell once, from the random cell (start mod rows, start mod columns), wrapping.
  static std::vector<Coord> scanOrder(const GameMap* map, long start);
  void setFixed(int row, int col);

  std::array<std::array<uint8_t, 9>, 9> mFixedMask{};
  bool mIsResetting = false;
};
