// Reads the compiled catalogue and maps back through the engine's own plist and TMX readers, so the
// validator judges exactly what the game will load.
#pragma once
#include <string>
#include <vector>

#include "engine/io/Plist.h"
#include "engine/io/TmxReader.h"
#include "tools/levels/Validator.h"

namespace fzlevels {

/// The records of a parsed "levels.plist" root; faults of structure go to errors.
void recordsFromPlist(const fz::PlistValue& root, std::vector<RawRecord>& records, std::vector<std::string>& errors);
/// A compiled map from a parsed TMX file.
RawMap mapFromTmx(const fz::TmxMapInfo& info);

/// Reads DIR/plist/levels.plist and DIR/map/level<N>.tmx (N = 1 to 175); false when the catalogue
/// itself cannot be read. Unreadable maps are listed in out.unreadableMaps.
bool readCompiled(const std::string& resDir, CatalogueInput& out, std::vector<std::string>& errors);

}  // namespace fzlevels
