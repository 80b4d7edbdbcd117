/*
 * Stores each value as encoded text under a scrambled name: ecryptKey() makes the key, BaseData
 * encodes the value, and reads decode it again. Integers travel as decimal text and so share the
 * string format. Every save flushes the KeyValueStore before returning; a failed write is logged
 * but not reported to the caller.
 */
#include "player/SdStore.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "player/BaseData.h"

// Returns a shared static buffer that the next call overwrites, so copy the result before asking
// for another key. The name "ab" gives a6162.
const char* SdStore::ecryptKey(const char* name) {
  // "a" + two hex digits per byte + the terminator.
  static char sBuffer[1 + 2 * kMaxKeyLength + 1];
  size_t len = name ? std::strlen(name) : 0;
  if (len > kMaxKeyLength) {
    fz::logDebug("Purchase System >> sd key too long (>100)");
    sBuffer[0] = '\0';
    return sBuffer;
  }
  sBuffer[0] = 'a';
  char* out = sBuffer + 1;
  for (size_t i = 0; i < len; ++i) {
    // Through unsigned char first: where char is signed, byte 0xe9 would widen to ffffffe9 and
    // only its leading ff would fit.
    std::snprintf(out, 3, "%02x", unsigned(static_cast<unsigned char>(name[i])));
    out += 2;
  }
  *out = '\0';
  return sBuffer;
}

std::string SdStore::encodeValue(const std::string& text) {
  return BaseData::saveData(text.data(), unsigned(text.size()));
}

std::string SdStore::decodeValue(const std::string& stored) { return BaseData::parseData(stored); }

int SdStore::textToInt(const std::string& text) {
  // strtol instead of atoi: atoi's overflow is undefined, and a damaged value must never crash.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Text without a leading number reads as 0; digits count up to the first other character, so
  // 12abc gives 12.
  if (end == text.c_str()) return 0;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

void SdStore::saveIntegerDataToSD(const char* name, int value) {
  saveStringDataToSD(name, std::to_string(value).c_str());
}

// Sets every pair first and flushes once, instead of one flush per value.
void SdStore::saveIntegerDataToSD(std::initializer_list<std::pair<const char*, int>> values) {
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  for (const auto& [name, value] : values) store->setString(ecryptKey(name), encodeValue(std::to_string(value)));
  if (!store->flush()) fz::logDebug("player: could not write the stored settings");
}

void SdStore::saveStringDataToSD(const char* name, const char* text) {
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  std::string key = ecryptKey(name);
  store->setString(key, encodeValue(text ? text : ""));
  if (!store->flush()) fz::logDebug("player: could not write the stored settings (%s)", name);
}

int SdStore::getIntegerDataFromSD(const char* name, int def) {
  // The default is encoded too, since whatever getString() returns is decoded next.
  std::string stored = fz::KeyValueStore::getInstance()->getString(ecryptKey(name), encodeValue(std::to_string(def)));
  return textToInt(decodeValue(stored));
}

int SdStore::getIntegerDataFromSD(const char* name, int def, int low, int high) {
  int v = getIntegerDataFromSD(name, def);
  if (v >= low && v <= high) return v;
  // Only the returned number is held to the range; the store keeps what it had. With 0..5, a
  // stored 9 reads as 5.
  int bound = v < low ? low : high;
  fz::logDebug("player: stored %s = %d is outside %d..%d; read as %d", name, v, low, high, bound);
  return bound;
}

std::string SdStore::getStringDataFromSD(const char* name, const char* def) {
  std::string stored = fz::KeyValueStore::getInstance()->getString(ecryptKey(name), encodeValue(def ? def : ""));
  return decodeValue(stored);
}
