// The coach in the real program: a game lost through the level scene is recorded link by link
// from its opening board, and `coach` prints what the coach on the model answers for that game
// (null before the end).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../support/FlowRun.h"
#include "board/codes/DailyPuzzle.h"
#include "board/solver/Coach.h"
#include "board/solver/Solver.h"
#include "daily/DailyVerify.h"

namespace {

std::string cellText(const model::Pos& p) { return std::to_string(p.row) + "," + std::to_string(p.col); }

// Plays the casual player's game on the model while writing the same links into a script, then
// runs that script in the program and compares its two coach lines with the answer computed here
// from the same start and links.
TEST(CoachFlow, ALostGamesCoachIsTheModelsAnswer) {
  if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist")) GTEST_SKIP() << "no level files yet";
  if (!std::filesystem::exists(flowrun::programPath())) GTEST_SKIP() << "no program built yet";
  int first = 0;
  ASSERT_TRUE(codes::parseDate("2027-01-05", first));
  // The first day whose casual game is lost, from the days after 2027-01-05.
  for (int day = first; day < first + 60; ++day) {
    codes::DailyPick pick;
    model::BoardState start;
    uint32_t hash = 0;
    // A day without a puzzle, or whose board does not load, is passed over instead of failing the
    // test.
    if (!codes::dailyFor(day, pick) || !daily::loadDailyBoard(FZ_RES_DIR, pick.level, pick.seed, start, hash)) continue;
    model::BoardState s = start;
    // The day number seeds the player, so a given day yields the same game on every run.
    solver::Rng rng{uint64_t(day)};
    std::vector<model::Link> links;
    std::ostringstream script;
    script << "daily " << codes::formatDate(day) << "\ncoach\n";
    bool won = false, out = false;
    while (!won && !out) {
      const model::Link link = solver::chooseMove(s, solver::Strength::Casual, rng);
      // Leaving the loop here keeps out false, so the check below drops the day: only games played
      // to a loss reach the program.
      if (link.empty() || !model::applyMove(s, link)) break;
      links.push_back(link);
      model::judgeMove(s, won, out);
      script << "link";
      for (const model::Pos& p : link) script << " " << cellText(p);
      script << "\nsettle\nwait 1\n";
    }
    if (!out || won) continue;
    script << "coach\nquit\n";
    // The coach gets the untouched opening board, because s has already been played to its end.
    const auto move = solver::coachLostGame(start, solver::coachSeedFor(start), links);
    std::string expected = "{\"coach\":null}";
    if (move) {
      // The index counts from 0 and the printed move from 1: index 4 is expected as "move":5.
      expected = "{\"coach\":{\"move\":" + std::to_string(move->index + 1) + ",\"link\":[";
      // The first cell opens with "[" and later ones with ",[", so cells (2,3) and (2,4) become
      // [2,3],[2,4] inside the outer brackets.
      for (size_t i = 0; i < move->link.size(); ++i)
        expected += (i ? ",[" : "[") + std::to_string(move->link[i].row) + "," + std::to_string(move->link[i].col) + "]";
      expected += "]}}";
    }
    // The process id keeps simultaneous runs apart, and clearing the directory first stops saved
    // data left under the same name from reaching this run.
    const auto dir = std::filesystem::temp_directory_path() / ("fz-coach-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream((dir / "coach.script").string()) << script.str();
    const flowrun::RunResult r = flowrun::runCommand("'" + flowrun::programPath() + "' --headless --res '" + FZ_RES_DIR +
                                                     "' --data-dir '" + (dir / "data").string() + "' --script '" +
                                                     (dir / "coach.script").string() + "' 2>&1");
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // directory behind; the output is already held in r.
    std::filesystem::remove_all(dir);
    std::vector<std::string> coachLines;
    std::string all;
    for (const std::string& line : r.lines) {
      all += line + "\n";
      if (line.rfind("{\"coach\":", 0) == 0) coachLines.push_back(line);
    }
    ASSERT_EQ(coachLines.size(), 2u) << all;
    EXPECT_EQ(coachLines[0], "{\"coach\":null}") << "before the end";
    EXPECT_EQ(coachLines[1], expected) << "day " << codes::formatDate(day) << ", " << links.size() << " links\n" << all;
    return;
  }
  GTEST_SKIP() << "the casual player won every daily game tried";
}

}  // namespace
