/*
 * Turns a whole catalogue into a list of fault messages, which is empty when every rule holds. The
 * boards are built from the maps first, because the records look them up by level and the event
 * record needs several at once. Each record then has its texts and numbers checked, and only with
 * all its boards at hand are its goals compared with what those boards hold and its tutorial
 * replayed. Messages go into one shared list, and a fault in one record does not stop the checks
 * of the next.
 */
#include "tools/levels/Validator.h"

#include <algorithm>
#include <set>

#include "engine/base/Geometry.h"
#include "engine/io/Plist.h"
#include "tools/levels/MapIds.h"

namespace fzlevels {

namespace {

std::string recName(int n) { return "level_" + std::to_string(n); }

// Counts cells, not layers: a cell with several layers of syrup or cake adds one, just as a cell
// with a single layer does.
struct BoardCounts {
  int syrup = 0, sugar = 0, package = 0, cowhide = 0, monster = 0, jam = 0;
  int bears[5] = {0, 0, 0, 0, 0};
  int jelly[5] = {0, 0, 0, 0, 0};
};

BoardCounts countBoard(const Board& b) {
  BoardCounts k;
  for (const Cell& c : b.cells) {
    k.syrup += c.syrup > 0;
    k.sugar += c.sugar > 0;
    k.package += c.package;
    k.cowhide += c.cowhide;
    k.monster += c.monster;
    k.jam += c.jam;
    // Bears 8 to 12 and jellies 18 to 22 each map to colour index 0 to 4, the same order in which
    // checkGoals looks them up.
    if (c.element >= 8 && c.element <= 12) ++k.bears[c.element - 8];
    if (c.element >= 18 && c.element <= 22) ++k.jelly[c.element - 18];
  }
  return k;
}

void checkText(const std::string& what, const std::string& text, std::vector<std::string>& errors, const std::string& rn) {
  if (text.size() > kMaxText)
    errors.push_back(rn + ": \"" + what + "\" is " + std::to_string(text.size()) + " characters; at most 99 fit");
}

// Goals a board cannot produce: each goal against what the map places and the shown elements.
void checkGoals(const std::string& rn, int record, const std::vector<Entry>& targets, const std::vector<Entry>& show,
                const std::vector<const Board*>& boards, std::vector<std::string>& errors) {
  // Summed over all boards given, so a goal of the event chain may be met across its boards
  // together. An ordinary record passes a single board.
  BoardCounts total;
  int playable = 0;
  bool peanutExit = false;
  for (const Board* b : boards) {
    BoardCounts k = countBoard(*b);
    total.syrup += k.syrup; total.sugar += k.sugar; total.package += k.package; total.cowhide += k.cowhide;
    total.monster += k.monster; total.jam += k.jam;
    for (int i = 0; i < 5; ++i) { total.bears[i] += k.bears[i]; total.jelly[i] += k.jelly[i]; }
    playable += b->playableCells();
    peanutExit = peanutExit || hasPeanutExit(*b);
    // Tested for each board on its own, since the sum would hide one board without jam behind
    // another that has it.
    if (record == kEventRecord && k.jam == 0)
      errors.push_back(rn + ": every board of the event chain needs jam to spread from");
  }
  auto shown = [&](int id) {
    // An entry with weight 0 is listed but does not count as shown.
    return std::any_of(show.begin(), show.end(), [&](const Entry& e) { return e.id == id && e.value > 0; });
  };
  std::set<int> seen;
  for (const Entry& t : targets) {
    std::string g = rn + ": goal " + nameOfMapId(t.id) + " " + std::to_string(t.value);
    if (!seen.insert(t.id).second) errors.push_back(g + " is listed twice");
    int type = elementTypeOfMapId(t.id);
    // Reports only when the goal is larger than the supply; a goal equal to it passes.
    auto atMost = [&](int have, const char* what) {
      if (t.value > have)
        errors.push_back(g + " needs more " + what + " than the board holds (" + std::to_string(have) + ")");
    };
    // Sodas on the map are not counted, so a soda goal depends on the shown list alone. A jelly
    // that is not shown may still be met from the jellies placed on the map.
    if (type >= 13 && type <= 17 && !shown(t.id)) errors.push_back(g + ": that soda is not among the shown elements");
    if (type >= 18 && type <= 22 && !shown(t.id)) atMost(total.jelly[type - 18], "of that jelly (it is not shown)");
    // The bears on the board are the limit: a goal of 3 with 2 of that colour placed is reported.
    // With none at all, only the plainer message is given.
    if (type >= 8 && type <= 12) {
      if (total.bears[type - 8] == 0) errors.push_back(g + ": no bear of that colour on the board");
      else atMost(total.bears[type - 8], "bears");
    }
    if (type == 4) { if (!total.syrup) errors.push_back(g + ": no syrup on the board"); else atMost(total.syrup, "syrup cells"); }
    if (type == 26) { if (!total.sugar) errors.push_back(g + ": no cake on the board"); else atMost(total.sugar, "cakes"); }
    if (type == 25) { if (!total.package) errors.push_back(g + ": no package on the board"); else atMost(total.package, "packages"); }
    if (type == 30) { if (!total.cowhide) errors.push_back(g + ": no cowhide on the board"); else atMost(total.cowhide, "cowhides"); }
    // Every monster that spreads adds one to the monster goal, so the goal minus the monsters on
    // the board never shrinks: a goal above the monsters placed can never be met.
    if (type == 7) { if (!total.monster) errors.push_back(g + ": no monster on the board"); else atMost(total.monster, "monsters"); }
    // Jam needs a cell to start from, and its goal cannot exceed the playable cells: with 60 of
    // them, a goal of 61 is reported.
    if (type == 3) {
      if (!total.jam) errors.push_back(g + ": no jam on the board to spread from");
      atMost(playable, "cells to cover with jam");
    }
    if (type == 23 && !peanutExit) errors.push_back(g + ": no column can bring a peanut to an exit");
  }
}

}  // namespace

const std::vector<int>& springChainLevels() {
  // The order matters: 101 comes first, and the event record's tutorial is replayed on the first
  // board, where levelOfRecord also places it.
  static const std::vector<int> chain = {101, 102, 103, 104, 108};
  return chain;
}

// Follows each column down from its highest cell that is no pass-through hole, and stops at the
// first column that reaches an exit. An exit is row 0 or a cell directly above a plain hole.
bool hasPeanutExit(const Board& b) {
  for (int c = 0; c < b.cols; ++c) {
    int r = b.rows - 1;
    while (r > 0 && b.at(r, c).passHole) --r;
    if (b.at(r, c).isBlank()) continue;  // no spawn cell: nothing falls straight down this column
    int cur = r;
    while (true) {
      // Finds where the piece comes to rest next, jumping over pass-through holes: from row 3,
      // with such holes in rows 2 and 1, that is row 0. The row drops on each round, so the loop
      // ends.
      int below = cur - 1;
      while (below >= 0 && b.at(below, c).passHole) --below;
      if (below < 0) {
        if (cur == 0) return true;
        break;  // resting on pass-through holes at the bottom: never collected
      }
      if (b.at(below, c).hole) {
        if (below == cur - 1) return true;
        break;  // resting on a pass-through hole above a plain hole
      }
      cur = below;
    }
  }
  return false;
}

std::vector<std::string> validateCatalogue(const CatalogueInput& in) {
  std::vector<std::string> errors;
  if (in.records.size() != kRecordCount) {
    errors.push_back("the catalogue holds " + std::to_string(in.records.size()) + " records, not 176");
    // The loop over records below indexes up to kRecordCount, so a list of another length cannot
    // be checked further.
    return errors;
  }
  std::map<int, Board> boards;
  for (const auto& [level, why] : in.unreadableMaps) errors.push_back("level" + std::to_string(level) + ".tmx: " + why);
  for (const auto& [level, map] : in.maps) {
    std::vector<std::string> e;
    Board b;
    // Only a board that was built is stored, but its messages are passed on either way.
    if (buildBoard(map, b, e)) boards[level] = b;
    for (const std::string& m : e) errors.push_back("level" + std::to_string(level) + ".tmx: " + m);
  }
  // Maps run from level 1 to kRecordCount - 1, because the event record has no map of its own and
  // plays those of the chain.
  for (int level = 1; level < kRecordCount; ++level)
    if (!in.maps.count(level) && !in.unreadableMaps.count(level))
      errors.push_back("level" + std::to_string(level) + ".tmx: missing");

  for (int n = 0; n < kRecordCount; ++n) {
    const RawRecord& r = in.records[n];
    std::string rn = recName(n);
    if (!r.present) {
      errors.push_back(rn + ": missing");
      continue;
    }
    for (const std::string& t : r.typeErrors) errors.push_back(rn + ": " + t);
    if (!r.position) errors.push_back(rn + ": no \"position\"");
    if (!r.move) errors.push_back(rn + ": no \"move\"");
    if (!r.star) errors.push_back(rn + ": no \"star\"");
    if (!r.guideType) errors.push_back(rn + ": no \"guide_type\"");
    if (!r.show) errors.push_back(rn + ": no \"show\"");
    if (!r.targets) errors.push_back(rn + ": no \"targets\"");
    if (r.position) {
      checkText("position", *r.position, errors, rn);
      fz::Vec2 p;
      if (!fz::parsePoint(*r.position, p)) errors.push_back(rn + ": position \"" + *r.position + "\" is not {x,y}");
    }
    if (r.move && *r.move < 1) errors.push_back(rn + ": \"move\" must be at least 1");
    if (r.guideType && (*r.guideType < 0 || *r.guideType > 4)) errors.push_back(rn + ": unknown guide_type");

    std::vector<Entry> show, targets;
    if (r.show) {
      checkText("show", *r.show, errors, rn);
      std::string e;
      if (!parseEntries(*r.show, show, e)) errors.push_back(rn + ": show: " + e);
      if (show.size() > kMaxShowEntries)
        errors.push_back(rn + ": show has " + std::to_string(show.size()) + " entries; at most 20");
      long long sum = 0;
      for (const Entry& s : show) {
        sum += s.value;
        if (!isShowId(s.id)) errors.push_back(rn + ": show id " + std::to_string(s.id) + " is not a jelly or soda map id");
      }
      // A list whose weights are all 0 leaves nothing to choose from. An empty list is not
      // reported by this test.
      if (!show.empty() && sum <= 0) errors.push_back(rn + ": show weights add up to 0");
    }
    if (r.targets) {
      checkText("targets", *r.targets, errors, rn);
      std::string e;
      if (!parseEntries(*r.targets, targets, e)) errors.push_back(rn + ": targets: " + e);
      if (targets.size() > kMaxTargets)
        errors.push_back(rn + ": " + std::to_string(targets.size()) + " goals; at most 5");
      for (const Entry& t : targets) {
        if (!isTargetId(t.id)) errors.push_back(rn + ": goal id " + std::to_string(t.id) + " is not a goal the game counts");
        if (t.value < 1) errors.push_back(rn + ": goal " + nameOfMapId(t.id) + " has a count of 0");
      }
    }
    for (const std::string& p : r.paths) checkText("path", p, errors, rn);
    if (r.hasPath && r.paths.empty()) errors.push_back(rn + ": \"path\" is an empty array");
    bool hasGuide = r.guideType && *r.guideType != 0;
    // Catches both halves: a guide type other than 0 without paths, and paths with a guide type of
    // 0 or none.
    if (hasGuide != !r.paths.empty()) errors.push_back(rn + ": guide_type and path must come together");

    // The pointers refer to entries of boards, which stay in place because the map is no longer
    // changed; each level is looked up with count first.
    std::vector<const Board*> used;
    if (n == kEventRecord) {
      for (int level : springChainLevels())
        if (boards.count(level)) used.push_back(&boards[level]);
    } else if (boards.count(n + 1)) {
      used.push_back(&boards[n + 1]);
    }
    // The event record needs every board of its chain. With one missing, the sums in checkGoals
    // would be too small and report goals that can in fact be met.
    bool allBoards = n == kEventRecord ? used.size() == springChainLevels().size() : used.size() == 1;
    if (!allBoards) continue;  // the map's own errors are reported above
    checkGoals(rn, n, targets, show, used, errors);
    if (!r.paths.empty() && r.guideType) validateTutorial(n, r, *used[0], r.paths, errors);
  }
  return errors;
}

}  // namespace fzlevels
