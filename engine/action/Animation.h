// Frame animations: a list of sprite frames shown one after another at a fixed delay. Animate
// plays one on a sprite and, when asked (the default), puts back the frame shown before it.
#pragma once
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/SpriteFrame.h"

namespace fz {

class Animation : public Ref {
 public:
  static Animation* create();
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned loops = 1);
  bool init() { return true; }
  void addSpriteFrame(SpriteFrame* frame);
  /// Adds the named frame of the frame cache; false (logged) when it is missing.
  bool addSpriteFrameWithName(const std::string& name);
  /// Adds an image file as a frame; false (logged) when it is missing.
  bool addSpriteFrameWithFile(const std::string& fileName);
  void setDelayPerUnit(float d) { mDelayPerUnit = d; }
  float getDelayPerUnit() const { return mDelayPerUnit; }
  void setLoops(unsigned loops) { mLoops = loops < 1 ? 1 : loops; }
  unsigned getLoops() const { return mLoops; }
  void setRestoreOriginalFrame(bool on) { mRestoreOriginalFrame = on; }
  bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }
  const RefVector<SpriteFrame>& getFrames() const { return mFrameArr; }
  /// Frames times delay times loops.
  float getDuration() const { return float(mFrameArr.size()) * mDelayPerUnit * float(mLoops); }
  Animation* clone() const;

 private:
  RefVector<SpriteFrame> mFrameArr;
  float mDelayPerUnit = 0.1f;
  unsigned mLoops = 1;
  bool mRestoreOriginalFrame = true;
};

class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  bool init(Animation* animation);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Animate* clone() const override;
  Animate* reverse() const override;
  Animation* getAnimation() const { return mAnimation.get(); }

 private:
  RefPtr<Animation> mAnimation;
  RefPtr<SpriteFrame> mOriginalFrame;
  int mShown = -1;
};

}  // namespace fz
