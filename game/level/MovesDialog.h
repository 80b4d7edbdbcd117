// The extra-moves offer when the moves run out before the goals are met: five more moves for a
// free token or for 50 coins (too few coins opens the coin shop above it). Closing it leads to the
// failure screen.
#pragma once
#include "level/BaseDialog.h"

namespace fz {
class Button;
}

class MovesDialog : public BaseDialog {
 public:
  static constexpr int kBuyTag = 65537;
  static constexpr int kPrice = 50;
  static constexpr int kMoves = 5;

  /// The open offer (nullptr when none).
  static MovesDialog* mMoveDilog;

  static MovesDialog* create();
  bool init() override;
  ~MovesDialog() override;
  void initUI();
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  void onBuyClicked(fz::Ref* sender);
  void onCloseClicked();
  /// Down and away, then the failure screen.
  void hideUI();
  /// Five moves from a token, or for `price` coins; false (the shop opened) when neither.
  bool buyMoves(int price, int moves);

  fz::Sprite* getFrame() const { return mFrame; }
  fz::Button* getBuyButton() const { return mBuyButton; }

 private:
  fz::Sprite* mFrame = nullptr;
  fz::Size mFrameSize;
  float mBaseScale = 1.0f;
  fz::Button* mBuyButton = nullptr;
};
