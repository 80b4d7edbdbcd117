#include "board/model/EliminationSet.h"

#include <algorithm>

namespace model {

namespace {

int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

/// Covers that end a line walk's jam run before them.
bool stopsRun(const Cell& c) {
  return c.sugar > 0 || c.monster || c.package || c.syrup > 0 || c.cowhide || c.ice;
}

/// Whether walls cut (row, col) off from its neighbour towards the centre of a bomb square.
bool isCutOff(const BoardState& s, int centreRow, int centreCol, int row, int col) {
  // Looks only at the one step from the cell towards the centre. For centre (4,4) and cell (2,5)
  // that step leads to (3,4), and the cell is cut off by walls on the top edges of both (2,4) and
  // (2,5), or on the right edges of both (2,4) and (3,4).
  const int dr = sign(centreRow - row), dc = sign(centreCol - col);
  if (dr == 0 && dc == 0) return false;
  // The wall between two side-by-side cells belongs to the left one, so the column depends on the
  // direction of the step.
  if (dr == 0) return s.hasWall(row, dc > 0 ? col : col - 1, kEdgeRight);
  if (dc == 0) return s.hasWall(dr > 0 ? row : row - 1, col, kEdgeTop);
  const int r2 = row + dr, c2 = col + dc;
  const int rL = std::min(row, r2), cL = std::min(col, c2);
  // Only a whole line through the shared corner cuts it off.
  const bool horizontal = s.hasWall(rL, col, kEdgeTop) && s.hasWall(rL, c2, kEdgeTop);
  const bool vertical = s.hasWall(row, cL, kEdgeRight) && s.hasWall(r2, cL, kEdgeRight);
  return horizontal || vertical;
}

}  // namespace

void combineLinkEffects(BoardState& s, const Link& link) {
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      Piece& p = s.piece(r, c);
      if (p.empty()) continue;
      p.bombNum = 1;
      p.tempEffect = p.effect;
    }
  }
  const LinkEffect fired = linkEffect(s, link);
  for (const Pos& at : link) s.piece(at.row, at.col).tempEffect = 0;
  if (link.empty() || fired.effect == 0) return;
  Piece& last = s.piece(link.back().row, link.back().col);
  last.tempEffect = uint8_t(fired.effect);
  last.bombNum = uint8_t(fired.bombNum);
}

void EliminationSet::count(int type) {
  ++removals;
  if (!isBear(type)) ++allCount;
  if (isSoda(type) || isJelly(type)) ++colourCount[size_t(colourOf(type))];
}

// Pieces of the bear's colour count in full, the others half, rounded down: with 5 counted pieces,
// 3 of them in its colour, the loss is 3 + 2 / 2 = 4.
int EliminationSet::bearChange(int type) const {
  const int same = isColoured(type) ? colourCount[size_t(colourOf(type))] : 0;
  return same + (allCount - same) / 2;
}

void EliminationSet::build(BoardState& s, const Link& link) {
  *this = EliminationSet{};
  // The whole link is marked before any walk starts; otherwise a walk could claim a linked piece
  // as an area piece and it would be popped twice.
  for (const Pos& at : link) {
    const int i = cellIndex(at.row, at.col);
    linked[linkedCount++] = uint8_t(i);
    inSet[size_t(i)] = 1;
  }
  for (int k = 0; k < linkedCount; ++k) {
    const int i = linked[size_t(k)];
    const int row = i / kMaxCols, col = i % kMaxCols;
    selectMask[size_t(i)] = 1;
    const Piece& p = s.pieces[size_t(i)];
    if (isBear(p.type)) bears[bearCount++] = uint8_t(i);
    count(p.type);
    if (p.tempEffect != 0) walk(s, row, col, p.tempEffect, p.bombNum);
  }
}

// Callers check isPushed first, because nothing here stops a piece from being listed twice.
// Peanuts and empty slots are left out.
void EliminationSet::pushArea(BoardState& s, int row, int col) {
  const int i = cellIndex(row, col);
  const Piece& p = s.pieces[size_t(i)];
  if (p.empty() || p.type == kPeanut) return;
  area[areaCount++] = uint8_t(i);
  inSet[size_t(i)] = 2;
  selectMask[size_t(i)] = 1;
  // A piece under a package is reached but neither counted nor popped.
  if (s.cells[size_t(i)].canLink) count(p.type);
  if (isBear(p.type)) bears[bearCount++] = uint8_t(i);
}

void EliminationSet::pushBarrier(const BoardState& s, int row, int col) {
  if (!s.isValid(row, col)) return;
  const int i = cellIndex(row, col);
  // The mask keeps a cell reached by several areas to one entry, and so to one hit in the effect
  // step.
  if (!s.cells[size_t(i)].isBarrier(!s.pieces[size_t(i)].empty()) || barrierMask[size_t(i)]) return;
  barrierMask[size_t(i)] = 1;
  barriers[barrierCount++] = uint8_t(i);
}

void EliminationSet::pushJam(const BoardState& s, int row, int col) {
  const int i = cellIndex(row, col);
  // The first candidate of a cell is kept. Its id is stored so that laysJam can later tell whether
  // the popped piece is the same one.
  if (jamPiece[size_t(i)] == 0) jamPiece[size_t(i)] = s.pieces[size_t(i)].id;
}

void EliminationSet::selectJarColour(BoardState& s, Pos aim) {
  const int aimed = s.piece(aim.row, aim.col).type;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      const Piece& p = s.piece(r, c);
      const Cell& cell = s.cell(r, c);
      if (p.empty() || !cell.canLink || p.type == kPeanut || !isSameColour(p.type, aimed)) continue;
      // Comes before the isPushed check, so a piece that an earlier chain took still lets the jam
      // spread.
      if (cell.jam) addJam = true;
      const int i = cellIndex(r, c);
      // A piece an earlier chain already took is not taken twice.
      if (isPushed(i)) continue;
      if (cell.syrup == 0 && !cell.cowhide) pushJam(s, r, c);
      pushArea(s, r, c);
      if (p.tempEffect != 0) walk(s, r, c, p.tempEffect, 1);
    }
  }
}

// The order matters because the first walk to reach a piece claims it, and only that walk can
// start its effect or turn it.
void EliminationSet::walk(BoardState& s, int row, int col, int effect, int bombNum) {
  if (!isValidEffect(effect)) return;
  // Walk order: row, column, diagonals, bomb.
  if (effectHasRow(effect)) walkRow(s, row, col);
  if (effectHasCol(effect)) walkCol(s, row, col);
  if (effectHasDiagonals(effect)) walkDiagonals(s, row, col);
  if (effectHasBomb(effect)) walkBomb(s, row, col, bombNum);
}

void EliminationSet::walkLineCell(BoardState& s, int row, int col, int turnFrom) {
  // Done before the early return, so barriers without a piece, or with one already in the set, are
  // still hit.
  pushBarrier(s, row, col);
  const int i = cellIndex(row, col);
  Piece& p = s.pieces[size_t(i)];
  if (p.empty() || isPushed(i)) return;
  pushArea(s, row, col);
  int effect = p.tempEffect;
  if (effect == 0) return;
  // A line crossed by a line of its own direction turns, so the two sweep a cross.
  if (effect == turnFrom) {
    // A row sweep that meets a row special makes it a column one. The new value is stored in the
    // piece, because its pop later reports the effect it fired from there.
    effect = turnFrom == kEffectRow ? kEffectCol : kEffectRow;
    p.tempEffect = uint8_t(effect);
  }
  walk(s, row, col, effect, 1);
}

// Follows the line both ways from the start cell and only gathers jam candidates; no piece joins
// the set here.
void EliminationSet::collectLineJam(const BoardState& s, int row, int col, bool horizontal) {
  if (!s.isValid(row, col)) return;
  bool runOnJam = false;
  auto take = [&](int r, int c) {
    const Cell& cell = s.cell(r, c);
    if (cell.jam) runOnJam = true;
    if (!s.piece(r, c).empty() && cell.sugar == 0 && !cell.jam) pushJam(s, r, c);
  };
  take(row, col);
  const int wallDir = horizontal ? kEdgeRight : kEdgeTop;
  for (int step : {1, -1}) {
    int r = row, c = col;
    // Going right (up) the start cell's own wall ends the run at once.
    if (step > 0 && s.hasWall(r, c, wallDir)) continue;
    while (true) {
      if (horizontal) c += step;
      else r += step;
      if (!s.isValid(r, c)) break;
      const Cell& cell = s.cell(r, c);
      // Pass holes are stepped over and do not end the run.
      if (cell.isPassHole()) continue;
      if (stopsRun(cell)) break;
      // Going left (down) a wall on this cell's far edge stands between it and the run.
      if (step < 0 && s.hasWall(r, c, wallDir)) break;
      take(r, c);
      // Checked after the cell is taken, since the wall lies beyond it: from column 3 with a wall
      // on the right edge of column 5, columns 4 and 5 are taken and 6 is not.
      if (step > 0 && s.hasWall(r, c, wallDir)) break;
    }
  }
  // Without a link (boosters, move rewards) a run through jam is what spreads it.
  if (linkedCount == 0 && runOnJam) addJam = true;
}

void EliminationSet::walkRow(BoardState& s, int row, int col) {
  if (row < 0 || row >= s.rows) return;
  collectLineJam(s, row, col, true);
  // The sweep covers the full row from column 0, whatever walls or covers stand in it; only the
  // jam run above stops at them.
  for (int c = 0; c < s.cols; ++c) walkLineCell(s, row, c, kEffectRow);
}

void EliminationSet::walkCol(BoardState& s, int row, int col) {
  if (col < 0 || col >= s.cols) return;
  collectLineJam(s, row, col, false);
  for (int r = 0; r < s.rows; ++r) walkLineCell(s, r, col, kEffectCol);
}

void EliminationSet::walkBomb(BoardState& s, int row, int col, int n) {
  // Jam: judged on the square as the walk finds it, before its pieces join the set.
  bool onJam = false;
  // A separate pass, because the second one puts these pieces into the set and isPushed would then
  // hide their jam.
  for (int r = row - n; r <= row + n; ++r) {
    for (int c = col - n; c <= col + n; ++c) {
      if (!s.isValid(r, c) || s.piece(r, c).empty()) continue;
      const Cell& cell = s.cell(r, c);
      const int i = cellIndex(r, c);
      if (cell.jam && !isPushed(i)) onJam = true;
      if (r == row && c == col) {
        // The centre has its own test: sugar, syrup or jam on it does not rule it out, unlike on
        // the other cells.
        if (!cell.monster && !cell.package && !cell.cowhide && !cell.ice) pushJam(s, r, c);
        continue;
      }
      if (isPushed(i)) continue;
      if (cell.sugar > 0 || cell.syrup > 0 || cell.jam) continue;
      if (isCutOff(s, row, col, r, c)) continue;
      pushJam(s, r, c);
    }
  }
  if (linkedCount == 0 && onJam) addJam = true;
  for (int r = row - n; r <= row + n; ++r) {
    for (int c = col - n; c <= col + n; ++c) {
      // Walls play no part in this pass, so a piece that isCutOff kept from the jam is still taken
      // by the blast.
      if (!s.isValid(r, c) || s.cell(r, c).isPassHole()) continue;
      pushBarrier(s, r, c);
      const int i = cellIndex(r, c);
      Piece& p = s.pieces[size_t(i)];
      if (p.empty() || isPushed(i)) continue;
      pushArea(s, r, c);
      if (p.tempEffect != 0) walk(s, r, c, p.tempEffect, 1);
    }
  }
}

void EliminationSet::walkDiagonals(BoardState& s, int row, int col) {
  // Down-left, up-right, down-right, up-left; no barriers, no chains.
  static const int kRays[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
  for (const auto& ray : kRays) {
    // Starts one step out, since the centre is not part of the ray, and ends at the first cell
    // that is not valid.
    for (int r = row + ray[0], c = col + ray[1]; s.isValid(r, c); r += ray[0], c += ray[1]) {
      const int i = cellIndex(r, c);
      if (!s.pieces[size_t(i)].empty() && !isPushed(i)) pushArea(s, r, c);
    }
  }
}

}  // namespace model
