/*
 * Loads the level catalogue from a plist into a fixed array of records, one slot per level number.
 * The first getInstance call starts initData, which looks up each numbered key and hands the
 * dictionary to parseLevelRecord; that one splits the text fields into number pairs through the
 * list parsers. The first problem found ends a record and travels back through the `error` pointer
 * into the refusal array. After a load a slot therefore holds either a record or a reason, and the
 * remaining records are still read.
 */
#include "level/GameData.h"

#include <cstdio>
#include <cstdlib>

#include "board/KernelGame.h"
#include "engine/base/Log.h"
#include "engine/io/Plist.h"

namespace {

// A caller that needs just the verdict may pass a null `error`.
void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// A text of exactly 99 bytes passes and one of 100 is refused.
bool checkLength(const std::string& text, const char* what, std::string* error) {
  if (text.size() > GameData::kMaxTextLength) {
    setError(error, std::string(what) + " is " + std::to_string(text.size()) +
                        " characters long (at most " + std::to_string(GameData::kMaxTextLength) + ")");
    return false;
  }
  return true;
}

// "a:b" -> atoi(a), atoi(b), split at the first ':'. An entry without ':' has no second number.
bool splitPair(const std::string& entry, const char* what, int& first, int& second, std::string* error) {
  if (!checkLength(entry, (std::string("an entry of ") + what).c_str(), error)) return false;
  size_t colon = entry.find(':');
  if (colon == std::string::npos) {
    setError(error, std::string("entry \"") + entry + "\" of " + what + " has no ':'");
    return false;
  }
  // atoi stops at the first character that is no digit, so "3:7:2" gives 3 and 7, and a half
  // without leading digits gives 0.
  first = std::atoi(entry.substr(0, colon).c_str());
  second = std::atoi(entry.substr(colon + 1).c_str());
  return true;
}

const fz::PlistValue* requireKey(const fz::PlistValue& record, const char* key, std::string* error) {
  const fz::PlistValue* v = record.find(key);
  if (!v) setError(error, std::string("key \"") + key + "\" is missing");
  return v;
}

}  // namespace

// The instance stays in place even when the load fails, so later calls do not try the file again;
// a retry takes an explicit initData call.
GameData* GameData::getInstance() {
  static GameData* sInstance = nullptr;
  if (!sInstance) {
    sInstance = new GameData();
    sInstance->initData();
  }
  return sInstance;
}

// The catalogue keeps ownership. The pointer is good until the next initData, which destroys the
// records before it reads.
LevelData* GameData::getLevelDataByLevel(int index) const {
  if (index < 0 || index >= kLevelCount) return nullptr;
  return mLevelDataArr[size_t(index)].get();
}

std::string GameData::getRefusal(int index) const {
  if (index < 0 || index >= kLevelCount) return "";
  return mRefusalArr[size_t(index)];
}

// "3:10,,4:5," gives "3:10" and "4:5".
std::vector<std::string> GameData::parserStringFromPlist(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    // The last piece runs to the end of the text; `start` then moves past the size, which ends the
    // loop.
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

bool GameData::parseShowList(const std::string& text, std::vector<ShowElem>& out, std::string* error) {
  // Cleared before the first check, so a refused text leaves the caller with an empty list and not
  // with the previous one.
  out.clear();
  if (!checkLength(text, "\"show\"", error)) return false;
  std::vector<std::string> entries = parserStringFromPlist(text);
  if (entries.size() > kMaxShowEntries) {
    setError(error, "\"show\" has " + std::to_string(entries.size()) + " entries (at most " +
                        std::to_string(kMaxShowEntries) + ")");
    return false;
  }
  // Twenty weights of up to 2147483647 cannot overflow this type, so the range test after the loop
  // sees the true sum.
  long long total = 0;
  std::vector<ShowElem> read;  // a refused list leaves nothing behind
  for (const std::string& entry : entries) {
    int id = 0, weight = 0;
    if (!splitPair(entry, "\"show\"", id, weight, error)) return false;
    // Checked per entry because the total could hide it: 50 and -20 add up to a valid 30, yet the
    // running sums of the draw would go down.
    if (weight < 0) {
      setError(error, "entry \"" + entry + "\" of \"show\" has a negative weight");
      return false;
    }
    total += weight;
    read.emplace_back(KernelGame::getElementTypeByTMX(id), weight);
  }
  // The draw takes a random number modulo the total; an int total must stay positive.
  if (total <= 0 || total > 0x7fffffff) {
    setError(error, "the weights of \"show\" add up to " + std::to_string(total));
    return false;
  }
  out = std::move(read);
  return true;
}

// An empty text is accepted here and gives an empty list; parseLevelRecord is the one that refuses
// a level without goals, and it also looks at the counts.
bool GameData::parseTargetList(const std::string& text, std::vector<Target>& out, std::string* error) {
  out.clear();
  if (!checkLength(text, "\"targets\"", error)) return false;
  std::vector<Target> read;
  std::vector<std::string> entries = parserStringFromPlist(text);
  if (entries.size() > kMaxTargets) {
    setError(error, "\"targets\" has " + std::to_string(entries.size()) + " entries (at most " +
                        std::to_string(kMaxTargets) + ")");
    return false;
  }
  for (const std::string& entry : entries) {
    int id = 0, count = 0;
    if (!splitPair(entry, "\"targets\"", id, count, error)) return false;
    read.emplace_back(KernelGame::getElementTypeByTMX(id), count);
  }
  out = std::move(read);
  return true;
}

// The number of cells in a step is bounded just by the text length, and an empty text gives an
// empty step.
bool GameData::parseGuideStep(const std::string& text, std::vector<Coord>& out, std::string* error) {
  out.clear();
  if (!checkLength(text, "a \"path\" step", error)) return false;
  std::vector<Coord> read;
  for (const std::string& entry : parserStringFromPlist(text)) {
    int row = 0, col = 0;
    if (!splitPair(entry, "\"path\"", row, col, error)) return false;
    read.emplace_back(row, col);
  }
  out = std::move(read);
  return true;
}

std::unique_ptr<LevelData> GameData::parseLevelRecord(const fz::PlistValue& record, std::string* error) {
  if (record.getType() != fz::PlistValue::Type::Dict) {
    setError(error, "the record is missing or not a dictionary");
    return nullptr;
  }
  // Each lookup runs only if the one before it succeeded, so `error` names the first missing key
  // and a null `targets` stands for any of the six.
  const fz::PlistValue* position = requireKey(record, "position", error);
  const fz::PlistValue* move = position ? requireKey(record, "move", error) : nullptr;
  const fz::PlistValue* star = move ? requireKey(record, "star", error) : nullptr;
  const fz::PlistValue* guideType = star ? requireKey(record, "guide_type", error) : nullptr;
  const fz::PlistValue* show = guideType ? requireKey(record, "show", error) : nullptr;
  const fz::PlistValue* targets = show ? requireKey(record, "targets", error) : nullptr;
  if (!targets) return nullptr;

  fz::Vec2 point;
  if (!fz::parsePoint(position->asString(), point)) {
    setError(error, "\"position\" \"" + position->asString() + "\" is not a point {x,y}");
    return nullptr;
  }
  std::vector<ShowElem> showArr;
  if (!parseShowList(show->asString(), showArr, error)) return nullptr;
  std::vector<Target> targetArr;
  if (!parseTargetList(targets->asString(), targetArr, error)) return nullptr;
  // The sum is what counts, not each goal: counts of 0 and 12 pass, a single goal with count 0 is
  // refused.
  long long targetTotal = 0;
  for (const Target& t : targetArr) targetTotal += t.count;
  if (targetArr.empty() || targetTotal <= 0) {
    // The goal display divides the progress by this total.
    setError(error, "\"targets\" \"" + targets->asString() + "\" sets no goal to reach");
    return nullptr;
  }
  // "path" is optional: without it the guide stays empty and the record still loads.
  std::vector<std::vector<Coord>> guide;
  if (const fz::PlistValue* path = record.find("path")) {
    if (path->getType() != fz::PlistValue::Type::Array) {
      setError(error, "\"path\" is not an array");
      return nullptr;
    }
    for (const fz::PlistValue& stepText : path->asArray()) {
      std::vector<Coord> step;
      if (!parseGuideStep(stepText.asString(), step, error)) return nullptr;
      guide.push_back(std::move(step));
    }
  }

  auto data = std::make_unique<LevelData>();
  data->setPosition(point);
  data->setShowElements(showArr);
  data->setTargets(targetArr);
  // The move counter is added to and shown as a number: a record's count is held to 1..9999.
  constexpr int kMaxMoves = 9999;
  // Read as 64 bits so that a huge number is compared before it is narrowed to int. A count out of
  // range does not refuse the record but is moved to the nearer bound: 0 becomes 1 and 12000
  // becomes 9999.
  const int64_t moves = move->asInt64();
  if (moves < 1 || moves > kMaxMoves) {
    const int bound = moves < 1 ? 1 : kMaxMoves;
    fz::logDebug("level record: \"move\" %lld is outside 1..%d; read as %d", (long long)moves, kMaxMoves, bound);
    data->setMoveNum(bound);
  } else {
    data->setMoveNum(int(moves));
  }
  data->setGuidePath(guide);
  data->setGuideType(guideType->asInt());
  (void)star;  // every record carries it; nothing reads it
  return data;
}

bool GameData::initData(const std::string& fileName) {
  // The old records go first, so a file that cannot be read leaves none of an earlier catalogue
  // behind.
  for (auto& p : mLevelDataArr) p.reset();
  fz::PlistValue root;
  if (!fz::loadPlistFile(fileName, root) || root.getType() != fz::PlistValue::Type::Dict) {
    fz::logDebug("level catalogue %s cannot be read: no level can start", fileName.c_str());
    for (auto& r : mRefusalArr) r = "the catalogue " + fileName + " cannot be read";
    return false;
  }
  int refused = 0;
  for (int n = 0; n < kLevelCount; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "level_%d", n);
    const fz::PlistValue* record = root.find(key);
    std::string error;
    std::unique_ptr<LevelData> data =
        record ? parseLevelRecord(*record, &error) : nullptr;
    if (!record) error = "the record is missing";
    if (!data) {
      mRefusalArr[size_t(n)] = error;
      fz::logDebug("level catalogue %s: record %s refused: %s", fileName.c_str(), key, error.c_str());
      ++refused;
    } else {
      // An earlier load may have left a reason here; an empty text is how getRefusal reports a
      // loaded record.
      mRefusalArr[size_t(n)].clear();
      mLevelDataArr[size_t(n)] = std::move(data);
    }
  }
  if (refused) fz::logDebug("level catalogue %s: %d of %d records refused", fileName.c_str(), refused, kLevelCount);
  // True says that the file was read, even if every record in it was refused.
  return true;
}
