// The live board as a model value: every cell, element, cover, wall and monster of the board
// layer, the play state's goals, moves and peanut count, the current record's shown elements, the
// ice booster's countdown and the generator's state. A tool or a hint can then search on copies
// of what the player sees, and a test can hold the animated board against the model.
#pragma once
#include "board/model/BoardState.h"

class GameMap;

/// The board of `map` (nullptr: the live board) as a BoardState; an empty state (0 rows) when
/// no board is open. Piece ids are the cells' order, fresh for each snapshot.
model::BoardState snapshotBoard(const GameMap* map = nullptr);

/// The live generator goes on from the state's: what the model drew on a snapshot counts as
/// drawn by the game, so the next draw is the one the model would make next.
void adoptGenerator(const model::BoardState& s);
