// Linking, the link preview, the move and the boosters: the entry points of the model's rules.
#include "board/model/BoardRules.h"

#include <set>

#include "board/model/Cycle.h"

namespace model {

// hasPiece tests the board's bounds first, so off-board coordinates give false before cell()
// indexes the array. canGrowLink and linkCandidates rely on this for steps past the edge.
bool isLinkable(const BoardState& s, int row, int col) {
  return s.hasPiece(row, col) && s.cell(row, col).canLink;
}

bool isLinkStart(const BoardState& s, int row, int col) {
  return isLinkable(s, row, col) && s.piece(row, col).type != kPeanut;
}

namespace {

// The result indexes kDirOffsets and is also the direction canStep expects. It is -1 when the
// cells are the same or more than one step apart.
int directionTo(Pos from, Pos to) {
  for (int d = 0; d < 8; ++d)
    if (from.row + kDirOffsets[d][0] == to.row && from.col + kDirOffsets[d][1] == to.col) return d;
  return -1;
}

bool inLink(const Link& link, Pos p) {
  for (const Pos& q : link)
    if (q == p) return true;
  return false;
}

}  // namespace

bool canGrowLink(const BoardState& s, const Link& link, Pos next) {
  if (link.empty()) return false;
  const Pos last = link.back();
  const int d = directionTo(last, next);
  if (d < 0 || !isLinkable(s, next.row, next.col)) return false;
  if (!s.canStep(last.row, last.col, d)) return false;
  // The colour is compared with the last piece, not the first, so a peanut can sit between some
  // types only. From a red bear (8) a peanut (23) is 15 away and refused, but bear 8, red jelly
  // 18, peanut 23 passes, each step being 10 or 5.
  if (!isSameColour(s.piece(next.row, next.col).type, s.piece(last.row, last.col).type)) return false;
  return !inLink(link, next);
}

bool isLegalMove(const BoardState& s, const Link& link) {
  if (link.size() < 3 || s.goals.moves <= 0) return false;
  if (!isLinkStart(s, link[0].row, link[0].col)) return false;
  // Growing a prefix checks each cell against only those before it, which also refuses a cell
  // visited twice.
  Link prefix{link[0]};
  for (size_t i = 1; i < link.size(); ++i) {
    if (!canGrowLink(s, prefix, link[i])) return false;
    prefix.push_back(link[i]);
  }
  return true;
}

// Row and column effects are added together, so two rows give kEffectRowCol just as a row and a
// column do. Three lines without a bomb give kEffectLinesDiagonals. With at least one bomb, one or
// two lines give kEffectRowColBomb and three give kEffectAll.
int compoundEffect(int rowEffects, int colEffects, int bombs) {
  const int lines = rowEffects + colEffects;
  if (bombs >= 1) {
    if (lines == 0) return kEffectBomb;
    return lines <= 2 ? kEffectRowColBomb : kEffectAll;
  }
  if (lines == 0) return kEffectNone;
  if (lines == 1) return rowEffects == 1 ? kEffectRow : kEffectCol;
  return lines == 2 ? kEffectRowCol : kEffectLinesDiagonals;
}

LinkEffect linkEffect(const BoardState& s, const Link& link) {
  int counts[4] = {0, 0, 0, 0};
  bool any = false;
  for (const Pos& at : link) {
    const int effect = s.piece(at.row, at.col).effect;
    if (effect == 0) continue;
    any = true;
    // The bound keeps the index inside counts. An effect of 4 or more sets `any` but adds to no
    // count, so alone it combines to kEffectNone.
    if (effect < 4) ++counts[effect];
  }
  LinkEffect out;
  if (!any) return out;
  out.effect = compoundEffect(counts[kEffectRow], counts[kEffectCol], counts[kEffectBomb]);
  if (counts[kEffectBomb] >= 1) out.bombNum = counts[kEffectBomb];
  return out;
}

// A bear left with 2 stays and counts for nothing, so type remains -1; left with 0 it leaves and
// counts if a goal has its type.
PopGoal popGoal(const Goals& goals, int type, int bearLeft) {
  PopGoal g;
  g.leaves = !isBear(type) || bearLeft <= 0;
  if (g.leaves && goals.hasType(type)) g.type = type;
  return g;
}

int starsForMovesLeft(int movesLeft) {
  if (movesLeft <= 3) return 1;
  if (movesLeft <= 6) return 2;
  return 3;
}

int specialEffectByLength(int n) {
  if (n < 7) return kEffectNone;
  if ((n - 7) % 3 == 0) return kEffectRow;
  if ((n - 8) % 3 == 0) return kEffectCol;
  return kEffectBomb;
}

// Runs the same two steps as applyMove, combining effects and then building the set, but stops
// before any cycle, so both start from the same selection.
LinkPreview previewLink(const BoardState& state, const Link& link) {
  LinkPreview preview;
  if (link.empty()) return preview;
  BoardState s = state;  // the walks turn crossed lines: work on a copy
  combineLinkEffects(s, link);
  EliminationSet set;
  set.build(s, link);
  const Piece& last = s.piece(link.back().row, link.back().col);
  preview.effect = last.tempEffect;
  preview.bombNum = last.bombNum;
  preview.special = specialEffectByLength(int(link.size()));
  // Set entries are cell indices with a stride of 9 whatever the board's width: 40 becomes row 4,
  // column 4.
  for (int k = 0; k < set.linkedCount; ++k)
    preview.selected.push_back(Pos{int8_t(set.linked[size_t(k)] / kMaxCols), int8_t(set.linked[size_t(k)] % kMaxCols)});
  for (int k = 0; k < set.areaCount; ++k)
    preview.selected.push_back(Pos{int8_t(set.area[size_t(k)] / kMaxCols), int8_t(set.area[size_t(k)] % kMaxCols)});
  for (int k = 0; k < set.barrierCount; ++k)
    preview.barriers.push_back(Pos{int8_t(set.barriers[size_t(k)] / kMaxCols), int8_t(set.barriers[size_t(k)] % kMaxCols)});
  for (int k = 0; k < set.bearCount; ++k) {
    const int i = set.bears[size_t(k)];
    const Piece& bear = s.pieces[size_t(i)];
    preview.bears.push_back({Pos{int8_t(i / kMaxCols), int8_t(i % kMaxCols)}, bear.bear - set.bearChange(bear.type)});
  }
  return preview;
}

namespace {

void setVerdict(const BoardState& s, MoveResult* out) {
  if (out) judgeMove(s, out->won, out->outOfMoves);
}

}  // namespace

bool applyMove(BoardState& s, const Link& link, MoveResult* out) {
  if (out) out->clear();
  // Nothing in the state has been written yet, so a refusal leaves the board as it was, though
  // `out` has already been cleared.
  if (!isLegalMove(s, link)) return false;
  if (out) {
    out->accepted = true;
    out->cycles = 1;
  }
  // isLegalMove required at least one move, so this cannot take the count below zero.
  s.goals.moves -= 1;
  combineLinkEffects(s, link);
  EliminationSet set;
  set.build(s, link);
  CycleContext ctx{s, out};
  runCycle(ctx, set, CycleKind::Link);
  finishMove(ctx);
  // Judged only after finishMove, because the end of the move can run further cycles that change
  // the goals.
  setVerdict(s, out);
  return true;
}

// Bounds come first because the cell reference below would otherwise index outside the board. An
// unknown booster id is refused.
bool canAimBooster(const BoardState& s, int booster, Pos aim) {
  if (!s.isValid(aim.row, aim.col)) return false;
  const Cell& c = s.cell(aim.row, aim.col);
  switch (booster) {
    case kBoosterJar: return s.hasPiece(aim.row, aim.col) && s.piece(aim.row, aim.col).type != kPeanut;
    case kBoosterDonut: return !c.blank;
    case kBoosterIce: return c.monster;
    default: return false;
  }
}

bool applyBooster(BoardState& s, int booster, Pos aim, MoveResult* out) {
  if (out) out->clear();
  if (!canAimBooster(s, booster, aim)) return false;
  if (out) out->accepted = true;
  if (booster == kBoosterIce) {
    // Ice on every monster without a package; no cycle runs and no move is spent.
    const Link frozen = iceTargets(s);
    for (const Pos& p : frozen) {
      s.cell(p.row, p.col).ice = true;
      record(out, EventKind::IceLaid, p.row, p.col);
    }
    s.iceCount = int16_t(frozen.size());
    // When every monster has a package nothing is frozen: the countdown stays 0 and haveIce false,
    // yet the booster still counts as accepted.
    s.iceTurn = frozen.empty() ? 0 : 3;
    s.haveIce = !frozen.empty();
    return true;
  }
  if (out) out->cycles = 1;
  EliminationSet set;
  // A booster has no link, so the set starts from an empty one and the aim alone fills it.
  set.build(s, Link{});
  if (booster == kBoosterDonut) {
    set.walk(s, aim.row, aim.col, kEffectBomb, 1);
  } else {
    // Only the jar reaches this branch, since canAimBooster refused unknown ids and ice has
    // already returned.
    set.selectJarColour(s, aim);
  }
  CycleContext ctx{s, out};
  runCycle(ctx, set, CycleKind::Booster);
  finishMove(ctx);
  setVerdict(s, out);
  return true;
}

// The order of the result matters to anyone who stores a choice as an index into it: changing
// either loop's order makes the same index name another cell.
std::vector<Pos> linkCandidates(const BoardState& s, const Link& link) {
  std::vector<Pos> out;
  if (link.empty()) {
    for (int r = 0; r < s.rows; ++r)
      for (int c = 0; c < s.cols; ++c)
        if (isLinkStart(s, r, c)) out.push_back(Pos{int8_t(r), int8_t(c)});
    return out;
  }
  const Pos last = link.back();
  for (int d = 0; d < 8; ++d) {
    const Pos next{int8_t(last.row + kDirOffsets[d][0]), int8_t(last.col + kDirOffsets[d][1])};
    if (canGrowLink(s, link, next)) out.push_back(next);
  }
  return out;
}

// Never returns null; a consistent board gives an empty string, so test the first character rather
// than the pointer.
const char* findModelFault(const BoardState& s) {
  if (s.rows < 1 || s.rows > kMaxRows || s.cols < 1 || s.cols > kMaxCols) return "the board's size is out of range";
  std::set<uint16_t> ids;
  int peanuts = 0;
  // Scans the full 9 x 9 storage, not just the board, to find pieces left in unused slots. On a 7
  // x 7 board, row 0, column 7 must be empty.
  for (int r = 0; r < kMaxRows; ++r) {
    for (int c = 0; c < kMaxCols; ++c) {
      const Piece& p = s.piece(r, c);
      if (!s.isValid(r, c)) {
        if (!p.empty()) return "a piece stands outside the board";
        continue;
      }
      if (p.empty()) continue;
      if (!isPiece(p.type)) return "a slot holds a type that is not a piece";
      // Ids start at 1, so 0 marks a piece that was never given one; a failed insert means the id
      // was already seen.
      if (p.id == 0 || !ids.insert(p.id).second) return "a piece stands in two cells";
      if (s.cell(r, c).blank) return "a hole holds a piece";
      if (s.cell(r, c).monster) return "a monster cell holds a piece";
      if (p.type == kPeanut) ++peanuts;
    }
  }
  if (peanuts != s.peanutsOnBoard) return "the peanut count differs from the peanuts on the board";
  // The list and the cells are compared in both directions: here each listed cell must hold a
  // monster, and below each monster must be listed.
  for (int k = 0; k < s.monsterCount; ++k)
    if (!s.cells[s.monsters[size_t(k)]].monster) return "the monster list names a cell without a monster";
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c)
      if (s.cell(r, c).monster) {
        bool listed = false;
        for (int k = 0; k < s.monsterCount; ++k) listed = listed || s.monsters[size_t(k)] == cellIndex(r, c);
        if (!listed) return "a monster is missing from the monster list";
      }
  if (s.goals.moves < 0) return "moves below zero";
  return "";
}

}  // namespace model
