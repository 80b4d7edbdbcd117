// The property-list reader and writer: whatever is read is written back and reads as the same value.
#include "FuzzTarget.h"
#include "engine/base/Log.h"
#include "engine/io/Plist.h"
#include "tests/support/Reproducers.h"

std::vector<std::string> fuzzGeneratedInputs() { return fzrepro::deepXmlBypasses("plist"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);
  (void)quiet;
  fz::PlistValue first;
  if (!fz::parsePlist(fuzzText(data, size), first)) return 0;
  const std::string written = fz::writePlist(first);
  fz::PlistValue second;
  FUZZ_CHECK(fz::parsePlist(written, second));
  FUZZ_CHECK(second == first);
  FUZZ_CHECK(fz::writePlist(second) == written);
  return 0;
}
