// The goals dialog at the start of a level: the goals large in the middle of the screen; after a
// second they fly into the goal display on curved paths, the frame drops away, and the dialog
// decides whether the level's tutorial starts or play begins.
#pragma once
#include "engine/base/Ref.h"
#include "level/ShopBaseDialog.h"

class TargetDialog : public ShopBaseDialog {
 public:
  static TargetDialog* create();
  bool init() override;
  void initUI();

  /// The goals' pictures fly from their place in the dialog to the goal display's counters.
  void moveTarget();
  /// Sends "showNewGuide" when the level's tutorial is due, else lets play begin.
  void showNewGuide();
  void addTargetsNode();
  /// One goal of the row: its picture, and unless in the event mode "x" and the count.
  fz::Node* createTargetNode(int type, int count, fz::Sprite** image);

  fz::Sprite* getFrame() const { return mFrame; }
  size_t getTargetSpriteCount() const { return mTargetSpriteArr.size(); }
  /// Goal pictures still flying.
  int getFlyingCount() const { return mFlyingCount; }

 private:
  fz::Node* mTargetRow = nullptr;
  fz::RefVector<fz::Sprite> mTargetSpriteArr;
  int mFlyingCount = 0;
};
