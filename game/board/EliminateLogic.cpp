#include "board/EliminateLogic.h"

int EliminateLogic::mEliminateBoxCount = 0;
int EliminateLogic::mMoveBoxCount = 0;
int EliminateLogic::mLinBoxCount = 0;
int EliminateLogic::mEliminateIndex = 0;
bool EliminateLogic::mIsEliminateEffectBox = false;
int EliminateLogic::mIceCount = 0;

EliminateLogic* EliminateLogic::create() { return fz::createAuto<EliminateLogic>(); }

bool EliminateLogic::init() {
  if (!fz::Node::init()) return false;
  mEliminateState = 0;
  return true;
}
