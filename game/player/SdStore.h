// The scrambled entries of the stored settings: the key name is stored as "a" + the hex of its
// bytes and the value as text in the game's base64 form (BaseData). Every save flushes the
// key-value store at once, so progress is on disk the moment it changes.
#pragma once
#include <climits>
#include <initializer_list>
#include <string>
#include <utility>

class SdStore {
 public:
  /// Longest key name stored under its own key; longer names all map to the empty key.
  static constexpr unsigned kMaxKeyLength = 100;

  /// The stored key of a name ("abc" -> "a616263"), in a static buffer the next call overwrites.
  static const char* ecryptKey(const char* name);
  static void saveIntegerDataToSD(const char* name, int value);
  /// Several integers in one flush, so they reach the disk together or not at all (the calendar's
  /// six date fields must never be half old, half new).
  static void saveIntegerDataToSD(std::initializer_list<std::pair<const char*, int>> values);
  static void saveStringDataToSD(const char* name, const char* text);
  /// The stored integer, def when the key is missing; a value that is not a number reads as 0.
  static int getIntegerDataFromSD(const char* name, int def);
  /// The stored integer, def when the key is missing; a stored value outside [low, high] (a damaged
  /// or hand-edited file) reads as the nearest bound, with one log line.
  static int getIntegerDataFromSD(const char* name, int def, int low, int high);
  static std::string getStringDataFromSD(const char* name, const char* def);

  /// The encoded form of a value text (what is written to the key-value store).
  static std::string encodeValue(const std::string& text);
  /// The value text of an encoded form.
  static std::string decodeValue(const std::string& stored);
  /// Integer reading of a decoded text: leading blanks, optional sign, digits; anything else 0,
  /// values beyond the int range clamp to it.
  static int textToInt(const std::string& text);
  /// a + b kept within low..high: counts read from the store may sit at a bound already, and a sum
  /// beyond the int range would be undefined.
  static int addClamped(int a, long long b, int low = INT_MIN, int high = INT_MAX) {
    long long sum = (long long)a + b;
    return int(sum < low ? low : sum > high ? high : sum);
  }
};
