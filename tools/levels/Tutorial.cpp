// Tutorial rules: which steps each scripted level runs, and a conservative replay of the steps on
// the board so that every guided link is made of elements the map itself placed, still standing
// where the path expects them after the earlier steps (removed cells, falls and refills are
// treated as unknown; only what certainly stays counts).
#include <algorithm>
#include <functional>

#include "tools/levels/MapIds.h"
#include "tools/levels/Validator.h"

namespace fzlevels {

namespace {

using Path = std::vector<std::pair<int, int>>;

struct Script {
  int level;
  int guideType;
  std::vector<StepKind> steps;
};

const StepKind S = StepKind::Show, L = StepKind::Link, A = StepKind::Aim;

// The scripted tutorials: the kinds of their steps in order (a step with a next button shows, a
// step whose finger draws a link must be linked, a booster step is aimed at its cell).
const std::vector<Script>& scripts() {
  // Each row is level, guide type, step kinds: {6, 2, {S, A, A}} means level 6 runs guide type 2
  // with one shown step and two aimed ones. The table is static because scriptOf hands out
  // pointers into it.
  static const std::vector<Script> s = {
      {1, 1, {S, L, S, S}}, {2, 1, {L, L, S}}, {3, 1, {S, S}},    {4, 1, {S, L, S}},
      {5, 1, {S, L, S}},    {6, 2, {S, A, A}}, {7, 1, {S, L, S}}, {8, 1, {S, L}},
      {10, 3, {S, A, A}},   {11, 1, {S, L}},   {22, 4, {S, A, A}}, {101, 1, {S, L, S}},
  };
  return s;
}

// Record n holds level n + 1, so record 0 is level 1. Record 100 and the event record both give
// 101 and therefore share one script.
int levelOfRecord(int record) { return record == kEventRecord ? 101 : record + 1; }

// Null means the level has no script; callers then fall back to kinds derived from the guide type
// and skip the checks tied to named cells.
const Script* scriptOf(int record) {
  int level = levelOfRecord(record);
  for (const Script& s : scripts())
    if (s.level == level) return &s;
  return nullptr;
}

// What the tutorial can rely on in each cell while its steps run.
struct Replay {
  // The untouched map, held by reference, so it must outlive the replay. Only the copy in cells is
  // edited as links are played.
  const Board& board;
  std::vector<Cell> cells;
  std::vector<bool> known;    // the element in the cell is the one the map (or a previous step) put there
  std::vector<bool> special;  // the element is a special element made by a previous step
  int moves = 0;

  // Element 0 means the map put nothing in the cell, so nothing there can be relied on from the
  // start.
  explicit Replay(const Board& b) : board(b), cells(b.cells), known(b.cells.size()), special(b.cells.size()) {
    for (size_t i = 0; i < cells.size(); ++i) known[i] = cells[i].element != 0;
  }
  // Cells are stored row by row, and row 0 is the bottom: pieces fall towards lower row numbers.
  size_t idx(int r, int c) const { return static_cast<size_t>(r * board.cols + c); }
  const Cell& at(int r, int c) const { return cells[idx(r, c)]; }

  // Why this path is no link on the current board, or "" when it is one.
  std::string linkFault(const Path& p) const {
    if (p.size() < 3) return "a link needs at least 3 cells";
    // Returns the first fault in path order. Within one cell the bounds test comes before
    // everything that reads the cell.
    for (size_t i = 0; i < p.size(); ++i) {
      auto [r, c] = p[i];
      std::string cell = "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
      if (!board.valid(r, c)) return cell + " is outside the board";
      for (size_t j = 0; j < i; ++j)
        if (p[j] == p[i]) return cell + " is linked twice";
      const Cell& k = at(r, c);
      if (k.isBlank()) return cell + " is a hole";
      // After an earlier link the stored element may have fallen elsewhere, so known has to be
      // tested before the element is used below.
      if (!known[idx(r, c)]) return cell + " holds no element placed for the step";
      if (!k.canLink()) return cell + " cannot be linked (package, cake or monster)";
      if (i == 0 && k.element == 23) return "a link cannot start on a peanut";
      if (i > 0) {
        auto [pr, pc] = p[i - 1];
        // Diagonal steps pass, since each axis may differ by at most 1. A step of (0, 0) cannot
        // get here because the repeat test above has already returned.
        int dr = r - pr, dc = c - pc;
        if (std::abs(dr) > 1 || std::abs(dc) > 1) return cell + " is not next to the cell before it";
        if (!board.canStep(pr, pc, dr, dc)) return "a wall blocks the step to " + cell;
        if (!isSameColourType(k.element, at(pr, pc).element)) return cell + " is not the colour of the cell before it";
      }
    }
    return "";
  }

  // Removes the link as the elimination cycle would, keeping only what certainly stays put.
  void applyLink(const Path& p) {
    // Counted over the whole path before any cell is cleared, because a bear early in the path is
    // also hit by sodas and jellies linked after it.
    int colourCount[5] = {0, 0, 0, 0, 0}, all = 0;
    for (auto [r, c] : p) {
      int e = at(r, c).element;
      if (e >= 13 && e <= 23) {
        ++all;
        // Sodas 13 to 17 and jellies 18 to 22 fold onto the same five colours: 14 and 19 both give
        // index 1. A peanut (23) counts only in the total.
        if (e <= 22) ++colourCount[(e - 8) % 5];
      }
    }
    std::vector<bool> removed(cells.size(), false);
    int specialAt = -1, specialType = 0;
    if (p.size() >= 7) {
      // Searches back from the end of the link, passing over bears, for the cell that becomes the
      // special. A soda or jelly there is accepted; a peanut or anything else ends the search with
      // no special.
      for (auto it = p.rbegin(); it != p.rend(); ++it) {
        int e = at(it->first, it->second).element;
        if (e >= 8 && e <= 12) continue;
        if (e >= 13 && e <= 22) {
          specialAt = static_cast<int>(idx(it->first, it->second));
          // The special is the jelly of that cell's colour: for soda 14, (14 - 8) % 5 is 1, which
          // gives 19.
          specialType = 18 + (e - 8) % 5;
        }
        break;
      }
    }
    for (auto [r, c] : p) {
      Cell& k = cells[idx(r, c)];
      if (k.cowhide) {  // only the cowhide goes; the element stays
        k.cowhide = false;
        continue;
      }
      if (k.element >= 8 && k.element <= 12) {
        // Each linked piece of the bear's own colour takes off 1, and the others together half
        // their number, rounded down. A bear with 6 in a link of 4 own and 3 other pieces loses 4
        // + 1 and stays with 1.
        int same = colourCount[k.element - 8];
        int left = k.bearNum - (same + (all - same) / 2);
        if (left > 0) {
          k.bearNum = left;
          continue;
        }
      }
      // Only cells that really lose their element are marked. A cell that lost just its cowhide,
      // or a bear with a number left, has already been skipped and starts no fall.
      removed[idx(r, c)] = true;
      k.element = 0;
      k.bearNum = 0;
      k.syrup = std::max(0, k.syrup - 1);
    }
    // The special takes its cell before the board settles, so that cell is refilled at once.
    if (specialAt >= 0) removed[specialAt] = false;
    // Falls: in a column with a removed cell, every movable cell from the lowest removed one up
    // may change. Where the straight refill is blocked, neighbouring columns may slide in too.
    std::vector<int> lowest(board.cols, board.rows);
    // Rows run upwards from 0, so the first hit is the lowest removed cell. A column without one
    // keeps board.rows, which makes the later loops over it empty.
    for (int c = 0; c < board.cols; ++c)
      for (int r = 0; r < board.rows; ++r)
        if (removed[idx(r, c)]) { lowest[c] = r; break; }
    // The spread to neighbours is written to a copy while lowest is read, so a blocked column
    // disturbs only the columns directly beside it and not the ones beyond.
    std::vector<int> disturbFrom = lowest;
    for (int c = 0; c < board.cols; ++c) {
      if (lowest[c] >= board.rows) continue;
      bool blocked = false;
      for (int r = lowest[c]; r < board.rows; ++r) {
        const Cell& k = at(r, c);
        // Blocked means a wall above a cell that has a row over it, or a cell that cannot move,
        // was not removed and is no pass-through hole. Refill from straight above may then fail to
        // arrive.
        if ((r + 1 < board.rows && k.topWall) || (!k.canMove() && !k.passHole && !removed[idx(r, c)])) blocked = true;
      }
      if (blocked) {
        if (c > 0) disturbFrom[c - 1] = std::min(disturbFrom[c - 1], lowest[c]);
        if (c + 1 < board.cols) disturbFrom[c + 1] = std::min(disturbFrom[c + 1], lowest[c]);
      }
    }
    // From the disturbed row up, only cells that cannot move and were not removed keep their known
    // element. Everything else may now hold a different piece.
    for (int c = 0; c < board.cols; ++c) {
      for (int r = disturbFrom[c]; r < board.rows; ++r) {
        size_t i = idx(r, c);
        bool stays = !cells[i].canMove() && !removed[i];
        if (!stays) { known[i] = false; special[i] = false; }
      }
    }
    if (specialAt >= 0) {
      // Placed after the loop above, which may have just cleared known for this very cell. With no
      // removed cell below it in the column, the special stays put and the next step may link it.
      int r = specialAt / board.cols, c = specialAt % board.cols;
      bool fallsAway = false;
      for (int below = 0; below < r; ++below) fallsAway = fallsAway || removed[idx(below, c)];
      if (fallsAway) {
        cells[specialAt].element = 0;
      } else {
        cells[specialAt].element = specialType;
        known[specialAt] = true;
        special[specialAt] = true;
      }
    }
    // After the move a monster may spread into a neighbour and swallow its element.
    ++moves;
    // The reach grows by one step for every link played, counted from the monsters on the original
    // map. After two links, every cell within two horizontal or vertical steps is unknown, the
    // monster's own cell included.
    for (int r = 0; r < board.rows; ++r)
      for (int c = 0; c < board.cols; ++c)
        if (board.at(r, c).monster)
          for (int dr = -moves; dr <= moves; ++dr)
            for (int dc = -moves; dc <= moves; ++dc)
              if (std::abs(dr) + std::abs(dc) <= moves && board.valid(r + dr, c + dc)) known[idx(r + dr, c + dc)] = false;
  }

  // Leaves the elements and special flags as they are; linkFault looks at known first and so
  // rejects every cell afterwards.
  void forgetAll() { std::fill(known.begin(), known.end(), false); }
};

bool pathHas(const Path& p, int r, int c) { return std::find(p.begin(), p.end(), std::make_pair(r, c)) != p.end(); }

std::string cellText(int r, int c) { return "(" + std::to_string(r) + ", " + std::to_string(c) + ")"; }

}  // namespace

std::vector<StepKind> expectedStepKinds(int record, long long guideType, size_t pathCount) {
  if (const Script* s = scriptOf(record)) return s->steps;
  // One kind per path keeps the result as long as the list of paths, so the caller can index both
  // with the same step number.
  return std::vector<StepKind>(pathCount, guideType == 1 ? StepKind::Link : StepKind::Aim);
}

void validateTutorial(int record, const RawRecord& rec, const Board& board, const std::vector<std::string>& pathTexts,
                      std::vector<std::string>& errors) {
  std::string rn = "level_" + std::to_string(record);
  int level = levelOfRecord(record);
  long long guide = rec.guideType.value_or(0);
  std::vector<Path> paths;
  for (const std::string& t : pathTexts) {
    Path p;
    std::string e;
    if (!parsePath(t, p, e)) {
      errors.push_back(rn + ": path \"" + t + "\": " + e);
      // Stops at the first unreadable path, since dropping it would shift the later paths onto the
      // wrong steps.
      return;
    }
    paths.push_back(p);
  }
  const Script* script = scriptOf(record);
  if (script) {
    if (guide != script->guideType)
      errors.push_back(rn + ": the tutorial of level " + std::to_string(level) + " runs guide type " + std::to_string(script->guideType));
    if (paths.size() != script->steps.size()) {
      errors.push_back(rn + ": the tutorial of level " + std::to_string(level) + " has " + std::to_string(script->steps.size()) +
                       " steps, the record " + std::to_string(paths.size()) + " paths");
      // The checks further down index paths by the script's step numbers, so they can only run
      // when the counts agree. A wrong guide type alone does not stop the replay.
      return;
    }
  }
  // Indexed by guide type: 2 opens at level 6, 3 at level 10 and 4 at level 22. The range test in
  // front keeps the index within the table.
  static const int kUnlock[5] = {0, 0, 6, 10, 22};
  if (guide >= 2 && guide <= 4 && level < kUnlock[guide])
    errors.push_back(rn + ": the booster of guide type " + std::to_string(guide) + " is locked before level " + std::to_string(kUnlock[guide]));
  std::vector<Entry> targets;
  std::string ignored;
  // The parse error is dropped here because validateCatalogue already reports it for the same
  // text.
  if (rec.targets) parseEntries(*rec.targets, targets, ignored);
  auto hasGoal = [&](int id) { return std::any_of(targets.begin(), targets.end(), [&](const Entry& e) { return e.id == id; }); };
  if (guide == 4 && !hasGoal(mapid::kMonster)) errors.push_back(rn + ": the ice can only be used with a monster goal");

  std::vector<StepKind> kinds = expectedStepKinds(record, guide, paths.size());
  Replay replay(board);
  std::vector<bool> linkHadSpecial(paths.size(), false);
  for (size_t s = 0; s < paths.size(); ++s) {
    const Path& p = paths[s];
    std::string st = rn + ": step " + std::to_string(s) + " ";
    for (auto [r, c] : p) {
      // Bounds are settled for the whole step first, because each branch below reads cells without
      // testing them again.
      if (!board.valid(r, c)) { errors.push_back(st + "names " + cellText(r, c) + ", outside the board"); return; }
    }
    // A shown step only has to point at real cells, so the original map is enough and the replay
    // is left unchanged.
    if (kinds[s] == StepKind::Show) {
      for (auto [r, c] : p)
        if (board.at(r, c).isBlank()) errors.push_back(st + "shows " + cellText(r, c) + ", a hole");
    } else if (kinds[s] == StepKind::Link) {
      std::string fault = replay.linkFault(p);
      if (!fault.empty()) {
        errors.push_back(st + "is no valid link: " + fault);
        return;  // later steps depend on this one
      }
      // Must be noted before applyLink, which clears the special flags of the cells it disturbs.
      for (auto [r, c] : p) linkHadSpecial[s] = linkHadSpecial[s] || replay.special[replay.idx(r, c)];
      replay.applyLink(p);
    } else {
      if (p.size() != 1) { errors.push_back(st + "aims a booster at one cell"); return; }
      auto [r, c] = p[0];
      const Cell& k = replay.at(r, c);
      // Guide type 2 needs a linkable, still known element that is no peanut, 3 takes any cell
      // that is not blank, and 4 needs a monster. With any other guide type an aimed step is
      // always a fault.
      bool ok = guide == 2   ? replay.known[replay.idx(r, c)] && k.element != 23 && k.canLink()
                : guide == 3 ? !k.isBlank()
                : guide == 4 ? k.monster
                             : false;
      if (!ok) errors.push_back(st + "aims at " + cellText(r, c) + ", which does not hold what the booster needs");
    }
    // The effect of a booster is not replayed, so once a run of aims gives way to another kind of
    // step, no element can be relied on.
    if (s + 1 < paths.size() && kinds[s] == StepKind::Aim && s + 1 < kinds.size() && kinds[s + 1] != StepKind::Aim) replay.forgetAll();
  }
  if (!script) return;

  // What each scripted step talks about must be on the board where the script names it.
  const Board& b = board;
  auto need = [&](bool ok, const std::string& what) {
    if (!ok) errors.push_back(rn + ": the tutorial of level " + std::to_string(level) + " needs " + what);
  };
  auto hasWalls = [&]() { return std::any_of(b.cells.begin(), b.cells.end(), [](const Cell& c) { return c.topWall || c.rightWall; }); };
  // Reached only with as many paths as the script has steps, so the fixed path indices in these
  // cases exist.
  switch (level) {
    case 1:
      need(pathHas(paths[0], 0, 0) && pathHas(paths[2], 0, 0) && pathHas(paths[3], 0, 0), "steps 0, 2 and 3 on cell (0, 0)");
      need(b.valid(0, 0) && !b.at(0, 0).isBlank(), "a playable cell (0, 0)");
      need(std::any_of(targets.begin(), targets.end(), [](const Entry& e) { return e.id == mapid::kJellyFirst && e.value == 10; }),
           "the goal of 10 red");
      break;
    case 2:
      // Seven is the length from which applyLink makes a special, and the second link has to run
      // through that special.
      need(paths[0].size() >= 7, "a first link of 7 or more");
      need(linkHadSpecial[1], "a second link through the special element the first one makes");
      need(pathHas(paths[2], 1, 1), "step 2 on cell (1, 1)");
      break;
    case 3:
      need(hasWalls(), "chocolate-bar walls on the board");
      break;
    case 4: {
      bool bear6 = std::any_of(b.cells.begin(), b.cells.end(), [](const Cell& c) { return c.element == 8 && c.bearNum == 6; });
      need(bear6, "the red bear with number 6");
      bool linksBear = std::any_of(paths[1].begin(), paths[1].end(), [&](auto rc) { return b.at(rc.first, rc.second).element == 8; });
      need(linksBear, "its link through the bear");
      break;
    }
    case 5:
    case 101:
      need(b.valid(3, 3) && b.at(3, 3).jam, "jam at (3, 3)");
      need(pathHas(paths[0], 3, 3) && pathHas(paths[1], 3, 3) && pathHas(paths[2], 3, 3), "every step on (3, 3)");
      need(hasGoal(mapid::kJam), "a jam goal");
      break;
    case 6:
    case 10:
    case 22: {
      // Level 10 points at row 3, levels 6 and 22 at row 2, all in column 4.
      int r = level == 10 ? 3 : 2, c = 4;
      for (const Path& p : paths) need(p.size() == 1 && p[0] == std::make_pair(r, c), "every step on " + cellText(r, c));
      if (level == 10) need(b.valid(3, 4) && b.at(3, 4).element == 19, "the yellow jelly at (3, 4)");
      if (level == 22) need(b.valid(2, 4) && b.at(2, 4).monster, "the monster at (2, 4)");
      if (level == 6) need(b.valid(2, 4) && b.at(2, 4).element >= 18 && b.at(2, 4).element <= 22, "a jelly at (2, 4)");
      break;
    }
    case 7:
      need(b.valid(3, 2) && b.at(3, 2).syrup > 0, "syrup at (3, 2)");
      need(pathHas(paths[0], 3, 2) && pathHas(paths[1], 3, 2) && pathHas(paths[2], 3, 2), "every step on (3, 2)");
      need(hasGoal(mapid::kSyrup1), "a syrup goal");
      break;
    case 8: {
      need(b.valid(5, 4) && b.at(5, 3).sugar > 0 && b.at(5, 4).sugar > 0, "cake at (5, 3) and (5, 4)");
      need(b.valid(6, 4) && b.at(6, 4).element != 0 && pathHas(paths[0], 6, 4), "an element at (6, 4) shown by step 0");
      // The cake must share an edge with a linked cell and have no wall between them; a diagonal
      // neighbour does not count.
      bool touchesCake = false;
      for (auto [r, c] : paths[1])
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          if (b.valid(r + dr, c + dc) && b.at(r + dr, c + dc).sugar > 0 && b.canStep(r, c, dr, dc)) touchesCake = true;
      need(touchesCake, "its link next to the cake");
      need(hasGoal(mapid::kSugar1), "a cake goal");
      break;
    }
    case 11: {
      need(hasGoal(mapid::kPeanut), "a peanut goal");
      need(b.valid(0, 3), "a column 3");
      // A peanut counts when every cell under it in column 3 is blank or removed by the link: one
      // in row 2 needs (0, 3) and (1, 3) each blank or linked. Row 0 must not be a pass-through
      // hole.
      bool falls = false;
      for (int r = 1; b.valid(r, 3); ++r) {
        if (b.at(r, 3).element != 23) continue;
        bool allBelow = true;
        for (int below = 0; below < r; ++below)
          allBelow = allBelow && (b.at(below, 3).isBlank() || pathHas(paths[1], below, 3));
        falls = falls || (allBelow && !b.at(0, 3).passHole);
      }
      need(falls, "a peanut in column 3 that its link lets fall into the last row");
      break;
    }
    default:
      break;
  }
}

}  // namespace fzlevels
