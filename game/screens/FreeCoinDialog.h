// The small notice shown over the shop while the free video is asked for: "10 free coins" and a
// button that takes it away.
#pragma once
#include "level/BaseDialog.h"

class FreeCoinDialog : public BaseDialog {
 public:
  static FreeCoinDialog* create();
  bool init() override;
  /// The back key closes this window, as its close button does, and goes no further.
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;
  void initUI();
  void onGetClicked();
};
