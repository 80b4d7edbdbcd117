// The failure dialog after the moves ran out: each goal's progress, and menu or replay back to the
// level map. The life taken at the start of the level is not given back.
#pragma once
#include "level/GameBaseDialog.h"

class FailedDialog : public GameBaseDialog {
 public:
  static FailedDialog* create();
  bool init() override;
  void initUI();
  void showUI();
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  void onMenuClicked();
  void onAgainClicked();
  /// The frame moves by `offset`, then the map opens in `mode` inside a 1.0 s fade.
  void replaceScene(const fz::Vec2& offset, int mode);
  void addTargetsNode();
  fz::Node* createTargetNode(int type, int progress, int count);
};
