// Booster aiming and firing on the board (glass jar, donut, ice): the aimed cell, the cells the
// booster would affect, the visuals, and the ice's freeze and three-move countdown, whose cells
// and turns are the board model's (its ice booster and its plan of the end of a move). The jar and
// the donut end in an elimination cycle whose set the cycle builds from the aim; the ice runs no
// cycle. None of them spends a move; paying for one is the player profile's business.
#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "values/Coord.h"

namespace fz {
class Node;
}
namespace model {
struct Pos;
}

class PropLogic {
 public:
  static constexpr int kBottle = 0;
  static constexpr int kDonut = 1;
  static constexpr int kIce = 2;
  static constexpr float kCellSize = 78;
  static constexpr int kIceZOrder = 7;
  /// Drawing order of the donut sprites on the board node: above elements and their pops.
  static constexpr int kDonutZOrder = 40;
  /// Drawing order of the jar's flight and its collection on the goal display: above everything.
  static constexpr int kBottleZOrder = 70000;

  PropLogic() = default;
  virtual ~PropLogic() = default;

  Coord getUsePropCoord() const { return mUsePropCoord; }
  int getIceTurn() const { return mIceTurn; }
  /// Frozen monsters not caught yet.
  int getIceCount() const { return mIceCount; }
  /// A frozen monster's ice broke: one ice fewer on the board (whether that was the last is the
  /// cycle's plan's answer).
  void breakIce() {
    if (--mIceCount < 0) mIceCount = 0;
  }
  /// No ice counted any more (a test's fresh board).
  void clearIceCount() { mIceCount = 0; }

  // ----- aiming (points in board-node coordinates)
  /// The selected booster can be aimed at the point (the first cell, rows then columns from 0,
  /// that the point names and the booster takes: the jar an element's bounding box, not a
  /// peanut's; the donut a cell's square that is not a hole; the ice a monster cell's square); on
  /// success mUsePropCoord is that cell. Any id other than the three boosters is refused.
  bool isCanUseProp(const fz::Vec2& point);

  // ----- affected cells
  /// Recomputes and answers the cells the selected booster affects from mUsePropCoord.
  const std::vector<Coord>& getPropSelectArr();
  /// The monsters the ice would freeze (the model's rule): monster cells without a package, rows
  /// from 0 upward.
  void icePropSelect();
  /// The existing cells of the 3 x 3 square around the aim that are not holes, row by row.
  void donutPropSelect();
  /// Elements on linkable cells of the aimed element's colour, rows from 0 upward; peanuts are
  /// never taken.
  void bottlePropSelect();

  // ----- firing
  /// Fires the selected booster at mUsePropCoord, then pays for it (stock first, else coins).
  void useProp();
  void useIceProp();
  void useDonutProp();
  void useBottleProp();
  /// Ice on the cells the model froze; touch comes back when the frost has formed.
  void showFrostAnimation(const std::vector<Coord>& cells);
  void showDonutAnimation();
  /// The jar flies from the aimed element to the goal display, where the collection plays and
  /// then the cycle starts. Without a goal display the cycle starts at once.
  void showBottleAnimation();
  /// The collection on the goal display: dimming, the jar's animation, the elements flying in.
  void showBottleCollect();
  /// The ice's countdown at the end of a move, as the model's plan counted it: `turnsLeft` moves
  /// to go; when `thawed`, the ice melts off `cells` (touch waits for the melting).
  void playIceCount(int turnsLeft, bool thawed, const std::vector<model::Pos>& cells);

  /// Where the jar flies to and collects: the goal display's top bar (nullptr without one).
  static fz::Node* getTopBar();

 protected:
  /// One ice animation has ended; the last one gives touch back (and, for the frost, moves a
  /// tutorial on).
  void onPropAnimEnd(bool frost);
  static bool isInCellSquare(int row, int col, const fz::Vec2& point);

  Coord mUsePropCoord;
  std::vector<Coord> mPropSelectArr;
  int mPropAnimCount = 0;
  int mIceTurn = 0;
  int mIceCount = 0;
};
