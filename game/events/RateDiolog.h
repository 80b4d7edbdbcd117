// The rating prompt, offered once after level 4 is won: a player who likes the game is sent to
// the store's rating page through the host; "bad" and the close button just take it away.
#pragma once
#include "level/BaseDialog.h"

namespace fz {
class Button;
}

class RateDiolog : public BaseDialog {
 public:
  static RateDiolog* create();
  bool init() override;
  /// The back key closes this window, as its close button does, and goes no further.
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;
  void initUI();

  /// Asks the host for the rating page; the prompt stays open.
  void onGoodClicked();
  /// Both remove the prompt at once.
  void onBadClicked();
  void onCloseClicked();

  fz::Button* getGoodButton() const { return mGood; }
  fz::Button* getBadButton() const { return mBad; }
  fz::Button* getCloseButton() const { return mClose; }

 private:
  void close();

  fz::Button* mGood = nullptr;
  fz::Button* mBad = nullptr;
  fz::Button* mClose = nullptr;
};
