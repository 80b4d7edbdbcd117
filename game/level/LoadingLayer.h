// The level intro: it covers the new level scene for three seconds with one of three playing tips
// and six loading dots while the board is built, then removes itself and sends
// "showTargetDialog" so that the goals dialog opens.
#pragma once
#include "engine/base/Ref.h"
#include "level/BaseDialog.h"

class LoadingLayer : public BaseDialog {
 public:
  static constexpr int kDotCount = 6;
  static constexpr float kTickInterval = 0.5f;

  static LoadingLayer* create();
  bool init() override;
  void initUI();
  void onEnter() override;
  void onExit() override;
  /// One tick every 0.5 s: the next dot, and at the sixth the end of the intro.
  void onTick(float dt);

  /// The tip shown (1, 2 or 3).
  int getTip() const { return mTip; }
  /// Tip texts by number 1-3 ("" outside).
  static std::string getTipText(int tip);
  int getVisibleDotCount() const;

 private:
  fz::Sprite* mBackground = nullptr;
  fz::Size mBackgroundSize;
  fz::RefVector<fz::Sprite> mDotArr;
  int mTickCount = 0;
  int mTip = 1;
  bool mIsDone = false;
};
