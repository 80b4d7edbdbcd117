// The elimination cycle of one move. It is a scene-graph node so that its repeating timers run
// with the board it is attached to (the facade moves it under each level's board layer). The
// counters shared with animation callbacks are static, as the callbacks outlive no level.
#pragma once
#include "engine/scene/Node.h"

class EliminateLogic : public fz::Node {
 public:
  static EliminateLogic* create();
  bool init() override;

  /// 0 idle; the cycle walks through 1 to 3 while a move resolves.
  virtual int getEliminateState() const { return mEliminateState; }
  virtual void setEliminateState(int state) { mEliminateState = state; }

  static int mEliminateBoxCount;
  static int mMoveBoxCount;
  static int mLinBoxCount;
  static int mEliminateIndex;
  static bool mIsEliminateEffectBox;
  static int mIceCount;

 protected:
  int mEliminateState = 0;
};
