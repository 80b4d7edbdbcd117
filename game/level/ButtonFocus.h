// Every screen without the mouse: Tab and the arrows (or a controller's d-pad) move a focus ring
// over the buttons of the topmost window (the last dialog opened, else the screen), Space, Enter
// or the controller's A press the button in focus as a tap on it would. In a level the board's
// cursor keeps the arrows and Space while no dialog stands over it; Tab brings the ring to the
// level's own buttons there, and after the last of them gives the keys back to the board. A
// controller, which has no Tab, reaches a window's own buttons over the board (the tutorial's next
// button) with its d-pad and A. The ring shows from the first such key on and goes with a touch.
#pragma once

namespace fz {
class Node;
}

namespace buttonfocus {

/// Listens for the keys (once; later calls do nothing).
void install();
/// Once a frame after the update, paused or not: the ring follows its button, and with one
/// switch steps on by itself.
void afterUpdate();
/// The button in focus while the ring shows, else nullptr.
fz::Node* focused();
/// The ring is pressing its button (the tap the listeners hear is no finger's).
bool isPressing();

}  // namespace buttonfocus
