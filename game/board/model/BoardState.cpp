/*
 * Answers what the rules ask of a board: how far the goals are, whether walls let a step through,
 * whether another peanut is due and whether two boards are equal. It also keeps the monster list
 * and hands out new pieces. The arrays have fixed capacity and only their first count entries are
 * live, so loops stop at the count. Monster order is part of the state, because the spread picks
 * by index.
 */
#include "board/model/BoardState.h"

#include <cstring>

namespace model {

bool Goals::hasType(int type) const {
  for (int i = 0; i < count; ++i)
    if (goals[size_t(i)].type == type) return true;
  return false;
}

void Goals::addProgress(int type, int n) {
  for (int i = 0; i < count; ++i)
    if (goals[size_t(i)].type == type) goals[size_t(i)].progress += n;
}

// Raising the count can reopen a reached goal: 3 of 3 becomes 3 of 4. Without a monster goal
// nothing changes.
void Goals::addMonsterTarget() {
  for (int i = 0; i < count; ++i) {
    if (goals[size_t(i)].type == kMonster) {
      goals[size_t(i)].count += 1;
      return;
    }
  }
}

bool Goals::isWon() const {
  if (count == 0) return false;
  for (int i = 0; i < count; ++i)
    if (goals[size_t(i)].progress < goals[size_t(i)].count) return false;
  return true;
}

// Progress is not capped at a goal's count, so a surplus in one goal makes up for another: 12 of
// 10 and 0 of 5 give 12 / 15 = 0.8.
double Goals::starMeasure() const {
  double collected = 0, needed = 0;
  for (int i = 0; i < count; ++i) {
    collected += goals[size_t(i)].progress;
    needed += goals[size_t(i)].count;
  }
  return needed > 0 ? collected / needed : 0;
}

int Goals::progressOf(int type) const {
  for (int i = 0; i < count; ++i)
    if (goals[size_t(i)].type == type) return goals[size_t(i)].progress;
  return 0;
}

int Goals::countOf(int type) const {
  for (int i = 0; i < count; ++i)
    if (goals[size_t(i)].type == type) return goals[size_t(i)].count;
  return 0;
}

// Cells store only their top and right walls, so a step down or left reads the neighbour's edge.
// The target's bounds are not checked: off the board hasWall is false, so callers must test the
// target themselves.
bool BoardState::canStep(int row, int col, int direction) const {
  switch (direction) {
    case kDirUp: return !hasWall(row, col, kEdgeTop);
    case kDirDown: return !hasWall(row - 1, col, kEdgeTop);
    case kDirLeft: return !hasWall(row, col - 1, kEdgeRight);
    case kDirRight: return !hasWall(row, col, kEdgeRight);
    case kDirUpLeft: case kDirDownLeft: case kDirDownRight: case kDirUpRight: break;
    default: return false;
  }
  const int dr = kDirOffsets[direction][0], dc = kDirOffsets[direction][1];
  // The 2 x 2 block around the corner the step crosses, by its lower-left cell.
  const int br = dr > 0 ? row : row - 1;
  const int bc = dc > 0 ? col : col - 1;
  // For a step up-right from (2,3) the block starts at (2,3): hLeft and hRight are the tops of
  // (2,3) and (2,4), vLow and vHigh the right edges of (2,3) and (3,3). Two halves in one line
  // close the step.
  const bool hLeft = hasWall(br, bc, kEdgeTop);
  const bool hRight = hasWall(br, bc + 1, kEdgeTop);
  const bool vLow = hasWall(br, bc, kEdgeRight);
  const bool vHigh = hasWall(br + 1, bc, kEdgeRight);
  if ((hLeft && hRight) || (vLow && vHigh)) return false;
  // Two halves meeting at the corner that bound the start or the target cell close the step.
  auto closes = [&](int r, int c) {
    // Picks the two halves that touch the given cell. In that example hLeft with vLow shuts in the
    // start and closes the step, while hLeft with vHigh only bounds (3,3) and leaves it open.
    const bool h = c == bc ? hLeft : hRight;
    const bool v = r == br ? vLow : vHigh;
    return h && v;
  };
  return !closes(row, col) && !closes(row + dr, col + dc);
}

bool BoardState::isAddPeanut() const {
  int collected = 0, needed = 0;
  for (int i = 0; i < goals.count; ++i) {
    if (goals.goals[size_t(i)].type == kPeanut) {
      collected = goals.goals[size_t(i)].progress;
      needed = goals.goals[size_t(i)].count;
      break;
    }
  }
  // With a goal of 3, one collected and one on the board, 2 < 3 allows another. Without a peanut
  // goal this is 0 < 0 at best, so false.
  return peanutsOnBoard + collected < needed && peanutsOnBoard <= 1;
}

void BoardState::addMonsterCell(int index) {
  for (int i = 0; i < monsterCount; ++i)
    if (monsters[size_t(i)] == index) return;
  if (monsterCount < kMaxCells) monsters[monsterCount++] = uint8_t(index);
}

void BoardState::removeMonsterCell(int index) {
  for (int i = 0; i < monsterCount; ++i) {
    if (monsters[size_t(i)] != index) continue;
    // Later entries move down one place, which keeps the arrival order; filling the gap with the
    // last entry would change which monster an index picks.
    for (int j = i + 1; j < monsterCount; ++j) monsters[size_t(j - 1)] = monsters[size_t(j)];
    --monsterCount;
    return;
  }
}

bool BoardState::isAllJam() const {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (!cell(r, c).blank && !cell(r, c).jam) return false;
  return true;
}

Piece BoardState::makePiece(int type) {
  Piece p;
  p.type = uint8_t(type);
  p.id = nextPieceId++;
  if (nextPieceId == 0) nextPieceId = 1;  // 0 means no piece
  return p;
}

namespace {

bool sameCell(const Cell& a, const Cell& b) {
  if (a.exists != b.exists || a.blank != b.blank || a.pass != b.pass || a.canLink != b.canLink ||
      a.canMove != b.canMove || a.canAddBox != b.canAddBox || a.jam != b.jam || a.package != b.package ||
      a.cowhide != b.cowhide || a.monster != b.monster || a.ice != b.ice || a.syrup != b.syrup ||
      a.sugar != b.sugar || a.wallCount != b.wallCount)
    return false;
  // Walls are compared in stored order, so the same walls listed differently count as unequal.
  for (int i = 0; i < a.wallCount; ++i)
    if (a.walls[size_t(i)].dir != b.walls[size_t(i)].dir || a.walls[size_t(i)].life != b.walls[size_t(i)].life)
      return false;
  return true;
}

}  // namespace

bool sameBoard(const BoardState& a, const BoardState& b) {
  if (a.rows != b.rows || a.cols != b.cols) return false;
  for (int r = 0; r < a.rows; ++r) {
    for (int c = 0; c < a.cols; ++c) {
      if (!sameCell(a.cell(r, c), b.cell(r, c))) return false;
      const Piece& p = a.piece(r, c);
      const Piece& q = b.piece(r, c);
      if (p.type != q.type || p.effect != q.effect || p.bear != q.bear) return false;
    }
  }
  // The counts are compared first, so the memcmp covers live entries of both lists.
  if (a.monsterCount != b.monsterCount ||
      std::memcmp(a.monsters.data(), b.monsters.data(), a.monsterCount) != 0)
    return false;
  if (a.goals.count != b.goals.count || a.goals.moves != b.goals.moves) return false;
  for (int i = 0; i < a.goals.count; ++i) {
    const Goal& g = a.goals.goals[size_t(i)];
    const Goal& h = b.goals.goals[size_t(i)];
    if (g.type != h.type || g.count != h.count || g.progress != h.progress) return false;
  }
  return a.peanutsOnBoard == b.peanutsOnBoard && a.haveIce == b.haveIce && a.iceTurn == b.iceTurn &&
         a.iceCount == b.iceCount && a.rng.state == b.rng.state;
}

}  // namespace model
