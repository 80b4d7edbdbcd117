/*
 * Computes the easing curves and applies them to a wrapped interval action. Plain functions map
 * progress t to a bent value, and each class made by the macros picks one of them in its ease()
 * override. ActionEase::update passes the bent value to the inner action, which does the real work
 * on the target. The inner action must have been set by init before start, update or stop, since
 * all three forward to it.
 */
#include "engine/action/Ease.h"

#include <cmath>

namespace fz {
namespace ease {
namespace {
constexpr float kPi = 3.14159265358979323846f;
// Sets how far the back curves swing outside 0 to 1: backIn is negative while t is below kBack /
// (kBack + 1), about 0.63.
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness laid end to end; each after the first shifts t to the centre
// of its arc and adds the height of its lowest point. At t = 0.5 the second branch gives 7.5625 *
// 0.0455^2 + 0.75, about 0.766.
float bounceTime(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// At t = 0 the power is still about 0.001, so the start is pinned to 0 to avoid a small jump.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float exponentialInOut(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
  return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
}

float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
// Equals 1 - backIn(1 - t), so it passes 1 and then settles back on it.
float backOut(float t) {
  t -= 1;
  return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
  // Halving each half also halves its swing; the larger factor, about 2.595, keeps the swing near
  // 0.1 as in backIn.
  const float s = kBack * 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float elasticIn(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // A quarter period of phase makes the sine -1 once t has been shifted to 0, so the product ends
  // at 1.
  float s = period / 4;
  t -= 1;
  return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  float s = period / 4;
  // Remapped to -1..1 so that each half has its own envelope; the halves meet at 0.5.
  t = 2 * t - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}

float bounceOut(float t) { return bounceTime(t); }
float bounceIn(float t) { return 1 - bounceTime(1 - t); }
float bounceInOut(float t) {
  if (t < 0.5f) return (1 - bounceTime(1 - 2 * t)) * 0.5f;
  return bounceTime(2 * t - 1) * 0.5f + 0.5f;
}

float rateIn(float t, float rate) { return std::pow(t, rate); }
// The inverse of rateIn rather than its mirror image: at rate 2, 0.25 becomes 0.5, and rateIn
// turns 0.5 back into 0.25.
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
float rateInOut(float t, float rate) {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate);
  // With rate 2 and progress 0.75, the doubled t is 1.5 and the result is 1 - 0.5 * 0.25 = 0.875.
  return 1 - 0.5f * std::pow(2 - t, rate);
}
}  // namespace ease

// Copies the inner duration so both span the same time. On a null inner it fails, and create()
// deletes the wrapper and returns null.
bool ActionEase::init(ActionInterval* inner) {
  if (!inner) return false;
  mInner = inner;
  return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  mInner->startWithTarget(target);
}

// Forwarded so that the inner action can tidy up; a Blink, for example, restores visibility in its
// own stop.
void ActionEase::stop() {
  mInner->stop();
  ActionInterval::stop();
}

// The curve is bypassed at the end so that rounding in it can't leave the inner action just short
// of 1.
void ActionEase::update(float t) { mInner->update(t >= 1 ? 1 : ease(t)); }

// Played backwards, an ease-in becomes an ease-out, so reverse() wraps the reversed inner action
// in the paired class. It returns null when the inner action has no reverse.
#define FZ_DEFINE_EASE(Name, Reverse, fn)                              \
  Name* Name::create(ActionInterval* inner) {                          \
    auto* a = new Name();                                              \
    if (!a->init(inner)) {                                             \
      delete a;                                                        \
      return nullptr;                                                  \
    }                                                                  \
    a->autorelease();                                                  \
    return a;                                                          \
  }                                                                    \
  float Name::ease(float t) const { return ease::fn(t); }              \
  ActionInterval* Name::reverse() const {                              \
    ActionInterval* r = mInner->reverse();                             \
    return r ? static_cast<ActionInterval*>(Reverse::create(r)) : nullptr; \
  }

// In-out curves are symmetric about the middle, so they name themselves as their reverse.
FZ_DEFINE_EASE(EaseSineIn, EaseSineOut, sineIn)
FZ_DEFINE_EASE(EaseSineOut, EaseSineIn, sineOut)
FZ_DEFINE_EASE(EaseSineInOut, EaseSineInOut, sineInOut)
FZ_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, exponentialIn)
FZ_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, exponentialOut)
FZ_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, exponentialInOut)
FZ_DEFINE_EASE(EaseBackIn, EaseBackOut, backIn)
FZ_DEFINE_EASE(EaseBackOut, EaseBackIn, backOut)
FZ_DEFINE_EASE(EaseBackInOut, EaseBackInOut, backInOut)
FZ_DEFINE_EASE(EaseBounceIn, EaseBounceOut, bounceIn)
FZ_DEFINE_EASE(EaseBounceOut, EaseBounceIn, bounceOut)
FZ_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, bounceInOut)
#undef FZ_DEFINE_EASE

#define FZ_DEFINE_PARAM_EASE(Name, Reverse, fn, field)                            \
  Name* Name::create(ActionInterval* inner, float param) {                        \
    auto* a = new Name();                                                         \
    if (!a->init(inner)) {                                                        \
      delete a;                                                                   \
      return nullptr;                                                             \
    }                                                                             \
    a->field = param;                                                             \
    a->autorelease();                                                             \
    return a;                                                                     \
  }                                                                               \
  float Name::ease(float t) const { return ease::fn(t, field); }                  \
  ActionInterval* Name::reverse() const {                                         \
    ActionInterval* r = mInner->reverse();                                        \
    return r ? static_cast<ActionInterval*>(Reverse::create(r, field)) : nullptr; \
  }

FZ_DEFINE_PARAM_EASE(EaseElasticIn, EaseElasticOut, elasticIn, mPeriod)
FZ_DEFINE_PARAM_EASE(EaseElasticOut, EaseElasticIn, elasticOut, mPeriod)
FZ_DEFINE_PARAM_EASE(EaseElasticInOut, EaseElasticInOut, elasticInOut, mPeriod)
FZ_DEFINE_PARAM_EASE(EaseIn, EaseOut, rateIn, mRate)
FZ_DEFINE_PARAM_EASE(EaseOut, EaseIn, rateOut, mRate)
FZ_DEFINE_PARAM_EASE(EaseInOut, EaseInOut, rateInOut, mRate)
#undef FZ_DEFINE_PARAM_EASE

}  // namespace fz
