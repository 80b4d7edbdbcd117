#include "board/LineBarrier.h"

#include "board/BoardSprite.h"
#include "board/KernelGame.h"

LineBarrier* LineBarrier::create(int type, int life) { return fz::createAuto<LineBarrier>(type, life); }

bool LineBarrier::init(int type, int life) {
  fz::SpriteFrame* frame = getBoardFrame(KernelGame::getImageNameByType(type));
  if (!frame || !initWithSpriteFrame(frame)) return false;
  setResourceName(KernelGame::getImageNameByType(type));
  mLineType = type;
  mLife = life;
  setLineDirByLineType(type);
  if (mLineDir == 0) setRotation(90);
  return true;
}

void LineBarrier::setLineDirByLineType(int type) {
  if (type == 33 || type == 34) mLineDir = 0;
  else if (type == 31 || type == 32) mLineDir = 2;
}
