/*
 * Turns a date into a day number, the day number into a level and a seed, and a finished game into
 * text to share. It is integer arithmetic on constants and the compiled-in pool, with no clock and
 * no stored state. Changing the pool's size or order, or a mixing constant, therefore changes the
 * puzzles of past days too.
 */
#include "board/codes/DailyPuzzle.h"

#include <cstdio>

namespace codes {
namespace {

// Howard Hinnant's days-from-civil and civil-from-days (proleptic Gregorian calendar).
int daysFromCivil(int y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day comes last.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // March 1 is day 0 of that year; January 1 is (153 * 10 + 2) / 5 = 306.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so negative days are shifted first to round down.
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

uint64_t splitmix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

struct Fnv {
  uint32_t h = 2166136261u;
  void add(int32_t v) {
    for (int i = 0; i < 4; ++i) {
      // Low byte first by shifting, so the hash does not depend on the machine's byte order.
      h ^= uint8_t(uint32_t(v) >> (8 * i));
      h *= 16777619u;
    }
  }
};

const std::vector<PoolLevel> kPool = {
#include "daily_pool.inc"
};

}  // namespace

const std::vector<PoolLevel>& dailyPool() { return kPool; }

int firstDailyDay() { return daysFromCivil(2026, 1, 1); }
int lastDailyDay() { return daysFromCivil(2149, 12, 31); }

bool parseDate(const std::string& text, int& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  // Only digits reach stoi here, so it cannot throw or accept a sign or a space.
  const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(5, 2)), d = std::stoi(text.substr(8, 2));
  if (m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  day = daysFromCivil(y, m, d);
  return true;
}

std::string formatDate(int day) {
  int y = 0, m = 0, d = 0;
  civilFromDays(day, y, m, d);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

int dayOfTime(int64_t unixSeconds) {
  // Rounds down before 1970 as well: second -1 gives -86400 / 86400 = day -1.
  return int(unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400);
}

bool dailyFor(int day, DailyPick& out) {
  if (day < firstDailyDay() || day > lastDailyDay() || kPool.empty()) return false;
  const int n = int(kPool.size());
  const int since = day - firstDailyDay();
  // With a pool of 10, the day 23 days after the first is place 3 of round 2.
  const int round = since / n, place = since % n;
  // This round's order: a Fisher-Yates shuffle of the pool from the round's own numbers.
  std::vector<int> order(size_t(n), 0);
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  // The whole order is rebuilt from the round number at each call, so no day depends on an earlier
  // call.
  uint64_t x = splitmix(0xDA11ull * 1000003ull + uint64_t(round));
  for (int i = n - 1; i > 0; --i) {
    x = splitmix(x);
    const int j = int(x % uint64_t(i + 1));
    std::swap(order[size_t(i)], order[size_t(j)]);
  }
  const PoolLevel& pick = kPool[size_t(order[size_t(place)])];
  out.day = day;
  out.level = pick.level;
  out.hash = pick.hash;
  // The remainder is 0 to 2^31 - 2; adding one keeps the seed from being 0.
  out.seed = uint32_t(splitmix(0x5EEDull << 32 | uint32_t(day)) % 0x7FFFFFFFull) + 1;
  return true;
}

uint32_t levelHash(const model::BoardSource& s) {
  Fnv f;
  f.add(s.rows);
  f.add(s.cols);
  // Each list is preceded by its length, so an entry cannot pass from one list to the next without
  // changing the bytes hashed.
  f.add(int32_t(s.things.size()));
  for (const model::PlacedThing& t : s.things) {
    f.add(t.row);
    f.add(t.col);
    f.add(t.type);
    f.add(t.num);
  }
  f.add(int32_t(s.shown.size()));
  for (const model::ShownElement& e : s.shown) {
    f.add(e.type);
    f.add(e.weight);
  }
  f.add(int32_t(s.goals.size()));
  for (const model::Goal& g : s.goals) {
    f.add(g.type);
    f.add(g.count);
  }
  f.add(s.moves);
  return f.h;
}

std::string resultPicture(int day, int level, bool won, int stars, int movesUsed, int movesGiven, bool practice) {
  std::string out = "Fizzlemoor daily " + formatDate(day) + " (level " + std::to_string(level) + ")\n";
  for (int i = 0; i < 3; ++i) out += i < stars ? "\u2605" : "\u2606";
  out += won ? "  won in " : "  lost after ";
  out += std::to_string(movesUsed) + "/" + std::to_string(movesGiven) + " moves, ";
  out += practice ? "practice" : "first try";
  out += "\n";
  // The bar stops at 60 marks however many moves were given.
  for (int i = 0; i < movesGiven && i < 60; ++i) out += i < movesUsed ? (won ? "\U0001F7E9" : "\U0001F7E5") : "\u2B1C";
  return out;
}

}  // namespace codes
