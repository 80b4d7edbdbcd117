// The rules every level must pass before the game may read it: catalogue syntax and limits, maps the
// board builder takes without dropping anything, goals the board can produce, and tutorial steps
// that can be played exactly as the tutorial script runs them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/levels/Catalogue.h"
#include "tools/levels/LevelSource.h"

namespace fzlevels {

struct CatalogueInput {
  std::vector<RawRecord> records = std::vector<RawRecord>(kRecordCount);  // index = record number
  std::map<int, RawMap> maps;                                             // by level number
  std::map<int, std::string> unreadableMaps;                              // level -> why it could not be read
};

/// The boards the Spring event chains, in order (record 175 plays them).
const std::vector<int>& springChainLevels();

/// Every rule over the whole catalogue; one message per fault, "level_N: ..." or "levelN.tmx: ...".
std::vector<std::string> validateCatalogue(const CatalogueInput& in);

/// The step kinds a record's tutorial runs: the scripted levels' own, otherwise by guide type.
std::vector<StepKind> expectedStepKinds(int record, long long guideType, size_t pathCount);

/// Tutorial rules of one record on its board (board may be null when the map is missing).
void validateTutorial(int record, const RawRecord& rec, const Board& board, const std::vector<std::string>& paths,
                      std::vector<std::string>& errors);

/// Whether some column can bring a peanut from its spawn cell to a collection point by falling.
bool hasPeanutExit(const Board& board);

}  // namespace fzlevels
