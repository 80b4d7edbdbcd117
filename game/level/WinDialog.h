// The win dialog: one to three stars counted from the moves left (stored with the rest of the win
// when the goals were met, the best result kept), and menu, replay and next level, each leading to
// the level map in the mode that says what the map does next.
#pragma once
#include "engine/base/Ref.h"
#include "level/GameBaseDialog.h"
#include "level/WinSave.h"

class WinDialog : public GameBaseDialog {
 public:
  /// The open win dialog (nullptr when none).
  static WinDialog* MwinDialog;

  static WinDialog* create();
  bool init() override;
  ~WinDialog() override;
  void initUI();
  void showUI();
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  void onMenuClicked();
  void onAgainClicked();
  void onNextClicked();
  /// Counts, stores and starts the stars.
  void showStarAnimation();
  /// Quick celebrations: every earned star at its end state at once.
  void skipStarAnimation();
  void playStarAnimation();
  void showStarHalo(fz::Sprite* star);
  /// The frame moves to `target`, then the map opens in `mode` inside a 1.0 s fade.
  void replaceScene(const fz::Vec2& target, int mode);
  void addTargetsNode();
  fz::Node* createTargetNode(int type, int count);

  /// Stars for the moves left: 3 or fewer give 1, 4 to 6 give 2, 7 or more give 3.
  static int getStarCount(int movesLeft);
  int getStarNum() const { return mStarNum; }
  bool isFrontier() const { return mIsFrontier; }

 private:
  fz::RefVector<fz::Sprite> mWinStarArr;
  int mStarTick = 0;
  int mStarNum = 1;
  fz::Size mVisibleSize;
  bool mIsFrontier = false;
  WinSave mOwnSave;  // the win stored by a dialog opened outside a level scene
};
