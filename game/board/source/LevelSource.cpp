/*
 * Fills one BoardSource in two passes and hands it to the board builder. The map pass sets the
 * size and the placed things, the catalogue pass the shown elements, goals and moves, and neither
 * touches the other's fields. Both turn map ids into element types on the way. A failed pass
 * returns false with a reason, and nothing after it runs.
 */
#include "board/source/LevelSource.h"

#include <cmath>
#include <cstdlib>

#include "engine/io/Plist.h"
#include "engine/io/TmxReader.h"

namespace model {

namespace {

constexpr float kCell = 78;

// The constant false lets a caller report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

/// "id:n,id:n" with map ids, empty pieces dropped as the catalogue reader drops them.
std::vector<std::pair<int, int>> splitPairs(const std::string& text) {
  std::vector<std::pair<int, int>> out;
  size_t start = 0;
  // An entry without a colon is skipped: "12:5,,7:3" gives (12, 5) and (7, 3). After the last
  // entry start is one past the text's size, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    const size_t colon = entry.find(':');
    if (!entry.empty() && colon != std::string::npos)
      out.emplace_back(std::atoi(entry.substr(0, colon).c_str()), std::atoi(entry.substr(colon + 1).c_str()));
    start = end + 1;
  }
  return out;
}

}  // namespace

bool readMapSource(const std::string& tmxPath, BoardSource& out, std::string* error) {
  fz::TmxMapInfo info;
  if (!fz::loadTmxFile(tmxPath, info)) return fail(error, tmxPath + " cannot be read");
  out.rows = info.height;
  out.cols = info.width;
  out.things.clear();
  const fz::TmxObjectGroup* group = info.getObjectGroup("object");
  if (!group) return true;  // a board of random elements only
  const float mapHeight = float(out.rows) * kCell;
  for (const fz::TmxObject& object : group->objects) {
    PlacedThing t;
    // Rows count against y, so a larger y gives a lower row. With 9 rows mapHeight is 702, and an
    // object at x 160, y 700 lands in column 2, row 0.
    t.col = int(std::floor(object.x / kCell));
    t.row = int(std::floor((mapHeight - object.y) / kCell));
    t.type = elementTypeByMapId(std::atoi(object.name.c_str()));
    t.num = isBear(t.type) ? std::atoi(object.type.c_str()) : 0;
    out.things.push_back(t);
  }
  return true;
}

bool readLevelRecord(const std::string& plistPath, int level, BoardSource& out, std::string* error) {
  fz::PlistValue root;
  if (!fz::loadPlistFile(plistPath, root) || root.getType() != fz::PlistValue::Type::Dict)
    return fail(error, plistPath + " cannot be read");
  // Catalogue keys count from 0: level 1 reads level_0, while its map is level1.tmx.
  const fz::PlistValue* record = root.find("level_" + std::to_string(level - 1));
  if (!record || record->getType() != fz::PlistValue::Type::Dict)
    return fail(error, "level " + std::to_string(level) + " has no record");
  const fz::PlistValue* show = record->find("show");
  const fz::PlistValue* targets = record->find("targets");
  const fz::PlistValue* move = record->find("move");
  if (!show || !targets || !move) return fail(error, "level " + std::to_string(level) + ": the record lacks show, targets or move");
  // Cleared only after the checks above, so a failed read leaves out as it was.
  out.shown.clear();
  for (const auto& [id, weight] : splitPairs(show->asString()))
    out.shown.push_back(ShownElement{int16_t(elementTypeByMapId(id)), weight});
  out.goals.clear();
  for (const auto& [id, count] : splitPairs(targets->asString())) {
    Goal g;
    g.type = int16_t(elementTypeByMapId(id));
    g.count = count;
    out.goals.push_back(g);
  }
  out.moves = int(move->asInt());
  return true;
}

bool loadLevelBoard(const std::string& resDir, int level, long seed, BoardState& out, std::string* error) {
  BoardSource source;
  if (!readMapSource(resDir + "/map/level" + std::to_string(level) + ".tmx", source, error)) return false;
  if (!readLevelRecord(resDir + "/plist/levels.plist", level, source, error)) return false;
  return buildBoardState(source, Rng48::seeded(seed), out, error);
}

}  // namespace model
