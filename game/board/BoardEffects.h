// A sound effect of the board that honours the player's switch, and (from art/) the frame
// animation over numbered pictures that the shuffle and the creatures play.
#pragma once
#include <string>

#include "art/Animations.h"

/// Plays the named effect when the board's listener has sound effects on.
void playBoardEffect(const std::string& name);
