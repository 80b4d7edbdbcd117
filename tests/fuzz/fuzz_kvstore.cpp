// The key-value store's file text: refused, or read so that writing it again gives a file that
// reads back to the same text.
#include "FuzzTarget.h"
#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"

std::vector<std::string> fuzzGeneratedInputs() { return {}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);
  (void)quiet;
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->closeForTests();
  if (!store->deserialize(fuzzText(data, size))) return 0;
  const std::string text = store->serialize();
  store->closeForTests();
  FUZZ_CHECK(store->deserialize(text));
  FUZZ_CHECK(store->serialize() == text);
  return 0;
}
