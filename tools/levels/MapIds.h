// The map-id table the game reads level maps and the catalogue's "show" and "targets" strings with,
// and the names level sources use for them. One table so that the compiler, the validator and the
// thumbnails agree on what every id places on a cell.
#pragma once
#include <string>

namespace fzlevels {

enum class Colour { None = -1, Red = 0, Yellow, Blue, Green, Purple };

// Map ids (the numbers written into maps, "show" and "targets").
namespace mapid {
constexpr int kHole = 0, kPassHole = 1;
constexpr int kSodaFirst = 6, kJellyFirst = 11;
constexpr int kSyrup1 = 20, kSyrup2 = 21;
constexpr int kSugar1 = 30;  // 30..33 = one to four layers
constexpr int kMonster = 40, kPackage = 50, kCowhide = 60;
constexpr int kWallRight = 70, kWallTop = 71, kWallRight2 = 72, kWallTop2 = 73;
constexpr int kBearFirst = 80;
constexpr int kJam = 100, kPeanut = 101;
}  // namespace mapid

// Element types the game turns map ids into (getElementTypeByTMX); 0 for ids outside the table.
int elementTypeOfMapId(int id);

/// An id that places something when it stands in a map's object group.
bool isMapObjectId(int id);
/// An id that may stand in "show": jelly and soda, the random pieces of a board.
bool isShowId(int id);
/// An id whose goal the game counts (element types that report progress, Part of the goal rules).
bool isTargetId(int id);

/// Colour of a jelly, soda or bear map id; None otherwise.
Colour colourOfMapId(int id);
/// Whether two element types link with each other: equal or 5 / 10 apart (so peanut links red).
bool isSameColourType(int a, int b);

/// "red", "soda-blue", "bear-green", "peanut", "jam", ... -> map id; -1 when unknown.
int mapIdOfGoalName(const std::string& name);
/// Inverse of mapIdOfGoalName for messages and thumbnails; "id N" for others.
std::string nameOfMapId(int id);

}  // namespace fzlevels
