/*
 * Refills empty cells by moving elements down a column or diagonally from a neighbouring one, and
 * by adding new ones at a column's spawn cell. findNeedToFill looks for a cell that can be filled,
 * fill chooses the source, and swapBox or addBox updates the board array at once while queueing
 * move points for the later animation. A move empties a cell higher up, which swapBox then tries
 * to fill in turn.
 */
#include "board/DropLogic.h"

#include "board/Box.h"
#include "board/GameMap.h"
#include "engine/base/Log.h"

namespace {

bool isPassHole(const Grid* grid) { return grid && grid->getIsBlank() && grid->getIsCanPass(); }

bool isMovable(const Grid* grid) { return grid && grid->getIsCanMove(); }

}  // namespace

// Walks down from the top row past pass-through holes: with top row 8 and holes at 8 and 7 the
// answer is 6. It stops at row 0 whatever is there, and a column off the board gives -1.
int DropLogic::getSpawnRow(int col) const {
  GameMap* map = GameMap::getGameMap();
  if (!map || col < 0 || col >= map->getMapCol()) return -1;
  int row = map->getMapRow() - 1;
  while (row > 0 && isPassHole(map->getGrid(row, col))) --row;
  return row;
}

bool DropLogic::findNeedToFill(int& row, int& col) {
  GameMap* map = GameMap::getGameMap();
  if (!map) return false;
  const int top = map->getMapRow() - 1;
  for (int c = 0; c < map->getMapCol(); ++c) {
    for (int r = 0; r <= top; ++r) {
      if (map->getBox(r, c) || !isMovable(map->getGrid(r, c))) continue;
      if (r == top || fill(r, c, false)) {
        row = r;
        col = c;
        return true;
      }
    }
  }
  return false;
}

bool DropLogic::isCanDrop(int row, int col) {
  GameMap* map = GameMap::getGameMap();
  if (!map) return false;
  if (row == getSpawnRow(col)) addBox(row, col);
  return map->getBox(row, col) == nullptr;
}

// With act false nothing slides, but isCanDrop may still add an element at the spawn cell. True
// does not promise that this cell is filled: an empty cell higher up may have been filled instead.
// The recursion ends because each source lies in a higher row.
bool DropLogic::fill(int row, int col, bool act) {
  GameMap* map = GameMap::getGameMap();
  if (!map) return false;
  if (!isCanDrop(row, col)) return true;
  const int top = map->getMapRow() - 1;
  const fz::Vec2 here{float(row), float(col)};

  // Straight down from the same column, through pass-through holes.
  if (map->isValidCoord(row + 1, col)) {
    const bool open = map->isCanLinkInDirection(here, 0);
    for (int i = row + 1; open && i <= top; ++i) {
      Grid* grid = map->getGrid(i, col);
      if (map->getBox(i, col)) {
        if (!isMovable(grid)) break;
        if (act) swapBox(row, col, i, col);
        return true;
      }
      if (isMovable(grid)) {
        if (fill(i, col, act)) return true;
        break;
      }
      if (!isPassHole(grid)) break;
    }
  }

  // Sliding in from the upper-left column.
  if (map->isValidCoord(row + 1, col - 1)) {
    const bool open = map->isCanLinkInDirection(here, 1);
    for (int i = row + 1; open && i <= top; ++i) {
      if (isLeftToRight(i, col - 1)) {
        if (act) swapBox(row, col, i, col - 1);
        return true;
      }
      if (map->getBox(i, col - 1)) break;
      Grid* grid = map->getGrid(i, col - 1);
      if (isMovable(grid)) {
        if (fill(i, col - 1, act)) return true;
        break;
      }
      if (!isPassHole(grid)) break;
    }
  }

  // Sliding in from the upper-right column: whatever happens there is the answer.
  if (map->isValidCoord(row + 1, col + 1)) {
    const bool open = map->isCanLinkInDirection(here, 7);
    for (int i = row + 1; open && i <= top; ++i) {
      if (isLeftToRight(i, col + 1)) {
        if (act) swapBox(row, col, i, col + 1);
        return true;
      }
      if (map->getBox(i, col + 1)) return false;
      Grid* grid = map->getGrid(i, col + 1);
      if (isMovable(grid)) return fill(i, col + 1, act);
      if (!isPassHole(grid)) return false;
    }
  }
  return false;
}

// Tells whether the element is at rest and so free to slide sideways. One at row 5 with holes at 4
// and 3 is judged by row 2: an element there, or a cell that takes none, holds it up.
bool DropLogic::isLeftToRight(int row, int col) const {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getBox(row, col) || !isMovable(map->getGrid(row, col))) return false;
  if (row <= 0) return true;  // the floor holds it
  int r = row - 1;
  while (r > 0 && isPassHole(map->getGrid(r, col))) --r;
  if (map->getBox(r, col)) return true;
  // An empty cell below that takes elements: this one falls straight down instead.
  return !isMovable(map->getGrid(r, col));
}

void DropLogic::swapBox(int row, int col, int row2, int col2) {
  GameMap* map = GameMap::getGameMap();
  Box* box = map ? map->getBox(row2, col2) : nullptr;
  if (!box || !map->isValidCoord(row, col)) return;
  box->setBoxRow(row);
  box->setBoxCol(col);
  box->addMovePoint(fz::Vec2(float(row), float(col)));
  map->setBox(row, col, box);
  map->setBox(row2, col2, nullptr);
  ++mChangeCount;
  fill(row2, col2, true);
}

void DropLogic::addBox(int row, int col) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode() || map->getBox(row, col)) return;
  if (col < 0 || col >= kColumns) return;
  const int k = mAddCount[size_t(col)] + 1;
  Box* box = Box::randomCreate(row, col);
  if (!box) {
    fz::logDebug("DropLogic::addBox(%d, %d): no element could be made; the cell stays empty", row, col);
    return;
  }
  box->setPosition(GameMap::getBoxPoint(row + k, col));
  // With spawn row 8 and k of 2 the element starts at row 10 and passes 9 and 8, so it begins one
  // cell above the first new one, which started at 9.
  for (int r = row + k - 1; r >= row; --r) box->addMovePoint(fz::Vec2(float(r), float(col)));
  map->setBox(row, col, box);
  map->getMapNode()->addChild(box, box->getLocalZOrder());
  mAddCount[size_t(col)] = k;
  ++mChangeCount;
}
