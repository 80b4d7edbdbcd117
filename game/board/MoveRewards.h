// The board's side of the move rewards at the end of a won level: which jelly cells may take a
// reward, the line elements stood in their place, and the set their one cycle pops. The goal
// display flies a mark to each and starts the cycle when the last lands.
#pragma once
#include <vector>

class Box;

namespace moverewards {

struct Placed {
  Box* old;      // still drawn over its cell until its mark lands
  Box* special;  // the board's element of the cell from now on, hidden until then
};

/// Cells that may take a reward now: plain jelly on a linkable cell without a cowhide.
int countEligible();
/// Picks `wanted` of them as the rules draw them (random cells, then the rest in order) and
/// stands a hidden line element of each cell's colour, along its row or column at random, in
/// its place. A cell whose element cannot be made is logged and left out.
std::vector<Placed> place(int wanted);
/// State 1 of the rewards cycle: every reward not yet in the elimination set joins it and its
/// line is walked with strength 1; the whole set then pops at once.
void fillSet(const std::vector<Box*>& rewards);

}  // namespace moverewards
