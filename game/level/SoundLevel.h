// The title's music and sound switches as level buttons: each click steps the level down a
// quarter (100, 75, 50, 25, off, then 100 again); the off mark shows at 0 and a small percentage
// on the button between (none at 100 %, so the full-volume title looks as it always did).
#pragma once

namespace fz {
class Node;
}

namespace soundlevel {

/// The level a click on a switch at `level` gives.
int next(int level);
/// Shows `level` on the switch `button` (a percentage label of its own, at 1-99 only).
void show(fz::Node* button, int level);

}  // namespace soundlevel
