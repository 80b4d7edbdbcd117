// The daily puzzle in the real program: `daily DATE` opens the day's level with the day's board
// (the model's), the links played through the level scene give the result code the model would
// write for them, that code verifies with `--verify`, a second try of the day is practice, and
// boosters do not fire in a daily game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../support/FlowRun.h"
#include "board/solver/Solver.h"
#include "board/codes/DailyPuzzle.h"
#include "board/model/StateJson.h"
#include "daily/DailyVerify.h"

namespace {

std::string cellText(const model::Pos& p) { return std::to_string(p.row) + "," + std::to_string(p.col); }

std::string fieldAfter(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  size_t b = at + key.size() + 3, e = b;
  if (line[b] == '"') {
    e = line.find('"', b + 1);
    return line.substr(b + 1, e - b - 1);
  }
  while (e < line.size() && line[e] != ',' && line[e] != '}') ++e;
  return line.substr(b, e - b);
}

class DailyFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist")) GTEST_SKIP() << "no level files yet";
    if (!std::filesystem::exists(flowrun::programPath())) GTEST_SKIP() << "no program built yet";
    dir = std::filesystem::temp_directory_path() / ("fz-daily-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  flowrun::RunResult run(const std::string& script) {
    const std::string path = (dir / "daily.script").string();
    std::ofstream(path) << script;
    return flowrun::runCommand("'" + flowrun::programPath() + "' --headless --res '" + FZ_RES_DIR + "' --data-dir '" +
                               (dir / "data").string() + "' --script '" + path + "' 2>&1");
  }
  std::filesystem::path dir;
};

TEST_F(DailyFlow, PlayedInTheLevelSceneTheCodeIsTheModelsAndVerifies) {
  int day = 0;
  ASSERT_TRUE(codes::parseDate("2027-01-05", day));
  codes::DailyPick pick;
  ASSERT_TRUE(codes::dailyFor(day, pick));
  model::BoardState start;
  uint32_t hash = 0;
  ASSERT_TRUE(daily::loadDailyBoard(FZ_RES_DIR, pick.level, pick.seed, start, hash));
  // The casual player's game on the model, played again through the level scene.
  std::ostringstream script;
  script << "daily 2027-01-05\nboard\n";
  model::BoardState s = start;
  solver::Rng rng(5);
  std::vector<model::Link> links;
  bool won = false, out = false;
  while (!won && !out) {
    const model::Link link = solver::chooseMove(s, solver::Strength::Casual, rng);
    ASSERT_FALSE(link.empty());
    ASSERT_TRUE(model::applyMove(s, link));
    links.push_back(link);
    model::judgeMove(s, won, out);
    script << "link";
    for (const model::Pos& p : link) script << " " << cellText(p);
    script << "\nsettle\nwait 1\n";
  }
  script << "result\nstate\ndaily 2027-01-05\nresult\nstate\nquit\n";
  codes::ResultHeader h;
  h.day = day;
  h.levelHash = hash;
  h.seed = pick.seed;
  h.level = pick.level;
  h.won = won;
  h.stars = codes::starsFor(won, s.goals.moves);
  const std::string expected = codes::writeResult(h, start, links);

  const flowrun::RunResult r = run(script.str());
  ASSERT_EQ(r.exitCode, 0) << script.str();
  std::printf("level %d, %zu moves played, %s: %s\n", pick.level, links.size(), won ? "won" : "lost", expected.c_str());
  std::vector<std::string> dailies, results, boards, states;
  for (const std::string& line : r.lines) {
    if (line.rfind("{\"daily\":", 0) == 0) dailies.push_back(line);
    if (line.rfind("{\"result\":", 0) == 0) results.push_back(line);
    if (line.rfind("{\"rows\":", 0) == 0) boards.push_back(line);
    if (line.rfind("{\"canTouch\"", 0) == 0) states.push_back(line);
  }
  ASSERT_EQ(dailies.size(), 2u);
  EXPECT_EQ(fieldAfter(dailies[0], "level"), std::to_string(pick.level));
  EXPECT_EQ(fieldAfter(dailies[0], "seed"), std::to_string(pick.seed));
  EXPECT_EQ(fieldAfter(dailies[0], "practice"), "false");
  EXPECT_EQ(fieldAfter(dailies[1], "practice"), "true");
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0], model::toBoardJson(start));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(fieldAfter(results[0], "code"), expected) << results[0];
  EXPECT_EQ(fieldAfter(results[0], "won"), won ? "true" : "false");
  EXPECT_EQ(fieldAfter(results[0], "moves"), std::to_string(links.size()));
  EXPECT_NE(results[0].find("first try"), std::string::npos);
  EXPECT_EQ(results[1], "{\"result\":null}");  // the practice try has only begun
  ASSERT_EQ(states.size(), 2u);
  EXPECT_NE(states[0].find("\"over\":true"), std::string::npos);
  EXPECT_NE(states[1].find("\"played\":0"), std::string::npos);

  const flowrun::RunResult v =
      flowrun::runCommand("'" + flowrun::programPath() + "' --verify '" + expected + "' --res '" + FZ_RES_DIR + "'");
  EXPECT_EQ(v.exitCode, 0);
  ASSERT_FALSE(v.lines.empty());
  EXPECT_EQ(v.lines[0].rfind("verified: a real play of the daily puzzle of 2027-01-05", 0), 0u) << v.lines[0];
  std::string changed = expected;
  changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
  const flowrun::RunResult bad =
      flowrun::runCommand("'" + flowrun::programPath() + "' --verify '" + changed + "' --res '" + FZ_RES_DIR + "'");
  EXPECT_EQ(bad.exitCode, 1);
  ASSERT_FALSE(bad.lines.empty());
  EXPECT_EQ(bad.lines[0].rfind("refused: ", 0), 0u) << bad.lines[0];
}

// Headless, the wall clock stands at 2026-01-01: the title's button opens that day's puzzle, and
// the game ends with the result panel on screen and no step on the map.
TEST_F(DailyFlow, FromTheTitleTodaysPuzzleEndsWithItsCodeOnScreen) {
  codes::DailyPick pick;
  ASSERT_TRUE(codes::dailyFor(codes::firstDailyDay(), pick));
  model::BoardState start;
  uint32_t hash = 0;
  ASSERT_TRUE(daily::loadDailyBoard(FZ_RES_DIR, pick.level, pick.seed, start, hash));
  std::ostringstream script;
  // The player's frontier is the day's level: winning the daily must not open the next one.
  // Nor must it cost a life or give one: a player without lives plays it and stays without.
  script << "setstore max_level " << pick.level << "\nsetstore life_num 0\nwait 4\npress btn_daily.png\nwait 6\nboard\n";
  model::BoardState s = start;
  solver::Rng rng(9);
  bool won = false, out = false;
  while (!won && !out) {
    const model::Link link = solver::chooseMove(s, solver::Strength::Expert, rng);
    ASSERT_FALSE(link.empty());
    ASSERT_TRUE(model::applyMove(s, link));
    model::judgeMove(s, won, out);
    script << "link";
    for (const model::Pos& p : link) script << " " << cellText(p);
    script << "\nsettle\nwait 1\n";
  }
  script << "wait 12\nresult\nlayout\npress btn_menu1.png\nwait 6\nstate\nquit\n";
  const flowrun::RunResult r = run(script.str());
  ASSERT_EQ(r.exitCode, 0);
  std::string board, result, layout, state;
  for (const std::string& line : r.lines) {
    if (line.rfind("{\"rows\":", 0) == 0) board = line;
    if (line.rfind("{\"result\":", 0) == 0) result = line;
    if (line.rfind("{\"layout\":", 0) == 0) layout = line;
    if (line.rfind("{\"canTouch\"", 0) == 0) state = line;
  }
  EXPECT_EQ(board, model::toBoardJson(start));
  const std::string code = fieldAfter(result, "code");
  ASSERT_FALSE(code.empty()) << result;
  EXPECT_NE(layout.find("\"text\":\"Daily puzzle 2026-01-01\""), std::string::npos);
  EXPECT_NE(layout.find(code.substr(0, 20)), std::string::npos) << "the code is not on screen";
  ASSERT_TRUE(won) << "the expert's game of 2026-01-01 is a loss: pick another generator seed";
  EXPECT_NE(state.find("\"maxLevel\":" + std::to_string(pick.level) + ","), std::string::npos) << state.substr(0, 600);
  EXPECT_NE(state.find("\"lives\":0,"), std::string::npos) << state.substr(0, 600);
}

// After the day's game, "Again" opens the same board once more (practice), and "Next" leads
// to the map, never to the level after the day's.
TEST_F(DailyFlow, AgainReplaysTheDaysBoardAndNextGoesToTheMap) {
  int day = 0;
  ASSERT_TRUE(codes::parseDate("2027-01-06", day));
  codes::DailyPick pick;
  ASSERT_TRUE(codes::dailyFor(day, pick));
  model::BoardState start;
  uint32_t hash = 0;
  ASSERT_TRUE(daily::loadDailyBoard(FZ_RES_DIR, pick.level, pick.seed, start, hash));
  std::ostringstream game;
  model::BoardState s = start;
  solver::Rng rng(4);
  bool won = false, out = false;
  while (!won && !out) {
    const model::Link link = solver::chooseMove(s, solver::Strength::Expert, rng);
    ASSERT_FALSE(link.empty());
    ASSERT_TRUE(model::applyMove(s, link));
    model::judgeMove(s, won, out);
    game << "link";
    for (const model::Pos& p : link) game << " " << cellText(p);
    game << "\nsettle\nwait 1\n";
  }
  ASSERT_TRUE(won) << "the expert's game of 2027-01-06 is a loss: pick another generator seed";
  const std::string end = "wait 12\nresult\n";
  const flowrun::RunResult r = run("daily 2027-01-06\n" + game.str() + end + "press btn_again1.png\nwait 3\nboard\nstate\n" +
                                   game.str() + end + "press btn_next1.png\nwait 6\nstate\nquit\n");
  ASSERT_EQ(r.exitCode, 0);
  std::vector<std::string> results, boards, states;
  for (const std::string& line : r.lines) {
    if (line.rfind("{\"result\":", 0) == 0) results.push_back(line);
    if (line.rfind("{\"rows\":", 0) == 0) boards.push_back(line);
    if (line.rfind("{\"canTouch\"", 0) == 0) states.push_back(line);
  }
  ASSERT_EQ(results.size(), 2u);
  ASSERT_EQ(boards.size(), 1u);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(boards[0], model::toBoardJson(start));
  EXPECT_NE(states[0].find("\"practice\":true,\"played\":0"), std::string::npos) << states[0].substr(0, 500);
  EXPECT_NE(results[0].find("first try"), std::string::npos);
  EXPECT_NE(results[1].find("practice"), std::string::npos);
  // The same moves on the same board: the same game, only the claim of the try differs.
  EXPECT_EQ(fieldAfter(results[0], "moves"), fieldAfter(results[1], "moves"));
  EXPECT_NE(states[1].find("\"scene\":\"LevelsScene\""), std::string::npos) << states[1].substr(0, 800);
  EXPECT_NE(states[1].find("\"daily\":null"), std::string::npos);
}

TEST_F(DailyFlow, RefusesDaysWithoutAPuzzleAndBoostersInADailyGame) {
  const flowrun::RunResult r = run("daily 2025-12-31\nquit\n");
  EXPECT_EQ(r.exitCode, 4);
  bool said = false;
  for (const std::string& line : r.lines) said |= line.find("no daily puzzle on 2025-12-31") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(run("daily 2027-02-30\nquit\n").exitCode, 2);
  // A daily board with the three donuts every player starts with: aiming one changes nothing.
  const flowrun::RunResult p = run("daily 2027-01-05\nwait 4\nboard\nprop 1 3,3\nwait 2\nboard\nstate\nquit\n");
  ASSERT_EQ(p.exitCode, 0);
  std::vector<std::string> boards;
  for (const std::string& line : p.lines)
    if (line.rfind("{\"rows\":", 0) == 0) boards.push_back(line);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0], boards[1]);
}

}  // namespace
