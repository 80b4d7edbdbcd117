// The level catalogue: every level's record, read once from "levels.plist" on first use and kept
// for the life of the process. A record that is missing or malformed is refused (reported with
// its key and reason, left empty) so that level never starts, while the others stay playable.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "values/LevelData.h"

namespace fz {
class PlistValue;
}

class GameData {
 public:
  static constexpr int kLevelCount = 176;
  /// The catalogue's buffers held 100 bytes: strings and entries must stay below this length.
  static constexpr size_t kMaxTextLength = 99;
  /// The weighted draw keeps 20 running sums.
  static constexpr size_t kMaxShowEntries = 20;
  /// The goal display has five places.
  static constexpr size_t kMaxTargets = 5;

  /// Made on first use, which also reads "levels.plist".
  static GameData* getInstance();

  /// The record with that number (level - 1), or nullptr when out of range or refused.
  LevelData* getLevelDataByLevel(int index) const;
  /// Why record `index` was refused ("" when it loaded or the index is out of range).
  std::string getRefusal(int index) const;

  /// Reads the whole catalogue again from `fileName`, replacing every record; false when the
  /// file itself cannot be read (then every record is refused).
  bool initData(const std::string& fileName = "levels.plist");

  /// Splits at every ',' and drops empty pieces, as strtok does.
  static std::vector<std::string> parserStringFromPlist(const std::string& text);

  // The readers of one record's fields. Each answers false and a reason on malformed input.
  /// "id:weight,..." with map ids; the weights must add up to more than 0.
  static bool parseShowList(const std::string& text, std::vector<ShowElem>& out, std::string* error);
  /// "id:count,..." with map ids.
  static bool parseTargetList(const std::string& text, std::vector<Target>& out, std::string* error);
  /// One step of a tutorial path: "row:col,...".
  static bool parseGuideStep(const std::string& text, std::vector<Coord>& out, std::string* error);
  /// A whole record dictionary; nullptr and a reason when something is missing or malformed.
  static std::unique_ptr<LevelData> parseLevelRecord(const fz::PlistValue& record, std::string* error);

 private:
  GameData() = default;
  std::array<std::unique_ptr<LevelData>, kLevelCount> mLevelDataArr;
  std::array<std::string, kLevelCount> mRefusalArr;
};
