// What the coach needs of the game in play on any board: the board as the model read it when the
// first link was released, and every link played since, replayed on a copy of the model so that
// the game's end is known without the view. A board the player changed outside the links (a
// booster, moves bought after the end) starts a new record from the board as it then stands, so
// the links kept always replay on the board kept.
#pragma once
#include <optional>
#include <vector>

#include "board/model/BoardState.h"
#include "board/solver/Coach.h"

class PlayRecord {
 public:
  /// The board's hooks: a cycle starts (the released link is still held by the board), a move
  /// was spent (that link was played).
  static void noteCycleStart();
  static void noteMoveSpent();
  /// The record of the live board's game, nullptr before its first link.
  static const PlayRecord* live();
  /// The record is dropped (a test or a new game that must not see the last one).
  static void forget();

  /// The game kept was lost: out of moves with goals open (after the links kept).
  bool isLost() const { return mOut && !mWon; }
  const model::BoardState& opening() const { return mStart; }
  const std::vector<model::Link>& links() const { return mLinks; }
  /// The coach's answer for the lost game (asked once, then kept); nothing when the game is not
  /// lost or no move is good.
  const std::optional<solver::CoachMove>& coach() const;
  /// The board before move `index` of the record (0: the opening); the opening when out of range.
  model::BoardState boardBefore(int index) const;

 private:
  void begin(const model::BoardState& now);

  const void* mBoard = nullptr;
  model::BoardState mStart, mNow;
  std::vector<model::Link> mLinks;
  model::Link mPending;
  bool mWon = false, mOut = false;
  mutable bool mAsked = false;
  mutable std::optional<solver::CoachMove> mCoach;
};
