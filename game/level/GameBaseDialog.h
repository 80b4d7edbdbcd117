// The frame shared by the dialogs at the start and the end of a level (play, win, fail): the big
// frame with the goals frame inside it, three empty stars and the level banner. Everything a
// subclass shows is added to the frame, so moving or scaling the frame moves the whole window.
#pragma once
#include <string>

#include "level/BaseDialog.h"

class GameBaseDialog : public BaseDialog {
 public:
  bool init() override;
  void initUI();
  /// The three empty stars, left, middle, right.
  void addStarNode();
  /// A title picture over the goals frame.
  void addTargetTitle(const std::string& image, float scale);
  /// The banner at the top of the frame: the dialog's word and the level number, or the event
  /// banner alone while an event level is played.
  void addLevelNode(const std::string& image, int level);

  fz::Sprite* getFrame() const { return mFrame; }
  fz::Sprite* getTargetFrame() const { return mTargetFrame; }
  fz::Sprite* getStar(int i) const { return (i >= 0 && i < 3) ? mStarArr[i] : nullptr; }

 protected:
  fz::Sprite* mFrame = nullptr;
  fz::Size mFrameSize;
  fz::Sprite* mTargetFrame = nullptr;
  fz::Size mTargetFrameSize;
  fz::Sprite* mStarArr[3] = {nullptr, nullptr, nullptr};
};
