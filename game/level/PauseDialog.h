// The pause dialog: opened by the back key or the pause button during play, it freezes every
// timer and action of the game (input still reaches its buttons) and offers resume, restart and
// menu. Every way out unfreezes the game first so that its own exit can animate.
#pragma once
#include "level/PauseBaseDialog.h"

class PauseDialog : public PauseBaseDialog {
 public:
  static PauseDialog* create();
  bool init() override;
  void initUI();
  void showUI();
  void hideUI();
  void onEnter() override;
  void onExit() override;
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  /// Resume button.
  void onCloseClicked();
  /// Restart button.
  void onAgainClicked();
  void onMenuClicked();
  /// Down and away, then the level map in `mode`; the life of the attempt is not given back.
  void replaceScene(int mode);
  /// Unfreezes the game (timers, actions, music) when this dialog froze it.
  void resume() override;
  /// In the event mode, banks the jam of every jam goal into the stored totals.
  void addGUOjiangNumber();

  /// The game stands still because of this dialog.
  bool isFreezing() const { return mIsFreezing; }

 private:
  bool mIsFreezing = false;
};
