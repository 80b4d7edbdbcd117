// The scrambled entries of the stored settings: any stored text decodes without harm, what decodes
// encodes back to the same value, and a ranged read never leaves its range.
#include <climits>

#include "FuzzTarget.h"
#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "player/SdStore.h"

std::vector<std::string> fuzzGeneratedInputs() {
  return {SdStore::encodeValue("-2147483648"), SdStore::encodeValue("2147483647"), SdStore::encodeValue("99"),
          SdStore::encodeValue("99999999999999999999"), SdStore::encodeValue("-1")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);
  (void)quiet;
  const std::string stored = fuzzText(data, size);
  const std::string value = SdStore::decodeValue(stored);
  FUZZ_CHECK(SdStore::decodeValue(SdStore::encodeValue(value)) == value);
  (void)SdStore::textToInt(value);
  (void)SdStore::ecryptKey(stored.c_str());
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->closeForTests();
  store->setString(SdStore::ecryptKey("life_num"), stored);
  int lives = SdStore::getIntegerDataFromSD("life_num", 5, 0, 5);
  FUZZ_CHECK(lives >= 0 && lives <= 5);
  int coins = SdStore::getIntegerDataFromSD("life_num", 100, 0, INT_MAX);
  FUZZ_CHECK(coins >= 0);
  store->closeForTests();
  return 0;
}
