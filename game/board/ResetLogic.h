// The check that a link is still possible on a settled board, and the shuffle when it is not: a
// notice slides over the screen, then the pieces slide to the cells the shuffle gave them. Both
// the check and the shuffle are the board model's, decided on a snapshot of the live board (three
// elements of one colour brought onto three cells known to form a link, the other movable
// elements swapped at random; fixed elements and holes keep their cells); this class plays them.
#pragma once

class GameMap;

class ResetLogic {
 public:
  virtual ~ResetLogic() = default;

  /// True when a link of three is possible on the live board; otherwise starts the notice (which
  /// ends in the shuffle) and answers false. False without a board.
  bool isResetGame();
  /// The shuffle itself (the notice calls it when it has slid out).
  void resetGame();
  /// Shows one exchange of the shuffle: the elements of the two cells trade cells and slide to
  /// them in 0.5 s. Nothing when either cell is empty.
  void playSwap(int r1, int c1, int r2, int c2);
  /// The "no_move.png" notice: 0.5 s in, 2 s shown, 0.5 s out, the shuffle, 0.2 s, touch back.
  void showResetIcon();
  /// The notice is on screen (or the shuffle after it is pending).
  bool getIsResetting() const { return mIsResetting; }

 protected:
  bool mIsResetting = false;
};
