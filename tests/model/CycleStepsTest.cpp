// The cycle's marked steps, which the animated board plays its callbacks from: marking them
// changes nothing else the cycle does, each step is marked once, and every event the board looks
// up lies in the step of the cell it happened to (pops and their hits in the pop's step, a bear's
// freeing in its end, the special in its placing, an area's barrier hits in the effect step).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "ModelTestKit.h"
#include "board/model/Cycle.h"
#include "board/model/StateJson.h"

namespace {

struct CycleRun {
  model::BoardState after;
  model::MoveResult result;
};

CycleRun runLink(const model::BoardState& before, const model::Link& link, bool markSteps) {
  CycleRun run{before, {}};
  model::combineLinkEffects(run.after, link);
  model::EliminationSet set;
  set.build(run.after, link);
  model::CycleContext ctx{run.after, &run.result};
  ctx.markSteps = markSteps;
  model::runCycle(ctx, set, model::CycleKind::Link);
  return run;
}

bool sameEvent(const model::Event& a, const model::Event& b) {
  return a.kind == b.kind && a.row == b.row && a.col == b.col && a.piece == b.piece && a.a == b.a && a.b == b.b;
}

/// Where each event must lie for the board to find it ("" when anywhere will do).
const char* stepCheck(const model::Event& e, model::CycleStep step, int row, int col, bool inStep) {
  const bool sameCell = inStep && e.row == row && e.col == col;
  switch (e.kind) {
    case model::EventKind::Pop:
    case model::EventKind::BearHit:
    case model::EventKind::CowhideKept:
      return sameCell && step == model::CycleStep::Pop ? "" : "a pop outside its own pop step";
    case model::EventKind::JamLaid:
      return sameCell && step == model::CycleStep::Pop ? "" : "jam outside its pop's step";
    case model::EventKind::BearFreed:
      return sameCell && step == model::CycleStep::BearEnd ? "" : "a bear freed outside its end";
    case model::EventKind::SpecialMade:
    case model::EventKind::ReplacedBySpecial:
      return sameCell && step == model::CycleStep::Special ? "" : "the special outside its placing";
    case model::EventKind::WallHit:
    case model::EventKind::PackageGone:
    case model::EventKind::CowhideGone:
    case model::EventKind::SugarHit:
    case model::EventKind::SyrupHit:
    case model::EventKind::MonsterCaught:
      return inStep && (step == model::CycleStep::Pop || step == model::CycleStep::Effects) ? ""
                                                                                           : "a hit outside a pop or effect step";
    default: return "";
  }
}

TEST(CycleSteps, MarkedStepsHoldEveryEventTheBoardPlaysAndChangeNothingElse) {
  if (!modeltest::haveRealLevels()) GTEST_SKIP() << "no level files in " << modeltest::resDir() << " yet";
  int cycles = 0, steps = 0;
  for (int level = 1; level <= 120; level += 3) {
    model::BoardState s;
    std::string error;
    ASSERT_TRUE(model::loadLevelBoard(modeltest::resDir(), level, level * 17, s, &error)) << error;
    modeltest::TestRng rng{uint64_t(level) * 101};
    for (int move = 0; move < 4; ++move) {
      const model::Link link = move % 2 ? modeltest::randomLink(s, rng) : modeltest::longestLink(s, 1500);
      if (link.empty() || !model::isLegalMove(s, link)) break;
      const CycleRun plain = runLink(s, link, false);
      const CycleRun marked = runLink(s, link, true);
      ++cycles;

      std::vector<model::Event> unmarked;
      std::set<std::pair<int, int>> keys;
      model::CycleStep step = model::CycleStep::Pop;
      int row = -1, col = -1;
      bool inStep = false;
      for (const model::Event& e : marked.result.events) {
        if (e.kind == model::EventKind::StepStart) {
          step = model::CycleStep(e.a);
          row = e.row;
          col = e.col;
          inStep = true;
          ++steps;
          EXPECT_TRUE(keys.insert({e.a, model::cellIndex(std::max(row, 0), std::max(col, 0)) + (row < 0 ? 1000 : 0)}).second)
              << "level " << level << " move " << move << ": step " << e.a << " at " << row << "," << col << " twice";
          continue;
        }
        // The settlement after the special belongs to no step the board looks up.
        if (e.kind == model::EventKind::Spawn) inStep = false;
        EXPECT_STREQ(stepCheck(e, step, row, col, inStep), "")
            << "level " << level << " move " << move << ": event " << int(e.kind) << " at " << int(e.row) << ","
            << int(e.col);
        unmarked.push_back(e);
      }
      ASSERT_EQ(unmarked.size(), plain.result.events.size()) << "level " << level << " move " << move;
      for (size_t i = 0; i < unmarked.size(); ++i)
        ASSERT_TRUE(sameEvent(unmarked[i], plain.result.events[i])) << "level " << level << " move " << move << " event " << i;
      EXPECT_EQ(marked.result.falls.size(), plain.result.falls.size());
      EXPECT_EQ(model::toBoardJson(marked.after), model::toBoardJson(plain.after)) << "level " << level << " move " << move;
      EXPECT_EQ(marked.after.rng.state, plain.after.rng.state);

      model::MoveResult played;
      model::applyMove(s, link, &played);
    }
  }
  EXPECT_GT(cycles, 50);
  EXPECT_GT(steps, cycles);
}

/// A top row of red jellies ('R' with a row effect, 'C' with a column effect, 'K' a column
/// effect under cowhide) over a row of yellow jellies, where a column effect's area lies.
model::BoardState rowBoard(const std::string& row) {
  model::BoardState s;
  s.rows = 2;
  s.cols = int8_t(row.size());
  for (int c = 0; c < s.cols; ++c) {
    for (int r = 0; r < 2; ++r) {
      model::Cell& cell = s.cell(r, c);
      cell.exists = true;
      s.piece(r, c) = s.makePiece(model::jellyOf(r == 1 ? 0 : 1));
    }
    const char ch = row[size_t(c)];
    const int effect = ch == 'R' ? model::kEffectRow : ch == 'C' || ch == 'K' ? model::kEffectCol : 0;
    s.piece(1, c).effect = s.piece(1, c).tempEffect = uint8_t(effect);
    s.cell(1, c).cowhide = ch == 'K';
  }
  s.goals.moves = 10;
  s.rng.state = 0x5EEDull;
  return s;
}

/// The marked steps in order: a pop as its cell and '>' when it takes its turn in the 0.1 s
/// sequence or '=' when it goes at once, "E" the effect step, "S" the special's placing.
std::string stepOrder(const model::MoveResult& result) {
  std::string out;
  for (const model::Event& e : result.events) {
    if (e.kind != model::EventKind::StepStart) continue;
    if (!out.empty()) out += ' ';
    switch (model::CycleStep(e.a)) {
      case model::CycleStep::Pop:
        out += std::to_string(e.row) + std::to_string(e.col) + (e.b != 0 ? ">" : "=");
        break;
      case model::CycleStep::Effects: out += "E"; break;
      case model::CycleStep::Special: out += "S"; break;
      case model::CycleStep::BearEnd: out += "B"; break;
    }
  }
  return out;
}

TEST(CycleSteps, TheMarksSayWhichPopsTakeTurnsAndWhenTheEffectStepComesDue) {
  // The board fires the effect step once the pops marked before it have played and schedules
  // each pop by its mark: a link's pops take turns (its specials' effects go with its last
  // element), the area pops at once once a special has popped, in turns when none did (the
  // special stayed under its cowhide); a booster's set pops at once from the start.
  struct Case {
    const char* name;
    std::string row;
    std::vector<int> linkCols;  // along the top row (row 1)
    model::CycleKind kind;
    std::string order;
  };
  const Case cases[] = {
      {"plain link", "rrr", {0, 1, 2}, model::CycleKind::Link, "10> 11> 12> E"},
      {"row special third", "rrRrr", {0, 1, 2, 3}, model::CycleKind::Link, "10> 11> 12> 13> E 14="},
      {"column special first", "Crr", {0, 1, 2}, model::CycleKind::Link, "10> 11> 12> E 02="},
      {"special kept by its cowhide", "rrK", {0, 1, 2}, model::CycleKind::Link, "10> 11> 12> E 02>"},
  };
  for (const Case& c : cases) {
    const model::BoardState before = rowBoard(c.row);
    model::Link link;
    for (int col : c.linkCols) link.push_back(model::Pos{1, int8_t(col)});
    ASSERT_TRUE(model::isLegalMove(before, link)) << c.name;
    model::BoardState s = before;
    model::combineLinkEffects(s, link);
    model::EliminationSet set;
    set.build(s, link);
    model::MoveResult result;
    model::CycleContext ctx{s, &result};
    ctx.markSteps = true;
    model::runCycle(ctx, set, c.kind);
    EXPECT_EQ(stepOrder(result), c.order) << c.name;
  }
  // A booster's square: no link, the effect step first and every pop at once.
  model::BoardState s = rowBoard("rrr");
  model::EliminationSet set;
  set.build(s, {});
  set.walk(s, 1, 1, model::kEffectBomb, 1);
  model::MoveResult result;
  model::CycleContext ctx{s, &result};
  ctx.markSteps = true;
  model::runCycle(ctx, set, model::CycleKind::Booster);
  const std::string order = stepOrder(result);
  EXPECT_EQ(order.rfind("E ", 0), 0u) << order;
  EXPECT_EQ(order.find('>'), std::string::npos) << order;
  EXPECT_NE(order.find('='), std::string::npos) << order;
}

}  // namespace
