// The build step: reads every level source of a folder, checks it, writes "levels.plist" and the
// maps, then reads them back through the engine's readers and checks them again.
#pragma once
#include <string>
#include <vector>

#include "tools/levels/Validator.h"

namespace fzlevels {

/// Parses the *.lvl files of srcDir into the compiled catalogue; false with messages on any fault
/// of a source (syntax, duplicate or missing records, step kinds that differ from the tutorial).
bool compileSources(const std::string& srcDir, CatalogueInput& out, std::vector<std::string>& errors);

/// Writes resDir/plist/levels.plist and resDir/map/level<N>.tmx; false with a message on failure.
bool writeCompiled(const std::string& resDir, const CatalogueInput& in, std::string& error);

}  // namespace fzlevels
