/*
 * Answers which elements' cells may take jam and whether a walk touches jam, reading the board
 * without changing it. For a line, the caller first gets the run of cells and then passes it to
 * the candidate and jam tests; the bomb functions scan their square directly. Walls are stored as
 * a cell's top or right edge, so a left or bottom edge is looked up on the neighbour.
 */
#include "board/JamLogic.h"

#include "board/Box.h"
#include "board/GameMap.h"
#include "board/Grid.h"

#include <algorithm>

namespace {

// Jam is not listed: a run goes on across jammed cells, which is how isRunOnJam can find them.
bool stopsRun(const Grid* grid) {
  return grid->getSugar() || grid->getMonster() || grid->getPackage() || grid->getSyrup() ||
         grid->getCowhide() || grid->getIce();
}

bool hasWall(const GameMap* map, int row, int col, int dir) {
  const Grid* grid = map->getGrid(row, col);
  return grid && grid->isHaveLineByDir(dir);
}

int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

std::vector<Coord> JamLogic::getLineRun(const GameMap* map, int row, int col, bool horizontal) {
  std::vector<Coord> run;
  if (!map || !map->getGrid(row, col)) return run;
  // The start cell joins the run whatever covers it has.
  run.emplace_back(row, col);
  // dir 0 of a wall is its top edge, 2 its right edge.
  const int wallDir = horizontal ? 2 : 0;
  // The forward half is listed first. From column 3, with a right wall on column 5 and another on
  // column 1, the run is 3, 4, 5, then 2.
  for (int step : {1, -1}) {
    int r = row, c = col;
    // Going right (up) the start cell's own wall ends the run at once.
    if (step > 0 && hasWall(map, r, c, wallDir)) continue;
    while (true) {
      if (horizontal) c += step;
      else r += step;
      const Grid* grid = map->getGrid(r, c);
      // Past the board's edge there is no Grid, and this ends the walk, even after a row of
      // skipped holes.
      if (!grid) break;
      if (grid->getIsBlank() && grid->getIsCanPass()) continue;
      if (stopsRun(grid)) break;
      // Going left (down) a wall on this cell's far edge stands between it and the run.
      if (step < 0 && hasWall(map, r, c, wallDir)) break;
      run.emplace_back(r, c);
      if (step > 0 && hasWall(map, r, c, wallDir)) break;
    }
  }
  return run;
}

std::vector<Box*> JamLogic::getLineCandidates(const GameMap* map, const std::vector<Coord>& run) {
  std::vector<Box*> out;
  if (!map) return out;
  for (const Coord& at : run) {
    const Grid* grid = map->getGrid(at.row, at.col);
    Box* box = map->getBox(at.row, at.col);
    if (grid && box && !grid->getSugar() && !grid->getGuoJiang()) out.push_back(box);
  }
  return out;
}

bool JamLogic::isRunOnJam(const GameMap* map, const std::vector<Coord>& run) {
  if (!map) return false;
  for (const Coord& at : run) {
    const Grid* grid = map->getGrid(at.row, at.col);
    if (grid && grid->getGuoJiang()) return true;
  }
  return false;
}

bool JamLogic::isCutOff(const GameMap* map, int centreRow, int centreCol, int row, int col) {
  if (!map) return false;
  // Only the first step from the cell towards the centre is tested; walls nearer the centre do not
  // matter here.
  const int dr = sign(centreRow - row), dc = sign(centreCol - col);
  if (dr == 0 && dc == 0) return false;
  if (dr == 0) {
    // Same row: the vertical edge towards the centre is the right wall of the left cell.
    return hasWall(map, row, dc > 0 ? col : col - 1, 2);
  }
  if (dc == 0) return hasWall(map, dr > 0 ? row : row - 1, col, 0);
  const int r2 = row + dr, c2 = col + dc;  // the diagonal neighbour towards the centre
  const int rL = std::min(row, r2), cL = std::min(col, c2);
  // Only a whole line through the shared corner cuts it off.
  const bool horizontal = hasWall(map, rL, col, 0) && hasWall(map, rL, c2, 0);
  // For centre (4, 4) and cell (2, 2) the corner lies between (2, 2) and (3, 3). The right walls
  // of (2, 2) and (3, 2) cut it off together, as do the top walls of (2, 2) and (2, 3); one alone
  // does not.
  const bool vertical = hasWall(map, row, cL, 2) && hasWall(map, r2, cL, 2);
  return horizontal || vertical;
}

std::vector<Box*> JamLogic::getBombCandidates(const GameMap* map, int row, int col, int n,
                                              const std::function<bool(const Box*)>& isInSet) {
  std::vector<Box*> out;
  if (!map) return out;
  // Strength n spans 2n + 1 cells each way: 1 covers 9 cells, 2 covers 25.
  for (int r = row - n; r <= row + n; ++r) {
    for (int c = col - n; c <= col + n; ++c) {
      const Grid* grid = map->getGrid(r, c);
      Box* box = map->getBox(r, c);
      if (!grid || !box) continue;
      // The centre has its own rule: sugar, syrup, jam or being in the set already does not
      // exclude it.
      if (r == row && c == col) {
        if (!grid->getMonster() && !grid->getPackage() && !grid->getCowhide() && !grid->getIce()) out.push_back(box);
        continue;
      }
      if (isInSet && isInSet(box)) continue;
      if (grid->getSugar() || grid->getSyrup() || grid->getGuoJiang()) continue;
      if (isCutOff(map, row, col, r, c)) continue;
      out.push_back(box);
    }
  }
  return out;
}

bool JamLogic::isBombOnJam(const GameMap* map, int row, int col, int n,
                           const std::function<bool(const Box*)>& isInSet) {
  if (!map) return false;
  for (int r = row - n; r <= row + n; ++r) {
    for (int c = col - n; c <= col + n; ++c) {
      const Grid* grid = map->getGrid(r, c);
      Box* box = map->getBox(r, c);
      // Walls are not consulted, so jam behind one still counts, and so does jam under the centre.
      if (grid && box && grid->getGuoJiang() && !(isInSet && isInSet(box))) return true;
    }
  }
  return false;
}

bool JamLogic::isLinkCandidate(const Grid* grid) {
  return grid && !grid->getSugar() && !grid->getSyrup() && !grid->getGuoJiang();
}

// Unlike a linked element, one chosen by the jar qualifies on sugar or jam too.
bool JamLogic::isJarCandidate(const Grid* grid) { return grid && !grid->getSyrup() && !grid->getCowhide(); }
