// Easing: wrappers that bend the progress of an interval action, and the curves themselves as
// plain functions of t in [0, 1] (tests check them at sample points against the usual formulas).
#pragma once
#include "engine/action/Action.h"

namespace fz {

namespace ease {
// The curves run from 0 at t = 0 to 1 at t = 1, up to float rounding and given a positive rate. A
// caller that needs an exact end must pin it, as ActionEase::update does.
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
// Dips to about -0.1 on the way, so an inner action can be driven slightly behind its start.
float backIn(float t);
// Rises to about 1.1 before the end, so an inner action must cope with progress above 1.
float backOut(float t);
float backInOut(float t);
// The period is the length of one swing measured in t. It is used as a divisor, so it must not be
// 0.
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
// Stays within 0 to 1, unlike the back and elastic curves, but touches 0 several times before it
// climbs to 1.
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// A rate of 1 leaves t unchanged in all three rate curves; a higher rate makes this one start more
// slowly.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
}  // namespace ease

/// Runs the inner action with its progress passed through a curve.
class ActionEase : public ActionInterval {
 public:
  // Must return true before the action is started; create() hands out a wrapper on success alone.
  bool init(ActionInterval* inner);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  // Returns a plain pointer to the action held in mInner, without giving up the wrapper's own hold
  // on it.
  ActionInterval* getInnerAction() const { return mInner.get(); }

 protected:
  // Called by update for t below 1. The result may lie outside 0 to 1 and is passed on without
  // clamping.
  virtual float ease(float t) const = 0;
  // Carries its own run state, such as a start position, so one inner action shouldn't be shared
  // between two running wrappers.
  RefPtr<ActionInterval> mInner;
};

// clone() also clones the inner action, so that the copy and the original can run on different
// nodes without overwriting each other's start values.
#define FZ_DECLARE_EASE(Name, Reverse)                                  \
  class Name : public ActionEase {                                      \
   public:                                                              \
    static Name* create(ActionInterval* inner);                         \
    Name* clone() const override { return create(mInner->clone()); }   \
    ActionInterval* reverse() const override;                          \
                                                                        \
   protected:                                                           \
    float ease(float t) const override;                                 \
  };

FZ_DECLARE_EASE(EaseSineIn, EaseSineOut)
FZ_DECLARE_EASE(EaseSineOut, EaseSineIn)
FZ_DECLARE_EASE(EaseSineInOut, EaseSineInOut)
FZ_DECLARE_EASE(EaseExponentialIn, EaseExponentialOut)
FZ_DECLARE_EASE(EaseExponentialOut, EaseExponentialIn)
FZ_DECLARE_EASE(EaseExponentialInOut, EaseExponentialInOut)
FZ_DECLARE_EASE(EaseBackIn, EaseBackOut)
FZ_DECLARE_EASE(EaseBackOut, EaseBackIn)
FZ_DECLARE_EASE(EaseBackInOut, EaseBackInOut)
FZ_DECLARE_EASE(EaseBounceIn, EaseBounceOut)
FZ_DECLARE_EASE(EaseBounceOut, EaseBounceIn)
FZ_DECLARE_EASE(EaseBounceInOut, EaseBounceInOut)
#undef FZ_DECLARE_EASE

/// Elastic curves with a period (0.3 by default).
#define FZ_DECLARE_ELASTIC(Name)                                                   \
  class Name : public ActionEase {                                                 \
   public:                                                                         \
    static Name* create(ActionInterval* inner, float period = 0.3f);               \
    Name* clone() const override { return create(mInner->clone(), mPeriod); }     \
    ActionInterval* reverse() const override;                                     \
                                                                                   \
   protected:                                                                      \
    float ease(float t) const override;                                            \
    float mPeriod = 0.3f;                                                          \
  };
FZ_DECLARE_ELASTIC(EaseElasticIn)
FZ_DECLARE_ELASTIC(EaseElasticOut)
FZ_DECLARE_ELASTIC(EaseElasticInOut)
#undef FZ_DECLARE_ELASTIC

/// Power curves t^rate.
#define FZ_DECLARE_RATE(Name)                                                   \
  class Name : public ActionEase {                                              \
   public:                                                                      \
    static Name* create(ActionInterval* inner, float rate);                     \
    Name* clone() const override { return create(mInner->clone(), mRate); }    \
    ActionInterval* reverse() const override;                                  \
                                                                                \
   protected:                                                                   \
    float ease(float t) const override;                                         \
    float mRate = 2;                                                            \
  };
FZ_DECLARE_RATE(EaseIn)
FZ_DECLARE_RATE(EaseOut)
FZ_DECLARE_RATE(EaseInOut)
#undef FZ_DECLARE_RATE

}  // namespace fz
