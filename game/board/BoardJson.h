// The live board as one line of JSON, for the script harness and for tests that compare boards:
// {"rows":R,"cols":C,"cells":[[cell,...],...]} with cells[row][col] and row 0 at the bottom.
#pragma once
#include <string>

class GameMap;

/// Every cell of the map with its element, flags, covers and walls.
std::string boardToJson(const GameMap* map);
