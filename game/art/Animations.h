// The numbered frame animations of the catalogue: the board names a number for each element and
// cover, the screens for their stars, halos and boosters. Frames come from the loaded sheets or
// from image files, whichever the catalogue says (and the other when the build ships it so).
#pragma once
#include <string>
#include <vector>

#include "engine/action/Animation.h"

/// Animation `type` with frames 1..count, each shown `delay` seconds; it puts the sprite's
/// previous frame back when it ends. nullptr for an unknown type or when none of its frames can
/// be found (each missing frame is logged and left out).
fz::Animate* createBoardAnimate(int type, int count, float delay);
/// createBoardAnimate, or a plain wait as long as it would have been, so a missing picture never
/// changes when the next step comes.
fz::FiniteTimeAction* animateOrWait(int type, int count, float delay);
/// The frame names animation `type` plays for `count`, in order; empty for unknown types.
std::vector<std::string> boardAnimateFrameNames(int type, int count);
/// Whether animation `type` takes its frames from image files (else from the loaded sheets).
bool isBoardAnimateFromFile(int type);
/// Frames printf(pattern, 1..count), `delay` seconds each, for numbered pictures the catalogue
/// does not list (sheet frames or image files, whichever the build ships); nullptr (logged) when
/// none is found.
fz::Animate* createFrameAnimate(const std::string& pattern, int count, float delay);
/// Decodes, while a level opens, the pictures a move shows that live in image files rather than
/// in the loaded sheets, so the first chain of a level opens no file in the middle of a move.
void preloadBoardMovePictures();
/// The names preloadBoardMovePictures decodes.
std::vector<std::string> boardMovePictureNames();
