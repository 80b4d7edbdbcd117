// Level sources: the hand-edited text files of content/levels (notation in its README). A source
// is turned into the compiled record and map the game reads; parse errors name the file and line.
#pragma once
#include <string>
#include <vector>

#include "tools/levels/Catalogue.h"

namespace fzlevels {

enum class StepKind { Show, Link, Aim };

struct SourceLevel {
  std::string file;
  int record = -1;  // level - 1
  RawRecord compiled;
  bool hasBoard = false;
  RawMap map;
  std::vector<StepKind> stepKinds;  // one per guide path, as the designer wrote them
};

/// Parses one source text; false with "file:line: message" lines in errors.
bool parseLevelSource(const std::string& file, const std::string& text, SourceLevel& out, std::vector<std::string>& errors);

/// The catalogue position of level n (1-based) on the map's winding path.
std::string positionOfLevel(int level);

/// The TMX text of a compiled map: a "bg" tile layer over map_tiles.png and the "object" group.
std::string writeTmx(const RawMap& map);
/// The "levels.plist" text of all records (index = record number).
std::string writeCataloguePlist(const std::vector<RawRecord>& records);

}  // namespace fzlevels
