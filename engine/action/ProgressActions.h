// Actions that move a progress timer's percentage over time: ProgressTo from wherever it is,
// ProgressFromTo between two given values. On any other node they do nothing.
#pragma once
#include "engine/action/Action.h"

namespace fz {

class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float percent);
  bool init(float duration, float percent);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ProgressTo* clone() const override { return create(mDuration, mTo); }

 private:
  float mTo = 100, mFrom = 0;
};

class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
  bool init(float duration, float fromPercent, float toPercent);
  void update(float t) override;
  ProgressFromTo* clone() const override { return create(mDuration, mFrom, mTo); }
  ProgressFromTo* reverse() const override { return create(mDuration, mTo, mFrom); }

 private:
  float mFrom = 0, mTo = 100;
};

}  // namespace fz
