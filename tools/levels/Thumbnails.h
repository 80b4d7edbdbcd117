// Small pictures of boards for reviewing the level set at a glance: one PNG per board and one sheet
// of all boards in level order. Drawn with plain rectangles, no font needed.
#pragma once
#include <map>
#include <string>

#include "tools/levels/Catalogue.h"

namespace fzlevels {

/// Writes DIR/levelN.png for every board and DIR/all.png (15 boards a row); false when a file
/// could not be written.
bool writeThumbnails(const std::string& dir, const std::map<int, Board>& boards, std::string& error);

}  // namespace fzlevels
