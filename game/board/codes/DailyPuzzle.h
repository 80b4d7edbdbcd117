// The daily puzzle, decided from the date alone: no server, the same level and seed for every
// player on every build. The day is the UTC date, counted in days since 1970-01-01. Levels come
// from the daily pool (content/daily/pool.txt, compiled in): shipped levels the players on the
// board model rate as fair and testing (the expert wins at least 80 % of seeds, the casual player
// 40-70 %). The pool is dealt in rounds: each round of pool-size days is one fixed shuffle of it,
// so a level comes back only after every other one has had its day.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/BoardBuild.h"

namespace codes {

struct PoolLevel {
  int level = 0;
  uint32_t hash = 0;  // levelHash of the level's source when the pool was rated
};

/// The pool, in the table's order.
const std::vector<PoolLevel>& dailyPool();

/// The first and last days that have a puzzle (2026-01-01 to 2149-12-31: the code stores the day
/// in 16 bits).
int firstDailyDay();
int lastDailyDay();

/// Days since 1970-01-01 of "YYYY-MM-DD"; false for anything else or a date that does not exist.
bool parseDate(const std::string& text, int& day);
/// "YYYY-MM-DD" of a day.
std::string formatDate(int day);
/// The UTC day of a moment (seconds since the epoch).
int dayOfTime(int64_t unixSeconds);

struct DailyPick {
  int day = 0;
  int level = 0;
  uint32_t seed = 0;  // 1 .. 2^31 - 1
  uint32_t hash = 0;  // the pool's hash of that level
};
/// The day's puzzle; false outside the days that have one (or with an empty pool).
bool dailyFor(int day, DailyPick& out);

/// FNV-1a over everything the board is built from (size, objects in order, shown elements,
/// goals, moves): a level changed in any way gets another hash.
uint32_t levelHash(const model::BoardSource& source);

/// The result as a few lines to paste anywhere: the day and level, the stars, the moves used of
/// the moves given, first try or practice, and a bar of the moves (one mark a move used).
std::string resultPicture(int day, int level, bool won, int stars, int movesUsed, int movesGiven, bool practice);

}  // namespace codes
