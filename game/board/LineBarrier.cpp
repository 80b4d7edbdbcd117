/*
 * Makes a wall sprite from its type: init picks the picture, stores the given hits and derives the
 * edge from the type.
 */
#include "board/LineBarrier.h"

#include "board/BoardSprite.h"
#include "board/KernelGame.h"
#include "board/model/BoardIds.h"

LineBarrier* LineBarrier::create(int type, int life) { return fz::createAuto<LineBarrier>(type, life); }

bool LineBarrier::init(int type, int life) {
  fz::SpriteFrame* frame = getBoardFrame(KernelGame::getImageNameByType(type));
  if (!frame || !initWithSpriteFrame(frame)) return false;
  setResourceName(KernelGame::getImageNameByType(type));
  mLineType = type;
  mLife = life;
  setLineDirByLineType(type);
  // One picture serves both edges; only a wall on the top edge needs the quarter turn.
  if (mLineDir == model::kEdgeTop) setRotation(90);
  return true;
}

void LineBarrier::setLineDirByLineType(int type) {
  // -1 (left as it is) for types that are not walls.
  if (model::isWall(type)) mLineDir = model::wallDirOf(type);
}
