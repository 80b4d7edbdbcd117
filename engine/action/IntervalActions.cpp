/*
 * Animates a node's position, scale, rotation, opacity, colour and visibility from a progress
 * value. For the interval actions, startWithTarget records the node's state and update computes
 * the value for t from that record, not from the previous frame's result, so the start must come
 * first. Position actions also remember what they last wrote, to detect shifts made from
 * elsewhere. The To variants of move, jump and curve reuse the By versions by turning an absolute
 * goal into an offset at start. Instants ignore t and apply their change in update.
 */
#include "engine/action/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace fz {

// Moves combine: each frame a move adds only its own change, so two moves on one node (or a move
// while something else sets the position) add up instead of fighting.

MoveBy* MoveBy::create(float d, const Vec2& delta) { return createAuto<MoveBy>(d, delta); }
bool MoveBy::init(float d, const Vec2& delta) {
  mDelta = delta;
  return initWithDuration(d);
}
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Setting both to the same point makes the first update see no outside shift.
  mStart = mPrevious = target->getPosition();
}
void MoveBy::update(float t) {
  if (!mTarget) return;
  Vec2 current = mTarget->getPosition();
  // If this action last wrote (10, 0) and the node now stands at (13, 0), the origin gains (3, 0)
  // and the rest of the path shifts with it.
  mStart += current - mPrevious;
  Vec2 next = mStart + mDelta * t;
  mTarget->setPosition(next);
  mPrevious = next;
}

MoveTo* MoveTo::create(float d, const Vec2& p) { return createAuto<MoveTo>(d, p); }
bool MoveTo::init(float d, const Vec2& p) {
  mEnd = p;
  return initWithDuration(d);
}
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // The offset can be known only now: a node at (2, 0) with a goal of (10, 0) gets (8, 0). A shift
  // from elsewhere during the run moves the end point too.
  mDelta = mEnd - target->getPosition();
}

JumpBy* JumpBy::create(float d, const Vec2& delta, float h, int jumps) {
  return createAuto<JumpBy>(d, delta, h, jumps);
}
bool JumpBy::init(float d, const Vec2& delta, float h, int jumps) {
  mDelta = delta;
  mHeight = h;
  // With zero jumps the arc would be flat, so at least one is kept.
  mJumps = jumps < 1 ? 1 : jumps;
  return initWithDuration(d);
}
void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mStart = mPrevious = target->getPosition();
}
void JumpBy::update(float t) {
  if (!mTarget) return;
  // Progress within the current jump. The factor 4 * frac * (1 - frac) peaks at 1 when frac is
  // 0.5, so with two jumps the node is at full height at t = 0.25 and 0.75.
  float frac = std::fmod(t * mJumps, 1.0f);
  // An easing wrapper can pass t above 1, where another jump would begin; the height is held at
  // zero instead.
  if (t >= 1) frac = 0;
  float y = mHeight * 4 * frac * (1 - frac) + mDelta.y * t;
  float x = mDelta.x * t;
  Vec2 current = mTarget->getPosition();
  mStart += current - mPrevious;
  Vec2 next = mStart + Vec2(x, y);
  mTarget->setPosition(next);
  mPrevious = next;
}

JumpTo* JumpTo::create(float d, const Vec2& p, float h, int jumps) { return createAuto<JumpTo>(d, p, h, jumps); }
bool JumpTo::init(float d, const Vec2& p, float h, int jumps) {
  mEnd = p;
  // The real offset depends on where the node stands, so a zero is passed here and replaced in
  // startWithTarget.
  return JumpBy::init(d, Vec2(), h, jumps);
}
void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  mDelta = mEnd - target->getPosition();
}

namespace {
// Cubic Bezier for one coordinate. The weights add up to 1: the result is a at t = 0, d at t = 1,
// and at t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
  float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float d, const BezierConfig& c) { return createAuto<BezierBy>(d, c); }
bool BezierBy::init(float d, const BezierConfig& c) {
  mConfig = c;
  return initWithDuration(d);
}
void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mStart = mPrevious = target->getPosition();
}
void BezierBy::update(float t) {
  if (!mTarget) return;
  // The first point is 0 because the curve is an offset from mStart.
  float x = bezierAt(0, mConfig.controlPoint1.x, mConfig.controlPoint2.x, mConfig.endPosition.x, t);
  float y = bezierAt(0, mConfig.controlPoint1.y, mConfig.controlPoint2.y, mConfig.endPosition.y, t);
  Vec2 current = mTarget->getPosition();
  mStart += current - mPrevious;
  Vec2 next = mStart + Vec2(x, y);
  mTarget->setPosition(next);
  mPrevious = next;
}
BezierBy* BezierBy::reverse() const {
  BezierConfig r;
  r.endPosition = -mConfig.endPosition;
  // The way back starts at the old end, so the control points swap and are measured from there.
  // With end (10, 0) and controls (2, 5) and (8, 5), the new ones are (-2, 5) and (-8, 5).
  r.controlPoint1 = mConfig.controlPoint2 - mConfig.endPosition;
  r.controlPoint2 = mConfig.controlPoint1 - mConfig.endPosition;
  return create(mDuration, r);
}

BezierTo* BezierTo::create(float d, const BezierConfig& c) { return createAuto<BezierTo>(d, c); }
bool BezierTo::init(float d, const BezierConfig& c) {
  mToConfig = c;
  return BezierBy::init(d, c);
}
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  Vec2 s = target->getPosition();
  // mToConfig keeps the absolute points, so a later start from another position computes fresh
  // offsets.
  mConfig.controlPoint1 = mToConfig.controlPoint1 - s;
  mConfig.controlPoint2 = mToConfig.controlPoint2 - s;
  mConfig.endPosition = mToConfig.endPosition - s;
}

ScaleTo* ScaleTo::create(float d, float s) { return createAuto<ScaleTo>(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return createAuto<ScaleTo>(d, sx, sy); }
bool ScaleTo::init(float d, float sx, float sy) {
  mEndX = sx;
  mEndY = sy;
  return initWithDuration(d);
}
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mStartX = target->getScaleX();
  mStartY = target->getScaleY();
  mDeltaX = mEndX - mStartX;
  mDeltaY = mEndY - mStartY;
}
void ScaleTo::update(float t) {
  if (!mTarget) return;
  mTarget->setScaleX(mStartX + mDeltaX * t);
  mTarget->setScaleY(mStartY + mDeltaY * t);
}

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
  auto* a = new ScaleBy();
  a->init(d, sx, sy);
  a->autorelease();
  return a;
}
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // The end values are factors here, so the deltas from the base start are replaced. A scale of 2
  // with factor 3 gets a delta of 4 and ends at 6.
  mDeltaX = mStartX * mEndX - mStartX;
  mDeltaY = mStartY * mEndY - mStartY;
}

RotateTo* RotateTo::create(float d, float deg) { return createAuto<RotateTo>(d, deg); }
bool RotateTo::init(float d, float deg) {
  mEnd = deg;
  return initWithDuration(d);
}
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Drops whole turns before comparing. From 350 to 10 the difference is -340, which becomes +20,
  // so the node turns on to 370 instead of going back almost a full turn.
  mStart = std::fmod(target->getRotation(), 360.0f);
  mDiff = mEnd - mStart;
  if (mDiff > 180) mDiff -= 360;
  if (mDiff < -180) mDiff += 360;
}
void RotateTo::update(float t) {
  if (mTarget) mTarget->setRotation(mStart + mDiff * t);
}

RotateBy* RotateBy::create(float d, float delta) { return createAuto<RotateBy>(d, delta); }
bool RotateBy::init(float d, float delta) {
  mDelta = delta;
  return initWithDuration(d);
}
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Whole turns are kept, since the delta is added to whatever angle the node has.
  mStart = target->getRotation();
}
void RotateBy::update(float t) {
  if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

FadeTo* FadeTo::create(float d, uint8_t o) { return createAuto<FadeTo>(d, o); }
bool FadeTo::init(float d, uint8_t o) {
  mTo = o;
  return initWithDuration(d);
}
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mFrom = target->getOpacity();
}
void FadeTo::update(float t) {
  // Rounds to the nearest step instead of cutting off: from 0 to 255 at t = 0.5, 127.5 becomes
  // 128.
  if (mTarget) mTarget->setOpacity(uint8_t(std::lround(mFrom + (float(mTo) - mFrom) * t)));
}

// Sets just the goal; the fade starts from the node's current opacity, so a node already at 255
// shows no change.
FadeIn* FadeIn::create(float d) {
  auto* a = new FadeIn();
  a->init(d, 255);
  a->autorelease();
  return a;
}
FadeTo* FadeIn::reverse() const { return FadeOut::create(mDuration); }

FadeOut* FadeOut::create(float d) {
  auto* a = new FadeOut();
  a->init(d, 0);
  a->autorelease();
  return a;
}
FadeTo* FadeOut::reverse() const { return FadeIn::create(mDuration); }

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) { return createAuto<TintTo>(d, Color3B(r, g, b)); }
bool TintTo::init(float d, Color3B to) {
  mTo = to;
  return initWithDuration(d);
}
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mFrom = target->getColor();
}
void TintTo::update(float t) {
  if (!mTarget) return;
  // Mixes one channel; the float conversion and rounding work as in FadeTo.
  auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (float(b) - a) * t)); };
  mTarget->setColor(Color3B(mix(mFrom.r, mTo.r), mix(mFrom.g, mTo.g), mix(mFrom.b, mTo.b)));
}

Blink* Blink::create(float d, int blinks) { return createAuto<Blink>(d, blinks); }
bool Blink::init(float d, int blinks) {
  mBlinks = blinks < 1 ? 1 : blinks;
  return initWithDuration(d);
}
void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mOriginalVisible = target->isVisible();
}
void Blink::update(float t) {
  if (!mTarget) return;
  // Ends on the visibility found at start, whatever phase the blinking is in.
  if (t >= 1) {
    mTarget->setVisible(mOriginalVisible);
    return;
  }
  float slice = 1.0f / mBlinks;
  float m = std::fmod(t, slice);
  // Each slice is hidden first, then visible. With two blinks a slice is 0.5, so the node is
  // hidden up to t = 0.25 and shown from there until 0.5.
  mTarget->setVisible(m > slice / 2);
}
void Blink::stop() {
  // Covers a stop in mid-blink, which could otherwise leave the node hidden. It comes before the
  // base stop, while the target is still at hand.
  if (mTarget) mTarget->setVisible(mOriginalVisible);
  ActionInterval::stop();
}

Show* Show::create() { return createAuto<Show>(); }
void Show::update(float) {
  if (mTarget) mTarget->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAuto<Hide>(); }
void Hide::update(float) {
  if (mTarget) mTarget->setVisible(false);
}
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAuto<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
  if (mTarget) mTarget->setVisible(!mTarget->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAuto<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
  if (mTarget) mTarget->removeFromParentAndCleanup(mCleanup);
}

Place* Place::create(const Vec2& p) { return createAuto<Place>(p); }
void Place::update(float) {
  // A move running on the same node takes this as an outside shift and carries on from the new
  // place.
  if (mTarget) mTarget->setPosition(mPosition);
}

}  // namespace fz
