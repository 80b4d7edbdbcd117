// Booster aiming and firing on the board (glass jar, donut, ice): the aimed cell, the cells the
// booster would affect, and the ice's countdown.
#pragma once
#include <vector>

#include "level/Coord.h"

class PropLogic {
 public:
  PropLogic() = default;
  virtual ~PropLogic() = default;

  Coord getUsePropCoord() const { return mUsePropCoord; }
  int getIceTurn() const { return mIceTurn; }

 protected:
  Coord mUsePropCoord;
  std::vector<Coord> mPropSelectArr;
  int mPropAnimCount = 0;
  int mIceTurn = 0;
};
