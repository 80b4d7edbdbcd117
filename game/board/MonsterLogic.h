// Monsters spreading after a move: which monster may step where and the pick of one monster and
// one direction with the board's random generator are the board model's, asked on a snapshot of
// the live board; this class plays the growing of the new monster into the chosen cell (it eats
// the element there, which counts for no goal, and the monster goal needs one more). The source
// monster stays where it is: monsters multiply, they never walk away.
#pragma once
#include <vector>

class Grid;

class MonsterLogic {
 public:
  /// Whether the monster at (row, col) can step in the i-th direction of GameMap::mFourDirection
  /// (up, down, left, right): the neighbour holds an element that is not a peanut, has no
  /// cowhide, takes links and falls, and no wall stands between.
  static bool monsterIsCanMoveOfOne(int row, int col, int i);
  /// In any of the four directions.
  static bool monsterIsCanMoveOfFour(int row, int col);
  /// The monster cells that may spread this turn, in the board's list order: no ice, no package,
  /// and a free neighbour.
  static std::vector<Grid*> findMoveMonsters();
  /// The end-of-move spreading. Nothing spreads in a move that caught a monster or while ice lies
  /// on the board; then, as when no monster can step, touch comes back at once and the board is
  /// checked for a possible link. Answers whether a monster started to spread (touch then comes
  /// back when it reaches its cell).
  static bool moveMonster();
  /// A new monster grows from the monster cell `source` into (row, col); nothing when the source
  /// holds no monster or the target is not on the board.
  static void growMonster(Grid* source, int row, int col);

  /// Seconds from the start of a spread until touch comes back (the new monster is then still
  /// growing).
  static constexpr float kTouchBackDelay = 0.9f;
};
