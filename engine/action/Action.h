// Actions change a node over time. A finite action maps its progress t in [0, 1] to the node
// through update(t); containers (Sequence, Spawn, Repeat) hand the time on to their parts so that
// durations add up exactly as composed: a callback placed after a 0.5 s move fires at 0.5 s.
#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace fz {

class Node;

class Action : public Ref {
 public:
  /// Called by the action manager when the action starts on a node.
  virtual void startWithTarget(Node* target);
  /// Called when the action ends or is removed; the target is forgotten.
  virtual void stop();
  /// Advances by dt seconds of the node's time.
  virtual void step(float dt) = 0;
  /// Applies progress t in [0, 1].
  virtual void update(float t);
  virtual bool isDone() const = 0;
  /// A fresh copy that has not started.
  virtual Action* clone() const = 0;
  /// The action that undoes this one (nullptr when it cannot be reversed).
  virtual Action* reverse() const { return nullptr; }
  /// An ambient animation (a glow turning, a button breathing, a hint's finger): it asks for no
  /// full frame rate, so a screen where only such actions move is drawn at the lower ambient
  /// pace, with the same timing. Endless actions are ambient; any other can be marked so.
  virtual bool isAmbient() const { return mAmbient; }
  void setAmbient(bool on) { mAmbient = on; }

  Node* getTarget() const { return mTarget; }
  Node* getOriginalTarget() const { return mOriginalTarget; }
  void setTag(int tag) { mTag = tag; }
  int getTag() const { return mTag; }

 protected:
  Action() = default;
  Node* mTarget = nullptr;
  Node* mOriginalTarget = nullptr;
  int mTag = -1;
  bool mAmbient = false;
};

/// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return mDuration; }
  void setDuration(float d) { mDuration = d; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override { return nullptr; }

 protected:
  float mDuration = 0;
};

/// Runs over its duration; step() turns time into progress.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return mElapsed >= mDuration; }
  float getElapsed() const { return mElapsed; }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  bool initWithDuration(float d);
  float mElapsed = 0;
  bool mFirstTick = true;
};

/// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return mDone; }
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 protected:
  bool mDone = false;
};

/// Its parts one after another.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Sequence* create(FiniteTimeAction* first, A*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Sequence* clone() const override;
  Sequence* reverse() const override;

 private:
  RefVector<FiniteTimeAction> mActionArr;
  std::vector<float> mStartArr;  // start time of each part
  int mCurrent = -1;             // index of the running part; -1 before the first
  bool mCurrentStarted = false;
};

/// Its parts together; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Spawn* create(FiniteTimeAction* first, A*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Spawn* clone() const override;
  Spawn* reverse() const override;

 private:
  RefVector<FiniteTimeAction> mActionArr;
  std::vector<bool> mDoneArr;
};

/// Its inner action a number of times.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  bool isDone() const override;
  Repeat* clone() const override;
  Repeat* reverse() const override;

 private:
  RefPtr<FiniteTimeAction> mInner;
  unsigned mTimes = 1;
  unsigned mDoneTimes = 0;
};

/// Its inner action again and again; never done.
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  bool isDone() const override { return false; }
  bool isAmbient() const override { return true; }
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  ActionInterval* getInnerAction() const { return mInner.get(); }

 private:
  RefPtr<ActionInterval> mInner;
};

/// Runs its inner action faster or slower.
class Speed : public Action {
 public:
  static Speed* create(ActionInterval* action, float speed);
  bool init(ActionInterval* action, float speed);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  bool isDone() const override;
  bool isAmbient() const override;
  Speed* clone() const override;
  Speed* reverse() const override;
  void setSpeed(float s) { mSpeed = s; }
  float getSpeed() const { return mSpeed; }

 private:
  RefPtr<ActionInterval> mInner;
  float mSpeed = 1;
};

/// Waits.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  void update(float) override {}
  DelayTime* clone() const override { return create(mDuration); }
  DelayTime* reverse() const override { return create(mDuration); }
};

/// Calls a function once.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  bool init(std::function<void()> fn) {
    mFunction = std::move(fn);
    return true;
  }
  void update(float t) override;
  CallFunc* clone() const override { return create(mFunction); }
  CallFunc* reverse() const override { return create(mFunction); }

 private:
  std::function<void()> mFunction;
};

/// Calls a function with the node it runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);
  bool init(std::function<void(Node*)> fn) {
    mFunction = std::move(fn);
    return true;
  }
  void update(float t) override;
  CallFuncN* clone() const override { return create(mFunction); }

 private:
  std::function<void(Node*)> mFunction;
};

}  // namespace fz
