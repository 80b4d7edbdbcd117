// Pictures by name, for the board and the displays around it. The build may ship a picture as a
// frame of the loaded sheets or as its own image file; either is found, and a missing one logs its
// name and answers nullptr, so the caller leaves that piece out and carries on.
#pragma once
#include <string>

#include "engine/scene/Sprite.h"

/// The sheet frame of that name, else a frame over the image file; nullptr (logged) when neither.
fz::SpriteFrame* getBoardFrame(const std::string& name);
/// A sprite showing getBoardFrame(name), with the name recorded; nullptr when missing.
fz::Sprite* createBoardSprite(const std::string& name);
/// The sheet frame of that name, else a sprite of the image file as the texture cache reads it
/// (the dialogs' rule); nullptr when neither.
fz::Sprite* createSheetOrFileSprite(const std::string& name);
