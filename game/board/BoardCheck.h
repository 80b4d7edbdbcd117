// A consistency check of the board at rest, for tests and the script harness: every element
// stands in one slot only and knows that slot, holes hold nothing, nothing is left on the board
// node outside the slots, and the elimination cycle's counters are back at zero.
#pragma once
#include <string>

class GameMap;

/// "" when the board is consistent; otherwise the first fault found, in words.
std::string findBoardFault(const GameMap* map);
