// The base of the goals dialog: a dialog with a frame of its own making. It adds nothing to
// BaseDialog but the frame fields its subclass fills.
#pragma once
#include "level/BaseDialog.h"

class ShopBaseDialog : public BaseDialog {
 public:
  bool init() override;

 protected:
  fz::Sprite* mFrame = nullptr;
  fz::Size mFrameSize;
};
