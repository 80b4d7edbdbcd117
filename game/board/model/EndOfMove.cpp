// The end of a move: one monster spreads (unless one was caught or ice lies on the board), the
// ice booster counts down, peanuts that reached the bottom leave in a cycle of their own, and the
// settled board is checked for a possible link, shuffled when there is none. The order of these
// steps is planEndOfMove's alone: the model's moves run it here, the animated board plays the
// same plan. Things the game does after an animation (the monster eating 0.9 s after it starts to
// grow, the shuffle 3 s after its notice) come after what the game does sooner.
#include <utility>
#include <vector>

#include "board/model/BoardRules.h"
#include "board/model/Cycle.h"

namespace model {

bool monsterCanStep(const BoardState& s, int row, int col, int i) {
  if (i < 0 || i > 3) return false;
  const int direction = kFourDirections[i];
  const int r = row + kDirOffsets[direction][0], c = col + kDirOffsets[direction][1];
  if (!s.isValid(r, c)) return false;
  const Piece& p = s.piece(r, c);
  const Cell& cell = s.cell(r, c);
  if (p.empty() || p.type == kPeanut || cell.cowhide) return false;
  if (!cell.canLink || !cell.canMove) return false;
  return s.canStep(row, col, direction);
}

bool monsterCanStepAny(const BoardState& s, int row, int col) {
  for (int i = 0; i < 4; ++i)
    if (monsterCanStep(s, row, col, i)) return true;
  return false;
}

std::vector<Pos> spreadingMonsters(const BoardState& s) {
  std::vector<Pos> out;
  for (int k = 0; k < s.monsterCount; ++k) {
    const int i = s.monsters[size_t(k)];
    const Cell& c = s.cells[size_t(i)];
    if (!c.monster || c.ice || c.package) continue;
    if (monsterCanStepAny(s, i / kMaxCols, i % kMaxCols)) out.push_back(Pos{int8_t(i / kMaxCols), int8_t(i % kMaxCols)});
  }
  return out;
}

namespace {

/// The game's check for a possible link; a board without one gets the shuffle (after its notice).
void checkBoard(CycleContext& ctx) {
  if (!hasPossibleLink(ctx.s)) ++ctx.pendingShuffles;
}

void eatPending(CycleContext& ctx) {
  if (ctx.pendingEat < 0) return;
  const int i = ctx.pendingEat;
  ctx.pendingEat = -1;
  Piece& p = ctx.s.pieces[size_t(i)];
  if (!p.empty()) {
    record(ctx.out, EventKind::MonsterAte, i / kMaxCols, i % kMaxCols, p.id, p.type);
    // A peanut never stands where a monster may grow; should one, the supply follows the board.
    if (p.type == kPeanut) --ctx.s.peanutsOnBoard;
    p = Piece{};
  }
  checkBoard(ctx);
}

/// One monster grows into a free neighbour; the piece there is eaten later (pendingEat). The
/// source's cell index goes to `source`.
bool growOne(CycleContext& ctx, int& source) {
  BoardState& s = ctx.s;
  std::array<uint8_t, kMaxCells> movers{};
  int count = 0;
  for (int k = 0; k < s.monsterCount; ++k) {
    const int i = s.monsters[size_t(k)];
    const Cell& c = s.cells[size_t(i)];
    if (!c.monster || c.ice || c.package) continue;
    if (monsterCanStepAny(s, i / kMaxCols, i % kMaxCols)) movers[size_t(count++)] = uint8_t(i);
  }
  if (count == 0) return false;
  source = movers[size_t(s.rng.below(count))];
  const int row = source / kMaxCols, col = source % kMaxCols;
  int i = int(s.rng.below(4));
  while (!monsterCanStep(s, row, col, i)) i = int(s.rng.below(4));
  const int direction = kFourDirections[i];
  const int r = row + kDirOffsets[direction][0], c = col + kDirOffsets[direction][1];
  Cell& target = s.cell(r, c);
  target.canLink = false;
  target.canMove = false;
  target.monster = true;
  s.addMonsterCell(cellIndex(r, c));
  s.goals.addMonsterTarget();
  record(ctx.out, EventKind::MonsterSpread, r, c, 0, source);
  ctx.pendingEat = cellIndex(r, c);
  return true;
}

/// The ice counts the move; on the last one it melts off every frozen monster (into `thawed`).
bool thawCountdown(CycleContext& ctx, Link& thawed) {
  BoardState& s = ctx.s;
  if (s.iceTurn == 0) return false;
  if (--s.iceTurn != 0) return false;
  s.haveIce = false;
  s.iceCount = 0;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      Cell& cell = s.cell(r, c);
      if (cell.monster && !cell.package && cell.ice) {
        cell.ice = false;
        thawed.push_back(Pos{int8_t(r), int8_t(c)});
        record(ctx.out, EventKind::IceThawed, r, c);
      }
    }
  }
  return true;
}

Pos posOf(int index) { return Pos{int8_t(index / kMaxCols), int8_t(index % kMaxCols)}; }

/// The steps of the end of a move, in their order, deciding each on the state as it goes.
EndOfMovePlan planSteps(CycleContext& ctx, bool checkForLink) {
  BoardState& s = ctx.s;
  EndOfMovePlan plan;
  EndStep monsters;
  int source = -1;
  if (!s.haveIce && !ctx.caughtMonster && growOne(ctx, source)) {
    monsters.kind = EndStep::Kind::MonsterSpread;
    monsters.from = posOf(source);
    monsters.at = posOf(ctx.pendingEat);
    plan.steps.push_back(monsters);
  } else {
    plan.steps.push_back(monsters);
    if (checkForLink) {
      EndStep check;
      check.kind = EndStep::Kind::Checked;
      check.stuck = !hasPossibleLink(s);
      if (check.stuck) ++ctx.pendingShuffles;
      plan.steps.push_back(check);
    }
  }
  if (s.haveIce) {
    EndStep ice;
    ice.kind = EndStep::Kind::IceCounted;
    ice.thawed = thawCountdown(ctx, ice.cells);
    plan.steps.push_back(std::move(ice));
  }
  EndStep last;
  last.cells = peanutsAtExit(s);
  if (!last.cells.empty()) {
    last.kind = EndStep::Kind::PeanutCycle;
  } else {
    last.kind = EndStep::Kind::Verdict;
    judgeMove(s, plan.won, plan.outOfMoves);
  }
  plan.steps.push_back(std::move(last));
  return plan;
}

}  // namespace

Link peanutsAtExit(const BoardState& s) {
  Link peanuts;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      if (s.piece(r, c).type != kPeanut) continue;
      const bool atBottom = r == 0 || (s.cell(r - 1, c).blank && !s.cell(r - 1, c).pass);
      if (atBottom) peanuts.push_back(Pos{int8_t(r), int8_t(c)});
    }
  }
  return peanuts;
}

Link iceTargets(const BoardState& s) {
  Link cells;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c)
      if (s.cell(r, c).monster && !s.cell(r, c).package) cells.push_back(Pos{int8_t(r), int8_t(c)});
  return cells;
}

void judgeMove(const BoardState& s, bool& won, bool& outOfMoves) {
  won = s.goals.moves >= 0 && s.goals.isWon();
  outOfMoves = s.goals.moves <= 0 && !won;
}

EndOfMovePlan planEndOfMove(BoardState& s, const EndOfMoveInput& in, MoveResult* out) {
  CycleContext ctx{s, out};
  ctx.caughtMonster = in.caughtMonster;
  return planSteps(ctx, in.checkForLink);
}

void finishMove(CycleContext& ctx) {
  BoardState& s = ctx.s;
  // A piece a monster was eating while a peanut cycle ran is gone by the time that cycle ends.
  eatPending(ctx);
  const EndOfMovePlan plan = planSteps(ctx, true);
  const EndStep& last = plan.steps.back();
  if (last.kind == EndStep::Kind::PeanutCycle) {
    // Peanuts at the bottom leave in a cycle of their own; it spends no move.
    Link peanuts = last.cells;
    combineLinkEffects(s, peanuts);
    EliminationSet set;
    set.build(s, peanuts);
    ctx.caughtMonster = false;
    ++ctx.cycleIndex;
    if (ctx.out) {
      record(ctx.out, EventKind::PeanutCycle, -1, -1, 0, int(peanuts.size()));
      ++ctx.out->cycles;
    }
    runCycle(ctx, set, CycleKind::Peanuts);
    finishMove(ctx);
    return;
  }
  eatPending(ctx);
  while (ctx.pendingShuffles > 0) {
    --ctx.pendingShuffles;
    if (shuffle(s, ctx.out) && ctx.out) ctx.out->shuffled = true;
  }
}

// ----------------------------------------------------------------------------- searches

namespace {

template <typename F>
void scanFrom(const BoardState& s, long start, F&& visit) {
  const int rows = s.rows, cols = s.cols;
  if (rows <= 0 || cols <= 0) return;
  const long st = start < 0 ? -start : start;
  for (int i = 0; i < rows; ++i) {
    const int r = int((st + i) % rows);
    for (int j = 0; j < cols; ++j)
      if (visit(r, int((st + j) % cols))) return;
  }
}

}  // namespace

std::vector<Pos> findLinkPath(const BoardState& s, long start, bool sameColour, bool linkable) {
  auto usable = [&](int r, int c) {
    if (!s.hasPiece(r, c)) return false;
    const Cell& cell = s.cell(r, c);
    return cell.canMove || (linkable && cell.canLink);
  };
  std::vector<Pos> result;
  scanFrom(s, start, [&](int row, int col) {
    if (!usable(row, col)) return false;
    result.assign(1, Pos{int8_t(row), int8_t(col)});
    const int centre = s.piece(row, col).type;
    for (int d = 0; d < 8; ++d) {
      const int r = row + kDirOffsets[d][0], c = col + kDirOffsets[d][1];
      if (!s.isValid(r, c) || !usable(r, c)) continue;
      if (sameColour && !isSameColour(centre, s.piece(r, c).type)) continue;
      if (!s.canStep(row, col, d)) continue;
      result.push_back(Pos{int8_t(r), int8_t(c)});
      if (result.size() == 3) return true;
    }
    result.clear();
    return false;
  });
  return result;
}

bool hasPossibleLink(BoardState& s) {
  return !findLinkPath(s, s.rng.next(), true, true).empty(); }

bool hasPossibleLinkNoDraw(const BoardState& s) { return !findLinkPath(s, 0, true, true).empty(); }

namespace {

std::vector<Pos> findThreeSameJelly(const BoardState& s, long start) {
  std::array<std::vector<Pos>, kColourCount> byColour;
  std::vector<Pos> found;
  scanFrom(s, start, [&](int r, int c) {
    const Piece& p = s.piece(r, c);
    if (p.empty() || !s.cell(r, c).canMove || !isJelly(p.type)) return false;
    std::vector<Pos>& list = byColour[size_t(p.type - kJellyRed)];
    list.push_back(Pos{int8_t(r), int8_t(c)});
    if (list.size() == 3) {
      found = list;
      return true;
    }
    return false;
  });
  return found;
}

void setFixed(ShuffleMask& fixed, int r, int c) {
  if (r >= 0 && r < kMaxRows && c >= 0 && c < kMaxCols) fixed[size_t(cellIndex(r, c))] = 1;
}

struct Shuffler {
  BoardState& s;
  MoveResult* out;
  ShuffleMask fixed{};

  void setFixed(int r, int c) { model::setFixed(fixed, r, c); }
  bool isFixed(int r, int c) const { return fixed[size_t(cellIndex(r, c))] != 0; }
  void swap(int r1, int c1, int r2, int c2) {
    shuffleSwap(s, fixed, Pos{int8_t(r1), int8_t(c1)}, Pos{int8_t(r2), int8_t(c2)}, out);
  }
};

}  // namespace

bool shuffleSwap(BoardState& s, ShuffleMask& fixed, Pos first, Pos second, MoveResult* out) {
  const int r1 = first.row, c1 = first.col, r2 = second.row, c2 = second.col;
  if (!s.isValid(r1, c1) || !s.isValid(r2, c2)) return false;
  const bool a = s.hasPiece(r1, c1), b = s.hasPiece(r2, c2);
  const bool moveA = s.cell(r1, c1).canMove, moveB = s.cell(r2, c2).canMove;
  if (!a && !b) {
    setFixed(fixed, r1, c1);
    setFixed(fixed, r2, c2);
    return false;
  }
  if (!a || !b) {
    // A piece never moves into an empty cell: holes and cleared cells stay empty.
    if (!a) {
      setFixed(fixed, r1, c1);
      if (!moveB) setFixed(fixed, r2, c2);
    } else {
      setFixed(fixed, r2, c2);
      if (!moveA) setFixed(fixed, r1, c1);
    }
    return false;
  }
  if (!moveA || !moveB) {
    if (!moveA) setFixed(fixed, r1, c1);
    if (!moveB) setFixed(fixed, r2, c2);
    return false;
  }
  setFixed(fixed, r1, c1);
  setFixed(fixed, r2, c2);
  if (r1 == r2 && c1 == c2) return false;
  std::swap(s.piece(r1, c1), s.piece(r2, c2));
  record(out, EventKind::SwapInShuffle, r1, c1, 0, cellIndex(r2, c2));
  return true;
}

bool shuffle(BoardState& s, MoveResult* out) {
  Shuffler sh{s, out};
  record(out, EventKind::Shuffle, -1, -1);
  const std::vector<Pos> link = findLinkPath(s, s.rng.next(), false, false);
  const std::vector<Pos> same = findThreeSameJelly(s, s.rng.next());
  if (link.size() != 3 || same.size() != 3) return false;
  const int type = s.piece(same[0].row, same[0].col).type;
  for (size_t k = 0; k < 3; ++k) {
    sh.setFixed(link[k].row, link[k].col);
    sh.setFixed(same[k].row, same[k].col);
    bool onLink = false;
    for (const Pos& p : link) onLink = onLink || p == same[k];
    if (onLink) continue;
    for (const Pos& target : link) {
      const Piece& there = s.piece(target.row, target.col);
      if (!there.empty() && there.type != type) {
        sh.swap(target.row, target.col, same[k].row, same[k].col);
        break;
      }
    }
  }
  for (int i = 0; i < s.rows; ++i) {
    for (int j = 0; j < s.cols; ++j) {
      const long d = s.rng.next();  // drawn for settled cells too
      if (sh.isFixed(i, j)) continue;
      const int r = int((i + d) % s.rows), c = int((j + d) % s.cols);
      if (!sh.isFixed(r, c)) sh.swap(i, j, r, c);
    }
  }
  return true;
}

}  // namespace model
