/*
 * Loads the compiled plist and maps from a resource folder into a catalogue input. The plist must
 * parse, or reading stops with false; faults inside it are gathered as messages or as type errors
 * on the record they belong to, and reading goes on. Maps come after it, and one that fails to
 * load is noted under its level while the others are still read.
 */
#include "tools/levels/Reader.h"

#include <fstream>
#include <sstream>

namespace fzlevels {

namespace {

// Opens in binary mode so the bytes reach the parser unchanged. out is left alone when the file
// cannot be opened.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

void recordsFromPlist(const fz::PlistValue& root, std::vector<RawRecord>& records, std::vector<std::string>& errors) {
  using T = fz::PlistValue::Type;
  records.assign(kRecordCount, RawRecord{});
  if (root.getType() != T::Dict) {
    errors.push_back("levels.plist: the root is not a dictionary");
    return;
  }
  for (const auto& [key, value] : root.asDict()) {
    int n = -1;
    // Takes one to three digits without a leading zero, so each record has one spelling: "level_7"
    // gives 7, while "level_07" and "level_" leave n at -1 and are reported. The length limit also
    // keeps stoi in range.
    if (key.rfind("level_", 0) == 0 && key.size() > 6 && key.size() <= 9 &&
        key.find_first_not_of("0123456789", 6) == std::string::npos && !(key[6] == '0' && key.size() > 7))
      n = std::stoi(key.substr(6));
    if (n < 0 || n >= kRecordCount) {
      errors.push_back("levels.plist: unexpected entry \"" + key + "\"; the catalogue holds level_0 to level_175");
      continue;
    }
    RawRecord& r = records[n];
    if (value.getType() != T::Dict) {
      errors.push_back("level_" + std::to_string(n) + ": not a dictionary");
      continue;
    }
    // Set before the fields are read: a record with faulty fields still counts as present, and the
    // reasons go to typeErrors. After a bad entry in "path", the strings before it stay.
    r.present = true;
    for (const auto& [k, v] : value.asDict()) {
      const std::string& key = k;  // clang cannot capture a structured binding in a lambda
      auto wrong = [&r, &key](const char* what) { r.typeErrors.push_back("\"" + key + "\" is not " + what); };
      if (k == "position" || k == "show" || k == "targets") {
        if (v.getType() != T::String) { wrong("a string"); continue; }
        (k == "position" ? r.position : k == "show" ? r.show : r.targets) = v.asString();
      } else if (k == "move" || k == "star" || k == "guide_type") {
        if (v.getType() != T::Integer) { wrong("an integer"); continue; }
        (k == "move" ? r.move : k == "star" ? r.star : r.guideType) = v.asInt64();
      } else if (k == "path") {
        if (v.getType() != T::Array) { wrong("an array"); continue; }
        r.hasPath = true;
        for (const fz::PlistValue& p : v.asArray()) {
          if (p.getType() != T::String) { wrong("an array of strings"); break; }
          r.paths.push_back(p.asString());
        }
      } else {
        r.typeErrors.push_back("unknown key \"" + k + "\"");
      }
    }
  }
}

RawMap mapFromTmx(const fz::TmxMapInfo& info) {
  RawMap m;
  m.orientation = info.orientation;
  m.width = info.width;
  m.height = info.height;
  m.tileWidth = info.tileWidth;
  m.tileHeight = info.tileHeight;
  m.tileLayers = static_cast<int>(info.layers.size());
  const fz::TmxObjectGroup* group = info.getObjectGroup("object");
  // Lets a missing group be told apart from a group that has no objects; both leave the object
  // list empty.
  m.hasObjectGroup = group != nullptr;
  if (group) {
    for (const fz::TmxObject& o : group->objects) {
      RawObject r;
      r.name = o.name;
      r.type = o.type;
      r.x = o.x;
      r.y = o.y;
      r.width = o.width;
      r.height = o.height;
      r.templateFile = o.templateFile;
      m.objects.push_back(r);
    }
  }
  return m;
}

bool readCompiled(const std::string& resDir, CatalogueInput& out, std::vector<std::string>& errors) {
  out = CatalogueInput{};
  std::string text, err;
  std::string plistPath = resDir + "/plist/levels.plist";
  if (!readFile(plistPath, text)) {
    errors.push_back(plistPath + ": cannot be read");
    return false;
  }
  fz::PlistValue root;
  if (!fz::parsePlist(text, root, &err)) {
    errors.push_back(plistPath + ": " + err);
    return false;
  }
  recordsFromPlist(root, out.records, errors);
  for (int level = 1; level < kRecordCount; ++level) {
    std::string path = resDir + "/map/level" + std::to_string(level) + ".tmx";
    // This read only tests that the file can be opened; the content comes from loadTmxPath. A
    // missing map thus stays out of both maps and unreadableMaps.
    if (!readFile(path, text)) continue;  // reported as missing by the validator
    fz::TmxMapInfo info;
    std::string why;
    // By path, as the game reads it: a map saved from Tiled may place objects from templates.
    if (!fz::loadTmxPath(path, info, &why)) {
      out.unreadableMaps[level] = why.empty() ? "refused by the TMX reader" : why;
      continue;
    }
    out.maps[level] = mapFromTmx(info);
  }
  return true;
}

}  // namespace fzlevels
