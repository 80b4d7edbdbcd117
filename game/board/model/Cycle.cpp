/*
 * Plays one elimination cycle on the board state as a small timed simulation. Runner keeps a queue
 * of pending steps, takes the earliest and lets it schedule more: linked pieces pop, then the
 * effect step sends off the area pieces and hits the barriers, and the earned special and the
 * settling close the cycle. Pops deal their damage to neighbours, walls and covers through
 * popDamage, and the outcome is logged as events in the order it is played. The set has to be
 * built on this same state beforehand, because its masks, counts and piece ids are trusted while
 * slots are being emptied.
 */
#include "board/model/Cycle.h"

#include <algorithm>
#include <vector>

namespace model {

// A null `out` drops only the log; callers change the state either way. Events that belong to no
// cell pass -1 for row and column.
void record(MoveResult* out, EventKind kind, int row, int col, uint16_t piece, int a, int b) {
  if (!out) return;
  Event e;
  e.kind = kind;
  e.row = int8_t(row);
  e.col = int8_t(col);
  e.piece = piece;
  e.a = int16_t(a);
  e.b = int16_t(b);
  out->events.push_back(e);
}

namespace {

void reportGoal(CycleContext& ctx, int type) {
  if (!ctx.s.goals.hasType(type)) return;
  ctx.s.goals.addProgress(type, 1);
  record(ctx.out, EventKind::GoalProgress, -1, -1, 0, type, 1);
}

// Hits the walls in direction onlyDir, or all of them when it is negative, and compacts the array
// in place. With walls of life 1 and 2 and onlyDir -1, the first is logged at life 0 and dropped,
// the second falls to 1 and moves to slot 0, and wallCount becomes 1.
void hitWalls(CycleContext& ctx, int row, int col, int onlyDir) {
  BoardState& s = ctx.s;
  Cell& c = s.cell(row, col);
  int kept = 0;
  for (int k = 0; k < c.wallCount; ++k) {
    Wall w = c.walls[size_t(k)];
    if (onlyDir < 0 || w.dir == onlyDir) {
      w.life = uint8_t(w.life > 0 ? w.life - 1 : 0);
      record(ctx.out, EventKind::WallHit, row, col, 0, w.dir, w.life);
      if (w.life < 1) continue;  // the wall is gone
    }
    c.walls[size_t(kept++)] = w;
  }
  c.wallCount = uint8_t(kept);
}

// A hit works through the covers in a fixed order: package, cowhide, sugar, monster, syrup. The
// first three end the hit, but a caught monster lets it go on, so the same hit can also take a
// syrup layer.
void hitCell(CycleContext& ctx, int row, int col, bool byEffect, bool skipSugar) {
  BoardState& s = ctx.s;
  Cell& c = s.cell(row, col);
  if (byEffect && c.package) {
    c.package = false;
    // A monster under the package still holds the cell, so the cell is not unlocked yet.
    if (!c.monster) {
      c.canLink = true;
      c.canMove = true;
    }
    record(ctx.out, EventKind::PackageGone, row, col, 0, c.monster ? 0 : 1);
    reportGoal(ctx, kPackage);
    return;
  }
  if (c.cowhide) {
    c.cowhide = false;
    const Piece& p = s.piece(row, col);
    // A bear keeps its cell fixed even without the cowhide; popBear releases the cell when the
    // bear leaves.
    const bool mayMove = p.empty() || !isBear(p.type);
    if (mayMove) c.canMove = true;
    record(ctx.out, EventKind::CowhideGone, row, col, 0, mayMove ? 1 : 0);
    reportGoal(ctx, kCowhide);
    return;
  }
  if (c.sugar > 0 && !skipSugar) {
    // A block of 3 needs three hits, and only the last one opens the cell and counts for the goal.
    if (c.sugar >= 2) {
      --c.sugar;
      record(ctx.out, EventKind::SugarHit, row, col, 0, c.sugar);
      return;
    }
    c.sugar = 0;
    c.canLink = true;
    c.canMove = true;
    record(ctx.out, EventKind::SugarHit, row, col, 0, 0);
    reportGoal(ctx, kSugar1);
    return;
  }
  if (c.monster) {
    ctx.caughtMonster = true;
    c.canLink = true;
    c.canMove = true;
    // Remembered before the flag is cleared, since the event below still reports it.
    const bool frozen = c.ice;
    bool lastIce = false;
    if (frozen) {
      c.ice = false;
      if (--s.iceCount <= 0) {
        s.iceCount = 0;
        s.haveIce = false;
        lastIce = true;
      }
    }
    c.monster = false;
    s.removeMonsterCell(cellIndex(row, col));
    record(ctx.out, EventKind::MonsterCaught, row, col, 0, lastIce ? 1 : 0, frozen ? 1 : 0);
    s.goals.addProgress(kMonster, 1);
    if (s.goals.hasType(kMonster)) record(ctx.out, EventKind::GoalProgress, -1, -1, 0, kMonster, 1);
  }
  // Sugar can still be present when skipSugar held the hit back, and syrup beneath it must stay
  // out of reach.
  if (c.sugar == 0 && c.syrup > 0) {
    if (c.syrup >= 2) {
      --c.syrup;
      record(ctx.out, EventKind::SyrupHit, row, col, 0, c.syrup);
      return;
    }
    c.syrup = 0;
    record(ctx.out, EventKind::SyrupHit, row, col, 0, 0);
    reportGoal(ctx, kSyrup1);
  }
}

void damageAround(CycleContext& ctx, const EliminationSet& set, AroundMask& aroundMask, int row, int col,
                  bool byEffect) {
  BoardState& s = ctx.s;
  const Cell& centre = s.cell(row, col);
  const bool top = centre.hasWall(kEdgeTop), right = centre.hasWall(kEdgeRight);
  for (int direction : kFourDirections) {
    // The centre's own walls shield the neighbours behind them.
    if (direction == kDirUp && top) continue;
    if (direction == kDirRight && right) continue;
    const int r = row + kDirOffsets[direction][0], c = col + kDirOffsets[direction][1];
    if (!s.isValid(r, c)) continue;
    const int i = cellIndex(r, c);
    // Barrier cells get their hit in effectStep; hitting them here too could cost them a second
    // layer in the same cycle.
    if (set.selectMask[size_t(i)] || set.barrierMask[size_t(i)]) continue;
    Cell& n = s.cells[size_t(i)];
    // A wall of the neighbour facing the centre takes the hit instead.
    if (direction == kDirLeft && n.hasWall(kEdgeRight)) {
      hitWalls(ctx, r, c, kEdgeRight);
      continue;
    }
    if (direction == kDirDown && n.hasWall(kEdgeTop)) {
      hitWalls(ctx, r, c, kEdgeTop);
      continue;
    }
    if (n.canMove || n.package || n.cowhide) continue;
    // The first hit marks the cell and later ones leave its sugar alone, so a block of 3 between
    // two popping pieces ends at 2. Syrup on a fixed cell without sugar has no such limit.
    if (!aroundMask[size_t(i)]) {
      aroundMask[size_t(i)] = 1;
      hitCell(ctx, r, c, byEffect, false);
    } else {
      // A sugar block loses at most one layer per move to neighbouring pops.
      hitCell(ctx, r, c, byEffect, true);
    }
  }
}

// Takes one life from every wall of the cell, then one hit on its cover. byEffect is false, so a
// package on the cell stays closed.
void damageCell(CycleContext& ctx, int row, int col) {
  if (ctx.s.cell(row, col).wallCount > 0) hitWalls(ctx, row, col, -1);
  hitCell(ctx, row, col, false, false);
}

/// What waits to happen, in time order (ties in the order they were scheduled).
struct Pending {
  enum Kind : uint8_t { PopLinkedOrArea, EffectStep, BearEnd };
  double time = 0;
  int seq = 0;
  Kind kind = PopLinkedOrArea;
  uint8_t cell = 0;
  Piece piece;       // the piece as it was when its pop was scheduled
  bool sequential = false;
  // Taken at scheduling, when it also decided whether the piece stayed in its slot; popCallback
  // relies on the two agreeing.
  bool cowhide = false;
  uint8_t group = 0;
};

class Runner {
 public:
  Runner(CycleContext& ctx, EliminationSet& set) : ctx(ctx), s(ctx.s), set(set) {}

  void run(CycleKind kind);

 private:
  void schedule(Pending p) {
    p.seq = nextSeq++;
    queue.push_back(p);
  }
  void realEliminate(int cell, bool sequential);
  void popCallback(const Pending& p);
  void playPop(const Pending& p, bool withSound);
  void popPiece(const Pending& p);
  void popBear(const Pending& p);
  void effectStep();
  void placeSpecial();
  void markStep(CycleStep step, int cell, int b = 0) {
    if (ctx.markSteps) record(ctx.out, EventKind::StepStart, cell / kMaxCols, cell % kMaxCols, 0, int(step), b);
  }

  CycleContext& ctx;
  BoardState& s;
  EliminationSet& set;
  std::vector<Pending> queue;
  int nextSeq = 0;
  double now = 0;
  int eliminateIndex = 0;
  // Linked pieces still to pop. Area pops lower it as well, so it can fall below zero.
  int linCount = 0;
  // Set when a piece carrying an effect pops, or from the start for boosters. It releases the
  // effect step and makes area pieces go together instead of one by one.
  bool effectPopped = false;
  bool effectsDone = false;
  bool effectScheduled = false;
  AroundMask aroundMask{};
  int specialEffect = 0, specialType = 0, specialCell = -1;
};

// With four linked pieces the pops come at 0, 0.1, 0.2 and 0.3 s and the effect step at 0.35 s. A
// bear hit at 0.1 s ends at 1.1 s, and the special and the settling wait for it because the queue
// must run dry first.
void Runner::run(CycleKind kind) {
  linCount = set.linkedCount;
  if (kind == CycleKind::Booster) effectPopped = true;  // no link to pop one by one: all at once

  // The removals start.
  jamAtRemovals(s, set);
  if (kind == CycleKind::Link) {
    // Has to come before the eliminations below, which empty the slots whose piece types it reads.
    const EarnedSpecial special = earnedSpecial(s, set);
    specialEffect = special.effect;
    specialType = special.type;
    specialCell = special.cell;
  }
  for (int k = 0; k < set.linkedCount; ++k) realEliminate(set.linked[size_t(k)], !effectPopped);
  // The effect step checks every 0.05 s; with nothing linked it fires at once.
  if (linCount == 0) {
    Pending step;
    step.kind = Pending::EffectStep;
    step.time = now + 0.05;
    schedule(step);
    effectScheduled = true;
  }
  while (!queue.empty()) {
    auto it = std::min_element(queue.begin(), queue.end(), [](const Pending& a, const Pending& b) {
      return a.time < b.time || (a.time == b.time && a.seq < b.seq);
    });
    // Copied and erased before it is handled, because handlers push to the queue and that can
    // invalidate the iterator.
    Pending p = *it;
    queue.erase(it);
    now = p.time;
    switch (p.kind) {
      case Pending::PopLinkedOrArea: popCallback(p); break;
      case Pending::EffectStep: effectStep(); break;
      case Pending::BearEnd: popBear(p); break;
    }
    if (!effectScheduled && (linCount <= 0 || effectPopped)) {
      Pending step;
      step.kind = Pending::EffectStep;
      step.time = now + 0.05;
      schedule(step);
      effectScheduled = true;
    }
  }
  if (!effectsDone) effectStep();
  // The special goes in after the last pop and before settle, so its cell is already taken when
  // the board settles.
  placeSpecial();
  settle(s, ctx.out);
}

void Runner::realEliminate(int i, bool sequential) {
  Pending p;
  p.kind = Pending::PopLinkedOrArea;
  p.cell = uint8_t(i);
  p.sequential = sequential;
  p.cowhide = s.cells[size_t(i)].cowhide;
  if (sequential) {
    // The index keeps running across calls: after four linked pieces, an area piece sent one by
    // one from an effect step at 0.35 s is due at 0.35 + 4 * 0.1 = 0.75 s.
    p.time = now + eliminateIndex * 0.1;
    p.group = uint8_t(eliminateIndex);
    ++eliminateIndex;
  } else {
    p.time = now + 1e-6;  // the next frame
    p.group = uint8_t(eliminateIndex);
  }
  Piece& piece = s.pieces[size_t(i)];
  if (isBear(piece.type)) {
    // The whole loss is applied at scheduling, before the pop is played. It relies on a finished
    // set, since the counts behind bearChange grow while the set is built.
    piece.bear = int16_t(piece.bear - set.bearChange(piece.type));
    p.piece = piece;
  } else {
    p.piece = piece;
    if (!p.cowhide) piece = Piece{};  // out of the board's slot at once, before its animation
  }
  schedule(p);
}

void Runner::popCallback(const Pending& p) {
  const int row = p.cell / kMaxCols, col = p.cell % kMaxCols;
  const bool bear = isBear(p.piece.type);
  markStep(CycleStep::Pop, p.cell, p.sequential ? 1 : 0);
  if (p.cowhide && bear) {
    popDamage(ctx, set, aroundMask, row, col, true, false);
    playPop(p, true);
  } else if (p.cowhide) {
    // Only the cowhide goes; the piece stays where it is.
    --linCount;
    record(ctx.out, EventKind::CowhideKept, row, col, p.piece.id, 0, p.group);
    popDamage(ctx, set, aroundMask, row, col, true, false);
  } else {
    // Pieces that go together hit their neighbours as an effect; pieces popped in sequence do not.
    popDamage(ctx, set, aroundMask, row, col, false, !p.sequential);
    playPop(p, p.sequential);
  }
}

void Runner::playPop(const Pending& p, bool /*withSound*/) {
  const int row = p.cell / kMaxCols, col = p.cell % kMaxCols;
  const int effect = p.piece.tempEffect;
  if (effect != 0) {
    effectPopped = true;
    record(ctx.out, EventKind::AreaFired, row, col, p.piece.id, effect);
  }
  if (isBear(p.piece.type)) {
    // Lowered at the hit and not at the bear's end, so the effect step does not wait the extra
    // second.
    --linCount;
    const Piece& live = s.pieces[p.cell];
    record(ctx.out, EventKind::BearHit, row, col, p.piece.id, live.bear, p.group);
    Pending end = p;
    end.kind = Pending::BearEnd;
    end.time = now + 1.0;
    schedule(end);
  } else {
    popPiece(p);
  }
}

void Runner::popPiece(const Pending& p) {
  const int row = p.cell / kMaxCols, col = p.cell % kMaxCols;
  --linCount;
  const int type = p.piece.type;
  if (type == kPeanut) --s.peanutsOnBoard;
  record(ctx.out, EventKind::Pop, row, col, p.piece.id, type, p.group);
  Cell& c = s.cells[p.cell];
  // The slot was emptied at scheduling, so the id comes from the snapshot.
  if (laysJam(set, p.cell, p.piece.id, c.jam)) {
    c.jam = true;
    record(ctx.out, EventKind::JamLaid, row, col);
    s.goals.addProgress(kJam, 1);
    if (s.goals.hasType(kJam)) record(ctx.out, EventKind::GoalProgress, -1, -1, 0, kJam, 1);
  }
  // The same answer the animated board takes when it schedules the pop.
  const PopGoal counts = popGoal(s.goals, type, 0);
  if (counts.type >= 0) reportGoal(ctx, counts.type);
}

void Runner::popBear(const Pending& p) {
  const int row = p.cell / kMaxCols, col = p.cell % kMaxCols;
  markStep(CycleStep::BearEnd, p.cell);
  Piece& live = s.pieces[p.cell];
  if (live.id != p.piece.id) return;
  const PopGoal counts = popGoal(s.goals, live.type, live.bear);
  // A bear that may not leave yet stays in its cell with the count realEliminate has already
  // lowered.
  if (!counts.leaves) return;
  // The bear is free: it counts for its goal and leaves its cell to the refill.
  if (counts.type >= 0) reportGoal(ctx, counts.type);
  s.cells[p.cell].canMove = true;
  record(ctx.out, EventKind::BearFreed, row, col, live.id, live.type);
  live = Piece{};
}

void Runner::effectStep() {
  if (effectsDone) return;
  effectsDone = true;
  if (ctx.markSteps) record(ctx.out, EventKind::StepStart, -1, -1, 0, int(CycleStep::Effects));
  for (int k = 0; k < set.areaCount; ++k) {
    const int i = set.area[size_t(k)];
    // Pieces whose cell cannot be linked were reached by the area but stay where they are.
    if (s.cells[size_t(i)].canLink && !s.pieces[size_t(i)].empty()) realEliminate(i, !effectPopped);
  }
  // These hits land before the area pops queued above, which run only when the loop takes them
  // out.
  for (int k = 0; k < set.barrierCount; ++k) {
    const int i = set.barriers[size_t(k)];
    barrierDamage(ctx, i / kMaxCols, i % kMaxCols);
  }
}

void Runner::placeSpecial() {
  if (specialEffect == 0 || specialCell < 0) return;
  markStep(CycleStep::Special, specialCell);
  const int row = specialCell / kMaxCols, col = specialCell % kMaxCols;
  Piece& slot = s.pieces[size_t(specialCell)];
  if (!slot.empty()) {
    // A piece may still stand there (a cowhide kept it): the special takes its place.
    if (slot.type == kPeanut) --s.peanutsOnBoard;
    record(ctx.out, EventKind::ReplacedBySpecial, row, col, slot.id, slot.type);
  }
  Piece special = s.makePiece(specialType);
  special.effect = uint8_t(specialEffect);
  special.tempEffect = uint8_t(specialEffect);
  slot = special;
  record(ctx.out, EventKind::SpecialMade, row, col, special.id, specialType, specialEffect);
}

}  // namespace

// Neighbours are hit first, then the cell itself. With `kept` the neighbours are spared and only
// the cell's own walls and cover suffer.
void popDamage(CycleContext& ctx, const EliminationSet& set, AroundMask& around, int row, int col, bool kept,
               bool byEffect) {
  if (!ctx.s.isValid(row, col)) return;
  if (!kept) damageAround(ctx, set, around, row, col, byEffect);
  damageCell(ctx, row, col);
}

EarnedSpecial earnedSpecial(const BoardState& s, const EliminationSet& set) {
  EarnedSpecial out;
  const int effect = specialEffectByLength(set.linkedCount);
  if (effect == 0) return out;
  // Searches back from the link's end, so if the last of six pieces is a bear, the fifth cell gets
  // the special. A link of bears alone leaves cell at -1 and placeSpecial does nothing.
  for (int k = set.linkedCount - 1; k >= 0; --k) {
    const Piece& p = s.pieces[set.linked[size_t(k)]];
    if (isBear(p.type)) continue;
    // The special takes the colour of the piece it replaces, always as a jelly.
    out.type = jellyOf(colourOf(p.type));
    out.cell = set.linked[size_t(k)];
    out.effect = effect;
    break;
  }
  return out;
}

void jamAtRemovals(const BoardState& s, EliminationSet& set) {
  for (int k = 0; k < set.linkedCount; ++k)
    if (s.cells[set.linked[size_t(k)]].jam) set.addJam = true;
  // The flag must be settled over the whole link first, so that cells linked before the jammed one
  // become candidates too.
  if (!set.addJam) return;
  for (int k = 0; k < set.linkedCount; ++k) {
    const int i = set.linked[size_t(k)];
    const Cell& c = s.cells[size_t(i)];
    if (c.sugar == 0 && c.syrup == 0 && !c.jam) set.pushJam(s, i / kMaxCols, i % kMaxCols);
  }
}

bool laysJam(const EliminationSet& set, int cell, uint16_t pieceId, bool cellHasJam) {
  if (cell < 0 || cell >= kMaxCells) return false;
  // Id 0 is ruled out because jamPiece holds 0 where there is no candidate, and the two would
  // match.
  return set.addJam && pieceId != 0 && set.jamPiece[size_t(cell)] == pieceId && !cellHasJam;
}

// Leaves the cell's walls alone, unlike damageCell, and can open a package because byEffect is
// true.
void barrierDamage(CycleContext& ctx, int row, int col) {
  if (ctx.s.isValid(row, col)) hitCell(ctx, row, col, true, false);
}

void runCycle(CycleContext& ctx, EliminationSet& set, CycleKind kind) {
  Runner runner(ctx, set);
  runner.run(kind);
}

}  // namespace model
