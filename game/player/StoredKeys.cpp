/*
 * Describes the stored settings as one table of keys and answers what a given key currently reads
 * as. A lookup goes through find, which tests the name against the table rows in order, and read
 * then uses the matching row to choose the stored key, the decoding and the fallback. Scrambled
 * rows pass through SdStore for both key and value, while plain rows go straight to the key-value
 * store. Nothing here writes to the store, so asking for a missing key leaves it missing.
 */
#include "player/StoredKeys.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/WallClock.h"
#include "engine/io/KeyValueStore.h"
#include "player/SdStore.h"

namespace {

using T = StoredKeys::Type;
using D = StoredKeys::Default;

// A D::Value row must carry a non-null text, because read builds a std::string from it; the other
// two kinds carry nullptr. Rows without "%d" leave both index bounds at 0, and these are not
// looked at for them. Scrambled rows are Int or String, the two forms the scrambled branch of read
// fills in.
const std::vector<StoredKeys::Entry> kTable = {
    // Profile and progress (scrambled).
    {"max_level", true, T::Int, D::Value, "1"},
    {"level_star_num_%d", true, T::Int, D::Value, "0", 0, 119},
    {"coin_num", true, T::Int, D::Value, "100"},
    {"life_num", true, T::Int, D::Value, "5"},
    {"is_play_music", true, T::Int, D::Value, "1"},
    {"is_play_effect", true, T::Int, D::Value, "1"},
    // The sound levels while on, 1-100; a store from before them has the switches alone (read as
    // 100 or 0 %).
    {"music_volume", true, T::Int, D::None, nullptr},
    {"effect_volume", true, T::Int, D::None, nullptr},
    {"is_reduce_motion", true, T::Int, D::Value, "0"},
    {"is_quick_celebrate", true, T::Int, D::Value, "0"},
    {"is_show_hint", true, T::Int, D::Value, "1"},
    {"is_tap_link", true, T::Int, D::Value, "0"},
    {"is_one_switch", true, T::Int, D::Value, "0"},
    {"switch_tenths", true, T::Int, D::Value, "15"},
    {"is_battery_saver", true, T::Int, D::Value, "0"},
    {"prop_bottle", true, T::Int, D::Value, "3"},
    {"prop_donut", true, T::Int, D::Value, "3"},
    {"prop_ice", true, T::Int, D::Value, "3"},
    // Lives timer and calendar (scrambled).
    {"latest_login_year", true, T::Int, D::CurrentDate, nullptr},
    {"latest_login_month", true, T::Int, D::CurrentDate, nullptr},
    {"latest_login_day", true, T::Int, D::CurrentDate, nullptr},
    {"latest_login_hour", true, T::Int, D::CurrentDate, nullptr},
    {"latest_login_min", true, T::Int, D::CurrentDate, nullptr},
    {"latest_login_sec", true, T::Int, D::CurrentDate, nullptr},
    {"unlimited_time_count", true, T::Int, D::Value, "0"},
    {"life_time_count", true, T::Int, D::Value, "0"},
    {"cold_time_count", true, T::Int, D::Value, "0"},
    {"count", true, T::Int, D::Value, "0"},
    {"is_in_unlimited", true, T::Int, D::Value, "0"},
    {"is_in_coldtime", true, T::Int, D::Value, "0"},
    // Level map and title scene (scrambled).
    {"map_posy", true, T::Int, D::Value, "0"},
    {"is_show_rate", true, T::Int, D::Value, "0"},
    {"V", true, T::Int, D::Value, "0"},
    {"PIC", true, T::String, D::Value, ""},
    {"url", true, T::String, D::Value, ""},
    // Plain keys.
    {"GiveLife", false, T::Int, D::Value, "0"},
    {"AddMove5", false, T::Int, D::Value, "0"},
    {"dayLoadIconCanJump", false, T::Bool, D::Value, "false"},
    {"AlreadyReceiveReward", false, T::Bool, D::Value, "false"},
    {"ReceiveRewardDay", false, T::Int, D::Value, "1"},
    {"oneDayPlayNumber", false, T::Int, D::Value, "2"},
    {"isNewYearLayer", false, T::Bool, D::Value, "false"},
    {"isOnePlayNewYear", false, T::Bool, D::Value, "true"},
    {"newYearMaxLevel", false, T::Int, D::Value, "0"},
    {"newYearLevel%d", false, T::Int, D::Value, "0", 0, 8},
    {"showRedPackageAniamte%d", false, T::Bool, D::Value, "true", 0, 9},
    {"canReceiveNengLi", false, T::Bool, D::Value, "true"},
    {"GuoJiangNumber", false, T::Int, D::Value, "0"},
    {"GuoJiangNumberBest", false, T::Int, D::Value, "0"},
    {"GuoJiangNumberlocal", false, T::Int, D::Value, "0"},
    {"SpringMapNumber", false, T::Int, D::Value, "1"},
    {"SpringShareNumber", false, T::Int, D::Value, "1"},
    {"userConjianLife", false, T::Int, D::Value, "0"},
    {"UserGuobenciLevel", false, T::Int, D::Value, "0"},
    {"IsHaveGuide%d", false, T::Bool, D::Value, "false", 0, 999},
    {"isNewUser", false, T::Bool, D::Value, "false"},
    {"isnewplayerWK", false, T::Bool, D::Value, "true"},
    {"isFromLevelScene", false, T::Bool, D::Value, "false"},
    {"sureNewYearWin", false, T::Bool, D::None, nullptr},
    {"sureGoNextLevel", false, T::Bool, D::None, nullptr},
    {"DayLoadCanShare", false, T::Bool, D::None, nullptr},
    {"liveCanShare", false, T::Bool, D::None, nullptr},
    // The daily puzzle: the days whose counted try was taken, and the last counted result code.
    {"daily_tried_days", false, T::String, D::Value, ""},
    {"daily_counted_code", false, T::String, D::Value, ""},
};

// Matches "prefix%dsuffix" against name with a plain decimal (no sign, no leading zero) in range.
bool matchPattern(const StoredKeys::Entry& e, const std::string& name) {
  const char* mark = std::strstr(e.name, "%d");
  // Without a "%d" the row stands for one key only, so the whole name must be equal.
  if (!mark) return name == e.name;
  std::string prefix(e.name, mark);
  std::string suffix(mark + 2);
  // At least one character must remain for the number: "newYearLevel" alone is as long as its
  // prefix and is refused here. This also keeps the length subtraction below from wrapping round.
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Each number has one spelling, so "level_star_num_7" matches and "level_star_num_07" does not,
  // while a lone "0" is allowed. The four-digit limit covers the largest index in the table, 999,
  // and keeps atoi well inside an int.
  if (digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  int n = std::atoi(digits.c_str());
  // Both ends count: for "level_star_num_%d" the number 119 is accepted and 120 is refused.
  return n >= e.minIndex && n <= e.maxIndex;
}

// Gives the fields just as localtime_r fills them, so the year counts from 1900 and the month from
// 0. March 2024 reads as 124 and 2, the same form TimeSystem stores.
int currentDateField(const std::string& name) {
  time_t now = time_t(fz::WallClock::nowSeconds());
  struct tm t{};
  localtime_r(&now, &t);
  if (name == "latest_login_year") return t.tm_year;
  if (name == "latest_login_month") return t.tm_mon;
  if (name == "latest_login_day") return t.tm_mday;
  if (name == "latest_login_hour") return t.tm_hour;
  if (name == "latest_login_min") return t.tm_min;
  // Reached for "latest_login_sec", the one CurrentDate key not tested above.
  return t.tm_sec;
}

}  // namespace

const std::vector<StoredKeys::Entry>& StoredKeys::getTable() { return kTable; }

// Walks the table and returns the first match. The pointer refers to an element of the constant
// table, so callers must not free it.
const StoredKeys::Entry* StoredKeys::find(const std::string& name) {
  for (const Entry& e : kTable)
    if (matchPattern(e, name)) return &e;
  return nullptr;
}

StoredKeys::Value StoredKeys::read(const std::string& name) {
  Value v;
  const Entry* e = find(name);
  if (!e) return v;
  // Set before the store is asked, so a key that is in the table but not stored is still known.
  v.known = true;
  v.type = e->type;
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  // The key is built from the full name with its number filled in, not from the "%d" pattern, so
  // each index has its own stored entry.
  std::string storedKey = e->scrambled ? std::string(SdStore::ecryptKey(name.c_str())) : name;
  // Asking for presence first keeps a stored 0 or false apart from a missing key, which may have
  // another default.
  if (!store->hasKey(storedKey)) {
    if (e->defaultKind == Default::None) {
      v.isNull = true;
    } else if (e->defaultKind == Default::CurrentDate) {
      v.intValue = currentDateField(name);
    } else {
      std::string text = e->defaultText;
      // One default text fills all three value fields, and the caller picks the one that v.type
      // names. For "true" the bool becomes true; for "5" it stays false.
      v.intValue = SdStore::textToInt(text);
      v.boolValue = text == "true";
      v.stringValue = text;
    }
    return v;
  }
  if (e->scrambled) {
    // Scrambled values are kept as text, so the string is filled in for Int rows too, next to the
    // number parsed from it.
    std::string text = SdStore::decodeValue(store->getString(storedKey));
    v.stringValue = text;
    v.intValue = SdStore::textToInt(text);
  } else if (e->type == Type::Bool) {
    v.boolValue = store->getBool(storedKey);
  } else if (e->type == Type::Int) {
    v.intValue = store->getInt(storedKey);
  } else {
    v.stringValue = store->getString(storedKey);
  }
  return v;
}
