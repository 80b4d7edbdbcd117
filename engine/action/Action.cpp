/*
 * Turns frame time into progress on a node. ActionInterval::step() adds up seconds and passes the
 * elapsed fraction to update(); Sequence, Spawn and Repeat turn that fraction back into seconds or
 * rounds and drive their parts directly through startWithTarget(), update() and stop(), without
 * the parts' own step(). RepeatForever and Speed instead forward time to the inner action's
 * step(). A null mTarget means "stopped": container loops test it after running a part, because a
 * callback may have stopped the container. startWithTarget() has to come before the first step.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace fz {
namespace {
// Durations are summed from 1/60 s frames in float; a part counts as finished this close to its end.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// ----------------------------------------------------------------------------- Action

void Action::startWithTarget(Node* target) {
  mTarget = target;
  mOriginalTarget = target;
}

// mOriginalTarget is kept, so getOriginalTarget() still answers after the stop.
void Action::stop() { mTarget = nullptr; }

void Action::update(float) {}

// ----------------------------------------------------------------------------- ActionInterval

bool ActionInterval::initWithDuration(float d) {
  // A negative duration becomes 0, which step() turns into full progress on its first call.
  mDuration = std::max(0.0f, d);
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  mElapsed = 0;
  mFirstTick = true;
}

void ActionInterval::step(float dt) {
  mFirstTick = false;
  mElapsed += dt;
  float t = 1;
  // With a duration of 0.5, a float sum of 0.499995 already counts as the end and gives exactly t
  // = 1. A zero duration skips the division and also gives 1.
  if (mDuration > 0 && mElapsed + kTimeEpsilon < mDuration) {
    t = std::clamp(mElapsed / mDuration, 0.0f, 1.0f);
  }
  update(t);
}

// ----------------------------------------------------------------------------- ActionInstant

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  mDone = false;
}

void ActionInstant::step(float) {
  // Set before update(), so the action already reads as done while its callback runs.
  mDone = true;
  update(1);
}

// ----------------------------------------------------------------------------- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAuto<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;  // a part that could not be made is skipped, not a crash
    mActionArr.pushBack(a);
    // Pushed together with the part, so both arrays share one index. Parts of 0.5, 0 and 1 s get
    // starts 0, 0.5 and 0.5, and a total of 1.5.
    mStartArr.push_back(total);
    total += a->getDuration();
  }
  return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No part is started here. update() starts each one when its turn comes, after the earlier parts
  // have applied their final progress to the node.
  mCurrent = -1;
  mCurrentStarted = false;
}

// One call may cross several parts. Take a 0.5 s move, a callback and a 1 s move: t = 0.4 gives
// now = 0.6, so the first move gets update(1) and is stopped, the callback fires, and the second
// move starts and gets (0.6 - 0.5) / 1 = 0.1.
void Sequence::update(float t) {
  if (mActionArr.empty()) return;
  double now = double(t) * mDuration;
  if (mCurrent < 0) {
    mCurrent = 0;
    mCurrentStarted = false;
  }
  while (mCurrent < int(mActionArr.size())) {
    // The parts are held by this sequence for its life, and the action manager holds the sequence
    // while it steps: no reference of our own is needed.
    FiniteTimeAction* part = mActionArr[size_t(mCurrent)];
    if (!mCurrentStarted) {
      part->startWithTarget(mTarget);
      mCurrentStarted = true;
    }
    double start = mStartArr[size_t(mCurrent)];
    double d = part->getDuration();
    // t >= 1 finishes every remaining part whatever the rounding in the summed start times, so a
    // callback at the very end is not lost.
    if (t >= 1 || now + kTimeEpsilon >= start + d) {
      part->update(1);
      // A part's callback may have stopped the whole sequence.
      if (!mTarget) return;
      part->stop();
      ++mCurrent;
      mCurrentStarted = false;
      continue;
    }
    // The previous part may have ended a hair early through the epsilon. With now = 0.499995 and a
    // start of 0.5 this part would get negative progress, so it waits for the next call.
    if (now < start) return;
    part->update(d > 0 ? float((now - start) / d) : 1.0f);
    return;
  }
}

void Sequence::stop() {
  // Only the running part needs a stop: update() has stopped the earlier ones and the later ones
  // have not started. After a normal end mCurrent equals the size, so no part is stopped twice.
  if (mCurrent >= 0 && mCurrent < int(mActionArr.size()) && mCurrentStarted) {
    mActionArr[size_t(mCurrent)]->stop();
  }
  mCurrentStarted = false;
  ActionInterval::stop();
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> parts;
  // Parts are cloned, not shared, because the target and elapsed time live in each part.
  for (FiniteTimeAction* a : mActionArr) parts.push_back(a->clone());
  return create(parts);
}

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> parts;
  for (size_t i = mActionArr.size(); i-- > 0;) {
    FiniteTimeAction* r = mActionArr[i]->reverse();
    // One part without a reverse makes the whole sequence irreversible. Passed on, the null would
    // be skipped by init() and give a shorter sequence.
    if (!r) return nullptr;
    parts.push_back(r);
  }
  return create(parts);
}

// ----------------------------------------------------------------------------- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAuto<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    mActionArr.pushBack(a);
    longest = std::max(longest, a->getDuration());
  }
  return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Sized afresh on each start, so a restarted spawn runs all its parts again.
  mDoneArr.assign(mActionArr.size(), false);
  for (FiniteTimeAction* a : mActionArr) a->startWithTarget(target);
}

void Spawn::update(float t) {
  double now = double(t) * mDuration;
  for (size_t i = 0; i < mActionArr.size(); ++i) {
    if (mDoneArr[i]) continue;
    FiniteTimeAction* a = mActionArr[i];
    double d = a->getDuration();
    // Each part is measured against its own duration. With parts of 0.5 s and 2 s, t = 0.125 gives
    // now = 0.25 and progress 0.5 and 0.125; at t = 0.25 the short part gets 1 and is then left
    // alone.
    float local = (t >= 1 || d <= 0 || now + kTimeEpsilon >= d) ? 1.0f : float(now / d);
    a->update(local);
    // A stop() made from a callback has already stopped the unfinished parts, this one included.
    if (!mTarget) return;
    if (local >= 1) {
      a->stop();
      mDoneArr[i] = true;
    }
  }
}

void Spawn::stop() {
  // mDoneArr is empty until the first start, hence the size test; finished parts were stopped in
  // update().
  for (size_t i = 0; i < mActionArr.size(); ++i)
    if (i < mDoneArr.size() && !mDoneArr[i]) mActionArr[i]->stop();
  ActionInterval::stop();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> parts;
  for (FiniteTimeAction* a : mActionArr) parts.push_back(a->clone());
  return create(parts);
}

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> parts;
  for (FiniteTimeAction* a : mActionArr) {
    FiniteTimeAction* r = a->reverse();
    if (!r) return nullptr;
    parts.push_back(r);
  }
  return create(parts);
}

// ----------------------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAuto<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  // The other methods use mInner without a null test and rely on this refusal.
  if (!action) return false;
  mInner = action;
  mTimes = std::max(1u, times);
  return initWithDuration(action->getDuration() * float(mTimes));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mDoneTimes = 0;
  mInner->startWithTarget(target);
}

void Repeat::update(float t) {
  double total = double(t) * mTimes;
  // With 3 rounds, t = 0.5 gives total = 1.5 and reached = 1: the first round is completed, the
  // inner action restarts and gets 0.5 below. At t >= 1 the count is taken directly, so rounding
  // cannot lose the last round.
  unsigned reached = t >= 1 ? mTimes : unsigned(std::floor(total + kTimeEpsilon));
  while (mDoneTimes < reached) {
    mInner->update(1);
    if (!mTarget) return;
    mInner->stop();
    ++mDoneTimes;
    // No restart after the last round; stop() relies on this when it takes mDoneTimes < mTimes to
    // mean that the inner action is running.
    if (mDoneTimes < mTimes) mInner->startWithTarget(mTarget);
  }
  // A round counted early through the epsilon leaves total just under mDoneTimes; the max keeps
  // progress from going below 0.
  if (mDoneTimes < mTimes) mInner->update(float(std::max(0.0, total - mDoneTimes)));
}

void Repeat::stop() {
  if (mDoneTimes < mTimes) mInner->stop();
  ActionInterval::stop();
}

// The last round can complete within the epsilon, just before mElapsed reaches mDuration, so the
// round count is tested too.
bool Repeat::isDone() const { return mDoneTimes >= mTimes || ActionInterval::isDone(); }

Repeat* Repeat::clone() const { return create(mInner->clone(), mTimes); }

Repeat* Repeat::reverse() const {
  FiniteTimeAction* r = mInner->reverse();
  return r ? create(r, mTimes) : nullptr;
}

// ----------------------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAuto<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
  if (!action) return false;
  mInner = action;
  return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mInner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  // The base step() is bypassed, so this object's own mElapsed stays 0; time is kept by the inner
  // action.
  mInner->step(dt);
  // Carry the time past the end into the next round so that long runs do not drift.
  for (int guard = 0; guard < 64 && mTarget && mInner->isDone(); ++guard) {
    // Read before the restart, which resets the elapsed time. A 0.5 s inner action at 0.7 s leaves
    // 0.2 s for the next round.
    double over = double(mInner->getElapsed()) - mInner->getDuration();
    mInner->startWithTarget(mTarget);
    // An inner action without duration would be done again at once, so it gets one round per step.
    if (mInner->getDuration() <= 0 || over <= kTimeEpsilon) break;
    mInner->step(float(over));
  }
}

void RepeatForever::stop() {
  mInner->stop();
  ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return create(mInner->clone()); }

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* r = mInner->reverse();
  return r ? create(r) : nullptr;
}

// ----------------------------------------------------------------------------- Speed

Speed* Speed::create(ActionInterval* action, float speed) { return createAuto<Speed>(action, speed); }

bool Speed::init(ActionInterval* action, float speed) {
  if (!action) return false;
  mInner = action;
  mSpeed = speed;
  return true;
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  mInner->startWithTarget(target);
}

// Only the new dt is scaled, so setSpeed() changes the pace from the next step without a jump. At
// speed 2, 0.1 s counts as 0.2 s.
void Speed::step(float dt) { mInner->step(dt * mSpeed); }

void Speed::stop() {
  mInner->stop();
  Action::stop();
}

bool Speed::isDone() const { return mInner->isDone(); }
bool Speed::isAmbient() const { return mAmbient || (mInner && mInner->isAmbient()); }

Speed* Speed::clone() const { return create(mInner->clone(), mSpeed); }

Speed* Speed::reverse() const {
  ActionInterval* r = mInner->reverse();
  return r ? create(r, mSpeed) : nullptr;
}

// ----------------------------------------------------------------------------- small ones

DelayTime* DelayTime::create(float duration) { return createAuto<DelayTime>(duration); }

CallFunc* CallFunc::create(std::function<void()> fn) { return createAuto<CallFunc>(std::move(fn)); }

void CallFunc::update(float) {
  if (mFunction) {
    auto fn = mFunction;  // the call may destroy this action
    fn();
  }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createAuto<CallFuncN>(std::move(fn)); }

void CallFuncN::update(float) {
  if (mFunction) {
    // The local copy keeps the captured values alive should the call drop this action.
    auto fn = mFunction;
    fn(mTarget);
  }
}

}  // namespace fz
