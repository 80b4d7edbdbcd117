// Building a BoardState from what a level gives: the map's size and the things its objects place
// (already as element types), the level record's shown elements, goals and moves, and the seed.
// The construction is the game's: objects in file order, then every cell from the top row down
// and right to left within a row, with a random piece drawn for each empty cell that takes one.
#pragma once
#include <string>
#include <vector>

#include "board/model/BoardState.h"

namespace model {

struct PlacedThing {
  int row = 0;
  int col = 0;
  int type = 0;  // element type (already mapped from the map id)
  int num = 0;   // a bear's number
};

struct BoardSource {
  int rows = 0;
  int cols = 0;
  std::vector<PlacedThing> things;       // in the map file's order
  std::vector<ShownElement> shown;       // element types and weights
  std::vector<Goal> goals;               // type and count (progress ignored)
  int moves = 0;
};

/// The board the game builds from `source` with the generator in state `rng`. False and a reason
/// when the source cannot make a board (size out of 1..9, more than 5 goals or 20 shown elements).
bool buildBoardState(const BoardSource& source, Rng48 rng, BoardState& out, std::string* error = nullptr);

}  // namespace model
