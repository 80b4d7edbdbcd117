// The way out of a lost Spring event level: no window of its own, only the dimmed screen, which
// squashes, drops away and hands over to the level map (entry mode 2) in a 1.0 s fade.
#pragma once
#include "level/BaseDialog.h"

class replaceScene : public BaseDialog {
 public:
  static replaceScene* create();
  bool init() override;
};
