// The board of a BoardState as the harness's `board` command prints the live board: one compact
// JSON object, cell by cell from row 0, so a model and a game board compare as two strings.
#pragma once
#include <string>

#include "board/model/BoardState.h"

namespace model {

std::string toBoardJson(const BoardState& s);

}  // namespace model
