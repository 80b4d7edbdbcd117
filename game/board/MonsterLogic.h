// Monsters spreading after a move: which monster grows where is the board model's, decided in
// its plan of the end of a move (with the board's random generator); this class plays the growing
// of the new monster into the chosen cell (it eats the element there, which counts for no goal,
// and the monster goal needs one more). The source monster stays where it is: monsters multiply,
// they never walk away.
#pragma once

class Grid;

class MonsterLogic {
 public:
  /// A new monster grows from the monster cell `source` into (row, col); nothing when the source
  /// holds no monster or the target is not on the board. When it arrives it eats the element
  /// there, touch comes back and the board is checked for a possible link.
  static void growMonster(Grid* source, int row, int col);
};
