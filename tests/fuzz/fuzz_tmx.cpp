// The TMX map reader on any text, with the files it names: refused or read, never a memory error
// or undefined behaviour, and what is read stays within the reader's bounds. The input is the map,
// optionally followed by files of its own, each after a line "@@ NAME" (a template, an external
// tileset), which the reader finds beside the map through an in-memory file system.
#include <map>

#include "FuzzTarget.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TmxReader.h"
#include "tests/support/Reproducers.h"

namespace {
const char kMapPath[] = "/fuzz/map.tmx";

std::map<std::string, std::string> splitFiles(const std::string& input) {
  std::map<std::string, std::string> files;
  std::string name = kMapPath;
  size_t at = 0;
  while (true) {
    size_t mark = input.find("\n@@ ", at);
    files[name] = input.substr(at, mark == std::string::npos ? std::string::npos : mark - at);
    if (mark == std::string::npos) break;
    size_t end = input.find('\n', mark + 4);
    name = "/fuzz/" + input.substr(mark + 4, end == std::string::npos ? std::string::npos : end - mark - 4);
    if (end == std::string::npos) {
      files[name] = "";
      break;
    }
    at = end + 1;
  }
  return files;
}
}  // namespace

std::vector<std::string> fuzzGeneratedInputs() {
  std::vector<std::string> inputs = fzrepro::deepXmlBypasses("map");
  // A map with an external tileset and objects placed from a template, as the reader finds them.
  inputs.push_back(
      "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"78\" tileheight=\"78\">"
      "<tileset firstgid=\"1\" source=\"sets/pieces.tsx\"/>"
      "<layer name=\"bg\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>"
      "<objectgroup name=\"object\"><object id=\"1\" template=\"t/jelly.tx\" x=\"0\" y=\"78\"/>"
      "<object id=\"2\" template=\"t/jelly.tx\" name=\"12\" x=\"78\" y=\"78\"/></objectgroup></map>"
      "\n@@ sets/pieces.tsx\n"
      "<tileset name=\"pieces\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"4\" columns=\"4\">"
      "<image source=\"pieces.png\" width=\"312\" height=\"78\"/></tileset>"
      "\n@@ t/jelly.tx\n"
      "<template><tileset firstgid=\"1\" source=\"../sets/pieces.tsx\"/><object name=\"11\" gid=\"2\" width=\"78\" "
      "height=\"78\"><properties><property name=\"colour\" value=\"red\"/></properties></object></template>");
  return inputs;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);
  (void)quiet;
  const std::map<std::string, std::string> files = splitFiles(fuzzText(data, size));
  fz::FileUtils::setFileSource([&files](const std::string& path, std::string& out) {
    auto it = files.find(path);
    if (it == files.end()) return false;
    out = it->second;
    return true;
  });
  fz::TmxMapInfo info;
  const bool read = fz::loadTmxPath(kMapPath, info);
  fz::FileUtils::setFileSource(nullptr);
  if (!read) return 0;
  FUZZ_CHECK(info.width >= 0 && info.width <= fz::kTmxMaxSide && info.height >= 0 && info.height <= fz::kTmxMaxSide);
  size_t tiles = 0, objects = 0;
  for (const fz::TmxLayer& layer : info.layers) {
    FUZZ_CHECK(layer.gids.size() == size_t(layer.width) * size_t(layer.height));
    tiles += layer.gids.size();
  }
  for (const fz::TmxObjectGroup& group : info.objectGroups) objects += group.objects.size();
  FUZZ_CHECK(tiles <= fz::kTmxMaxTiles);
  FUZZ_CHECK(objects <= fz::kTmxMaxObjects);
  return 0;
}
