// Room for a finger. On a 390 px wide phone the 720 wide design is drawn at 0.54 CSS px a unit,
// so a button needs 82 design units each way to be the 44 px phone platforms ask for. Many of our
// pictures are smaller than that; rather than redraw or move them, a button's touch area (its
// content size, which is what a tap must land in) grows around the picture it shows. The picture
// stays where it was and as large as it was: the button draws it centred in its content size.
#pragma once

namespace fz {
class Button;
class Node;
}  // namespace fz

namespace touch_area {

/// The least side of a touch area, in design units.
constexpr float kMinSide = 82.0f;

/// Grows the button's content size to at least kMinSide each way as drawn in its parent, keeping
/// its picture, its title and its children exactly where they are on screen (the anchor point
/// moves with the margin, so a later setPosition places the picture as before). `drawnScale` is
/// the least scale the button is drawn at (one that pulses); 0 takes its own scale. Does nothing
/// to a button large enough, or to one without a picture (size zero: nothing can hit it anyway).
/// Safe to call again.
void grow(fz::Button* button, float drawnScale = 0);

/// grow() for every button in the subtree under `root` (root included), counting the scale of
/// the nodes between `root` and each button (a frame drawn at 0.9 holds buttons drawn at 0.9),
/// but not that of `root` itself nor of a node caught at the start of a pop from nothing.
void growAll(fz::Node* root);

}  // namespace touch_area
