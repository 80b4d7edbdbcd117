// The goals and moves of a level in play, as a value: what each goal asks for, how far the board
// has got with it, the moves left and the peanuts standing on the board, with the rules that read
// them (a goal type, all goals reached, may another peanut come, the star bar's fill). The level
// owns it and its goal display shows it; the board reads it and reports what changes it through
// its listener.
#pragma once
#include <cstddef>
#include <vector>

#include "values/Target.h"

struct Goals {
  /// What each goal asks for, in catalogue order.
  std::vector<Target> targets;
  /// The board's count of each goal, in the order of `targets`.
  std::vector<int> progress;
  int moves = 0;
  /// Peanuts on the board now.
  int peanutsOnBoard = 0;

  /// The goals and moves of a record: at most `maxTargets` goals, nothing collected yet.
  static Goals fromRecord(const std::vector<Target>& targets, int moves, std::size_t maxTargets);

  bool isTarget(int type) const;
  /// An item of `type` was collected: every goal of that type counts it.
  void collect(int type, int n);
  /// The first goal of `type` asks for `n` more (a monster spread).
  void raise(int type, int n);
  /// Every goal's count has reached what it asks for. False without goals (a custom map played
  /// freely is never won; it runs out of moves).
  bool allReached() const;
  /// Collected over asked for, over all goals; 0 when the goals add up to nothing.
  double collectedShare() const;
  /// The board may make another peanut: at most one stands on the board and those on the board
  /// plus those collected stay below the goal.
  bool mayAddPeanut(int peanutType) const;

  /// The star bar's percentage for collected / asked for = x, and the marker band x lies in
  /// (-1: none).
  static float starBarPercent(float x, int* band = nullptr);
};
