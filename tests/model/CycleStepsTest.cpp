// The cycle's marked steps, which the animated board plays its callbacks from: marking them
// changes nothing else the cycle does, each step is marked once, and every event the board looks
// up lies in the step of the cell it happened to (pops and their hits in the pop's step, a bear's
// freeing in its end, the special in its placing, an area's barrier hits in the effect step).
#include <gtest/gtest.h>

#include <set>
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

}  // namespace
