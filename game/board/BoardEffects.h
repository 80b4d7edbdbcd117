// Small helpers shared by the goal display, the shuffle and the creatures: a sound effect that
// honours the player's switch, and a frame animation over numbered pictures that the animation
// catalogue does not list (sheet frames or image files, whichever the build ships).
#pragma once
#include <string>

#include "engine/action/Animation.h"

/// Plays the named effect when the board's listener has sound effects on.
void playBoardEffect(const std::string& name);
/// Frames printf(pattern, 1..count), `delay` seconds each; nullptr (logged) when none is found.
fz::Animate* createFrameAnimate(const std::string& pattern, int count, float delay);
