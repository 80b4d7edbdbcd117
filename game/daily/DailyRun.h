// The daily puzzle being played: the day's board opened in the level scene with the day's seed,
// the links the player releases on it noted and played on a copy of the model's board, and the
// result code once that copy says the game is over. The first try of a day counts; the day is
// stored when it starts, so every later try of that day is practice. Boosters stay off during a
// daily game: a result code holds links only, and every player gets the same board and tools.
#pragma once
#include <string>
#include <vector>

#include "board/codes/DailyPuzzle.h"
#include "board/codes/ResultCode.h"

class DailyRun {
 public:
  /// Opens the puzzle of `day` (the level scene, its board built from the day's seed). False
  /// with a reason when the day has none or its level cannot be opened.
  static bool start(int day, std::string* error);
  /// Today's puzzle (the UTC date of the game's wall clock).
  static bool startToday(std::string* error);
  /// The live daily game, nullptr when the board in play is not one.
  static DailyRun* getLive();
  /// The daily game ends (the level scene left).
  static void stop();
  /// The end window of the day's game was left: with `again` the day's board opens once more
  /// (practice, the same seed), else the level map (a daily game is no step on it).
  static void afterEnd(int day, bool again);

  /// The board's hooks: a cycle starts (a released link is still held by the board), a move was
  /// spent (that link was played).
  static void noteCycleStart();
  static void noteMoveSpent();
  /// The day's board is being opened: a daily try costs no life (and a win gives none back).
  static bool isOpening();
  /// Boosters are refused while a daily game is live.
  static bool blocksBoosters() { return getLive() != nullptr; }

  const codes::DailyPick& pick() const { return mPick; }
  bool isPractice() const { return mPractice; }
  int movesGiven() const { return mStart.goals.moves; }
  int linksPlayed() const { return int(mLinks.size()); }
  bool isOver() const { return mWon || mOut; }
  bool isWon() const { return mWon; }
  int stars() const;
  /// The result code once the game is over; empty before.
  const std::string& code() const { return mCode; }
  /// The text picture of the result (moves used, stars, first try or practice).
  std::string picture() const;

 private:
  DailyRun() = default;
  void played(const model::Link& link);

  codes::DailyPick mPick;
  bool mPractice = false;
  uint32_t mHash = 0;
  model::BoardState mStart, mNow;
  std::vector<model::Link> mLinks;
  model::Link mPending;
  bool mWon = false, mOut = false;
  bool mBroken = false;  // the board and the model parted: no code
  std::string mCode;
};
