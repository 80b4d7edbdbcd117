/*
 * Interpolates a ProgressTimer's percentage linearly in t, casting the target on each update to
 * find out whether it is one.
 */
#include "engine/action/ProgressActions.h"

#include "engine/scene/ProgressTimer.h"

namespace fz {

ProgressTo* ProgressTo::create(float d, float percent) { return createAuto<ProgressTo>(d, percent); }

bool ProgressTo::init(float d, float percent) {
  mTo = percent;
  return initWithDuration(d);
}

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* timer = dynamic_cast<ProgressTimer*>(target);
  // Read at each start, so a rerun begins at the current percentage: from 40 to 100, t = 0.5 gives
  // 70.
  mFrom = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(mTarget)) timer->setPercentage(mFrom + (mTo - mFrom) * t);
}

ProgressFromTo* ProgressFromTo::create(float d, float from, float to) {
  return createAuto<ProgressFromTo>(d, from, to);
}

bool ProgressFromTo::init(float d, float from, float to) {
  mFrom = from;
  mTo = to;
  return initWithDuration(d);
}

// Both ends come from init, so no start value is read and t = 0 sets mFrom.
void ProgressFromTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(mTarget)) timer->setPercentage(mFrom + (mTo - mFrom) * t);
}

}  // namespace fz
