// A wall on one edge of a cell: its top edge (direction 0, drawn turned by 90 degrees) or its
// right edge (direction 2). A single wall takes one hit, a double wall two. Walls are stored on
// the lower or left cell of the pair they separate.
#pragma once
#include "engine/scene/Sprite.h"

class LineBarrier : public fz::Sprite {
 public:
  /// A wall of type 31 to 34 with `life` hits; nullptr when its picture is missing.
  static LineBarrier* create(int type, int life);
  bool init(int type, int life);

  virtual int getLineDir() const { return mLineDir; }
  virtual int getLife() const { return mLife; }
  virtual void setLife(int life) { mLife = life; }
  int getLineType() const { return mLineType; }

  /// 33 and 34 lie on the top edge (0), 31 and 32 on the right edge (2); others leave -1.
  void setLineDirByLineType(int type);

 private:
  int mLineDir = -1;
  int mLife = 0;
  int mLineType = 0;
};
