// Which cells receive jam when a move spreads it, by the source that put their element in the
// elimination set: a row or column walk (the run along its line, bounded by covers and walls), a
// bomb walk (the square, less the cells a wall cuts off from the centre) and the glass jar. Linked
// elements are the cycle's own rule. These are functions of the board model only; the elimination
// cycle calls them from its walks and keeps what they answer.
#pragma once
#include <functional>
#include <vector>

#include "level/Coord.h"

class Box;
class GameMap;
class Grid;

class JamLogic {
 public:
  /// The run of a line walk from (row, col) outward in both directions (horizontal: along the
  /// row), the start cell included. Pass-through holes are skipped; the run stops before a cell
  /// with sugar, a monster, a package, syrup, a cowhide or ice; a right wall ends it going right
  /// after its cell and going left before it, a top wall going up after its cell and going down
  /// before it.
  static std::vector<Coord> getLineRun(const GameMap* map, int row, int col, bool horizontal);
  /// The elements of the run whose cells have neither sugar nor jam.
  static std::vector<Box*> getLineCandidates(const GameMap* map, const std::vector<Coord>& run);
  /// Some cell of the run holds jam (a cycle without a link then spreads jam).
  static bool isRunOnJam(const GameMap* map, const std::vector<Coord>& run);

  /// Whether the wall lines cut cell (row, col) off from its neighbour towards the centre of a
  /// bomb square at (centreRow, centreCol).
  static bool isCutOff(const GameMap* map, int centreRow, int centreCol, int row, int col);
  /// The jam candidates of a bomb square of strength n around (row, col): every element of the
  /// square that `isInSet` does not report, whose cell has no sugar, syrup or jam and is not cut
  /// off; and the centre's element unless its cell has a monster, a package, a cowhide or ice.
  static std::vector<Box*> getBombCandidates(const GameMap* map, int row, int col, int n,
                                             const std::function<bool(const Box*)>& isInSet);
  /// The square reaches an element not yet in the set that stands on jam.
  static bool isBombOnJam(const GameMap* map, int row, int col, int n,
                          const std::function<bool(const Box*)>& isInSet);

  /// A linked element's cell takes jam: no sugar, no syrup, no jam.
  static bool isLinkCandidate(const Grid* grid);
  /// An element the glass jar selects takes jam: its cell has no syrup and no cowhide.
  static bool isJarCandidate(const Grid* grid);
};
