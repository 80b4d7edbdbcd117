// The TMX map reader on any text: refused or read, never a memory error or undefined behaviour.
#include "FuzzTarget.h"
#include "engine/base/Log.h"
#include "engine/io/TmxReader.h"
#include "tests/support/Reproducers.h"

std::vector<std::string> fuzzGeneratedInputs() { return fzrepro::deepXmlBypasses("map"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);
  (void)quiet;
  fz::TmxMapInfo info;
  if (!fz::parseTmx(fuzzText(data, size), info)) return 0;
  FUZZ_CHECK(info.width >= 0 && info.width <= fz::kTmxMaxSide && info.height >= 0 && info.height <= fz::kTmxMaxSide);
  for (const fz::TmxLayer& layer : info.layers) {
    FUZZ_CHECK(layer.gids.size() == size_t(layer.width) * size_t(layer.height));
  }
  return 0;
}
