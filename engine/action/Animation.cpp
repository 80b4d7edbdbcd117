/*
 * Builds frame lists and plays them on a sprite. Animate takes its duration from the Animation at
 * init, remembers the sprite's frame at start, and in update() turns progress into a frame index
 * counted across all loops. stop() can put the remembered frame back. On a target that is not a
 * Sprite it shows nothing, yet its time still runs.
 */
#include "engine/action/Animation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace fz {

Animation* Animation::create() { return createAuto<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned loops) {
  Animation* a = create();
  for (SpriteFrame* f : frames)
    if (f) a->addSpriteFrame(f);
  a->setDelayPerUnit(delay);
  a->setLoops(loops);
  return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (frame) mFrameArr.pushBack(frame);
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!f) {
    logMissingResource(name);
    return false;
  }
  addSpriteFrame(f);
  return true;
}

bool Animation::addSpriteFrameWithFile(const std::string& fileName) {
  Texture* tex = TextureCache::getInstance()->addImage(fileName);
  if (!tex) return false;
  addSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, float(tex->getPixelsWide()), float(tex->getPixelsHigh()))));
  return true;
}

Animation* Animation::clone() const {
  Animation* a = create();
  // The copy gets its own list but shares the frame objects.
  for (SpriteFrame* f : mFrameArr) a->addSpriteFrame(f);
  a->mDelayPerUnit = mDelayPerUnit;
  a->mLoops = mLoops;
  a->mRestoreOriginalFrame = mRestoreOriginalFrame;
  return a;
}

Animate* Animate::create(Animation* animation) { return createAuto<Animate>(animation); }

bool Animate::init(Animation* animation) {
  if (!animation) return false;
  mAnimation = animation;
  // Read once: frames added to the animation later change which frame is shown when, but not how
  // long the action lasts.
  return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mShown = -1;
  auto* sprite = dynamic_cast<Sprite*>(target);
  mOriginalFrame = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(mTarget);
  const auto& frames = mAnimation->getFrames();
  if (!sprite || frames.empty()) return;
  size_t n = frames.size();
  // With 4 frames and 2 loops total is 8; t = 0.6 gives 4.8, so index 4, which is frame 0 of the
  // second loop. The small addend keeps a product just under a whole number from showing the
  // previous frame.
  size_t total = n * mAnimation->getLoops();
  // Frame k shows from k * delay until (k + 1) * delay.
  size_t index = t >= 1 ? total - 1 : size_t(std::floor(double(t) * double(total) + 1e-6));
  // That addend can lift the index to total when t is just below 1.
  if (index >= total) index = total - 1;
  if (int(index) != mShown) {
    sprite->setSpriteFrame(frames[index % n]);
    mShown = int(index);
  }
}

void Animate::stop() {
  // Needs mTarget, so it must come before ActionInterval::stop() clears it.
  if (mAnimation->getRestoreOriginalFrame() && mTarget && mOriginalFrame) {
    if (auto* sprite = dynamic_cast<Sprite*>(mTarget)) sprite->setSpriteFrame(mOriginalFrame.get());
  }
  mOriginalFrame.reset();
  ActionInterval::stop();
}

Animate* Animate::clone() const { return create(mAnimation->clone()); }

Animate* Animate::reverse() const {
  Animation* a = mAnimation->clone();
  std::vector<SpriteFrame*> frames(a->getFrames().begin(), a->getFrames().end());
  Animation* r = Animation::createWithSpriteFrames(
      std::vector<SpriteFrame*>(frames.rbegin(), frames.rend()), a->getDelayPerUnit(), a->getLoops());
  // createWithSpriteFrames() does not take this flag, so it is carried over separately.
  r->setRestoreOriginalFrame(a->getRestoreOriginalFrame());
  return create(r);
}

}  // namespace fz
