// The plan of the end of a move on small hand-made boards: which steps run and in which order
// (the monsters' turn, the check for a possible link, the ice countdown, the peanuts' cycle or the
// verdict), what each decided, and what the state holds afterwards. The animated board plays
// exactly this plan, so an order or an outcome wrong here is wrong on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/BoardRules.h"

namespace {

using Kind = model::EndStep::Kind;

/// Rows from the top down, cells separated by spaces: r y b g p jelly, n a peanut, M a monster
/// cell (no piece), # a hole. Row 0 is the last string.
model::BoardState board(const std::vector<std::string>& rows) {
  model::BoardState s;
  s.rows = int8_t(rows.size());
  s.cols = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const int r = int(rows.size() - 1 - k);
    int c = 0;
    for (char ch : rows[k]) {
      if (ch == ' ') continue;
      if (c + 1 > s.cols) s.cols = int8_t(c + 1);
      model::Cell& cell = s.cell(r, c);
      cell.exists = true;
      const std::string jelly = "rybgp";
      if (ch == 'M') {
        cell.monster = true;
        cell.canLink = cell.canMove = false;
        s.addMonsterCell(model::cellIndex(r, c));
      } else if (ch == '#') {
        cell.blank = true;
        cell.canLink = cell.canMove = cell.canAddBox = false;
      } else if (ch == 'n') {
        s.piece(r, c) = s.makePiece(model::kPeanut);
      } else if (jelly.find(ch) != std::string::npos) {
        s.piece(r, c) = s.makePiece(model::jellyOf(int(jelly.find(ch))));
      }
      ++c;
    }
  }
  s.goals.count = 1;
  s.goals.goals[0] = model::Goal{model::kMonster, 5, 0};
  s.goals.moves = 10;
  s.rng.state = 0x1234ABCDull;
  return s;
}

std::vector<Kind> kinds(const model::EndOfMovePlan& plan) {
  std::vector<Kind> out;
  for (const model::EndStep& step : plan.steps) out.push_back(step.kind);
  return out;
}

const model::EndStep* find(const model::EndOfMovePlan& plan, Kind kind) {
  for (const model::EndStep& step : plan.steps)
    if (step.kind == kind) return &step;
  return nullptr;
}

}  // namespace

TEST(EndOfMovePlan, StepsComeInTheGamesOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool caught;
    int iceTurn;  // > 0: ice lies on the monster, this many moves to go
    bool check;
    std::vector<Kind> steps;
  };
  const Case cases[] = {
      {"a free monster spreads; the check waits for its meal", {"M r r r"}, false, 0, true,
       {Kind::MonsterSpread, Kind::Verdict}},
      {"a catch holds the monsters and the board is checked at once", {"M r r r"}, true, 0, true,
       {Kind::MonstersStill, Kind::Checked, Kind::Verdict}},
      {"no monster that can step: checked at once", {"M # r r r"}, false, 0, true,
       {Kind::MonstersStill, Kind::Checked, Kind::Verdict}},
      {"ice holds the monsters, then counts the move", {"M r r r"}, false, 2, true,
       {Kind::MonstersStill, Kind::Checked, Kind::IceCounted, Kind::Verdict}},
      {"a board that wants no check is not checked", {"M r r r"}, true, 0, false,
       {Kind::MonstersStill, Kind::Verdict}},
      {"peanuts at the bottom end in their own cycle instead of the verdict", {"r r r", "n y n"}, false, 0, true,
       {Kind::MonstersStill, Kind::Checked, Kind::PeanutCycle}},
  };
  for (const Case& c : cases) {
    model::BoardState s = board(c.rows);
    if (c.iceTurn > 0) {
      s.cell(0, 0).ice = true;
      s.haveIce = true;
      s.iceTurn = int8_t(c.iceTurn);
      s.iceCount = 1;
    }
    const model::EndOfMovePlan plan = model::planEndOfMove(s, {c.caught, c.check});
    EXPECT_EQ(kinds(plan), c.steps) << c.name;
  }
}

TEST(EndOfMovePlan, TheSpreadNamesItsCellsAndLeavesTheMealForLater) {
  model::BoardState s = board({"M r r r"});
  model::MoveResult result;
  const model::EndOfMovePlan plan = model::planEndOfMove(s, {false, true}, &result);
  const model::EndStep* spread = find(plan, Kind::MonsterSpread);
  ASSERT_NE(spread, nullptr);
  EXPECT_EQ(spread->from, (model::Pos{0, 0}));
  EXPECT_EQ(spread->at, (model::Pos{0, 1}));  // the only free neighbour
  EXPECT_TRUE(s.cell(0, 1).monster);
  EXPECT_FALSE(s.cell(0, 1).canLink);
  EXPECT_FALSE(s.piece(0, 1).empty()) << "eaten only when the monster arrives";
  EXPECT_EQ(s.goals.goals[0].count, 6) << "the monster goal needs one more";
  EXPECT_EQ(s.monsterCount, 2);
  ASSERT_EQ(result.events.size(), 1u);
  EXPECT_EQ(result.events[0].kind, model::EventKind::MonsterSpread);
}

TEST(EndOfMovePlan, TheCheckFindsAStuckBoardAndDrawsOnlyWhenItRuns) {
  struct Case { const char* name; std::vector<std::string> rows; bool check, stuck, drew; };
  const Case cases[] = {
      {"three red in a row", {"M r r r"}, true, false, true},
      {"three colours", {"M r y b"}, true, true, true},
      {"no check wanted", {"M r y b"}, false, false, false},
  };
  for (const Case& c : cases) {
    model::BoardState s = board(c.rows);
    const uint64_t before = s.rng.state;
    const model::EndOfMovePlan plan = model::planEndOfMove(s, {true, c.check});
    const model::EndStep* check = find(plan, Kind::Checked);
    EXPECT_EQ(check != nullptr, c.check) << c.name;
    if (check) {
      EXPECT_EQ(check->stuck, c.stuck) << c.name;
    }
    EXPECT_EQ(s.rng.state != before, c.drew) << c.name;
  }
}

TEST(EndOfMovePlan, TheLastMoveOfTheIceThawsEveryFrozenMonster) {
  model::BoardState s = board({"M r r M", "r r r r"});
  s.cell(1, 0).ice = s.cell(1, 3).ice = true;
  s.haveIce = true;
  s.iceCount = 2;
  s.iceTurn = 2;
  model::EndOfMovePlan plan = model::planEndOfMove(s, {false, true});
  const model::EndStep* ice = find(plan, Kind::IceCounted);
  ASSERT_NE(ice, nullptr);
  EXPECT_FALSE(ice->thawed);
  EXPECT_TRUE(ice->cells.empty());
  EXPECT_EQ(s.iceTurn, 1);
  EXPECT_TRUE(s.haveIce);
  EXPECT_TRUE(s.cell(1, 0).ice);

  plan = model::planEndOfMove(s, {false, true});
  ice = find(plan, Kind::IceCounted);
  ASSERT_NE(ice, nullptr);
  EXPECT_TRUE(ice->thawed);
  EXPECT_EQ(ice->cells, (model::Link{{1, 0}, {1, 3}}));
  EXPECT_EQ(s.iceTurn, 0);
  EXPECT_FALSE(s.haveIce);
  EXPECT_EQ(s.iceCount, 0);
  EXPECT_FALSE(s.cell(1, 0).ice);
  EXPECT_FALSE(s.cell(1, 3).ice);
  EXPECT_EQ(find(plan, Kind::MonsterSpread), nullptr) << "the thawing move still holds the monsters";

  // The move after the thaw lets them spread again.
  plan = model::planEndOfMove(s, {false, true});
  EXPECT_NE(find(plan, Kind::MonsterSpread), nullptr);
  EXPECT_EQ(find(plan, Kind::IceCounted), nullptr);
}

TEST(EndOfMovePlan, ThePeanutCycleNamesThePeanutsAtTheirExit) {
  // Row 0 and a hole that lets nothing through are exits; a peanut over a piece is not at one.
  model::BoardState s = board({"n y n", "r n #", "n r y"});
  const model::EndOfMovePlan plan = model::planEndOfMove(s, {false, true});
  ASSERT_EQ(plan.steps.back().kind, Kind::PeanutCycle);
  EXPECT_EQ(plan.steps.back().cells, (model::Link{{0, 0}, {2, 2}}));
}

TEST(EndOfMovePlan, TheVerdictJudgesGoalsAndMovesLeft) {
  struct Case { const char* name; int moves, progress; bool won, outOfMoves; };
  const Case cases[] = {
      {"goals open, moves left", 3, 4, false, false},
      {"goals met", 3, 5, true, false},
      {"goals met with the last move", 0, 5, true, false},
      {"the last move with goals open", 0, 4, false, true},
  };
  for (const Case& c : cases) {
    model::BoardState s = board({"r r r"});
    s.goals.moves = c.moves;
    s.goals.goals[0].progress = c.progress;
    const model::EndOfMovePlan plan = model::planEndOfMove(s, {false, true});
    ASSERT_EQ(plan.steps.back().kind, Kind::Verdict) << c.name;
    EXPECT_EQ(plan.won, c.won) << c.name;
    EXPECT_EQ(plan.outOfMoves, c.outOfMoves) << c.name;
  }
}
