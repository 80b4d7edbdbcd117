// The smaller frame of the pause dialog: the banner picture at the centre of the screen with a
// title over it.
#pragma once
#include <string>

#include "level/BaseDialog.h"

class PauseBaseDialog : public BaseDialog {
 public:
  bool init() override;
  void initUI();
  void addTitleNode(const std::string& image);
  fz::Sprite* getFrame() const { return mFrame; }

 protected:
  fz::Sprite* mFrame = nullptr;
  fz::Size mFrameSize;
};
