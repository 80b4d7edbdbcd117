// Reads what the board model is built from out of the level files: the map's size and objects
// ("level%d.tmx") and the level's record in the catalogue ("levels.plist": shown elements, goals,
// moves). Only the engine's file readers are used: no director, no sprite, no texture, no clock,
// so tools and tests can build real boards by the thousand.
#pragma once
#include <string>

#include "board/model/BoardBuild.h"

namespace model {

/// The map's rows, columns and the things its "object" group places, in file order. False and a
/// reason when the file cannot be read.
bool readMapSource(const std::string& tmxPath, BoardSource& out, std::string* error = nullptr);
/// The shown elements, goals and moves of level `level` (1-based) from the catalogue file.
bool readLevelRecord(const std::string& plistPath, int level, BoardSource& out, std::string* error = nullptr);
/// Both, for level `level` in the resource folder `resDir` (its map/ and plist/ folders), then the
/// board the game builds from them with the generator seeded with `seed`.
bool loadLevelBoard(const std::string& resDir, int level, long seed, BoardState& out, std::string* error = nullptr);

}  // namespace model
