// The model against the real game: for real levels and seeds, the model builds the level's board
// and chooses up to 15 moves (the random player fires a donut, a jar and the ice among them); the game plays the same moves through the harness (the level scene,
// its animations and clock), and after every settled move its `board` output must equal the
// model's board, and its moves and goal progress the model's. One program run per level and seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../support/FlowRun.h"
#include "ModelTestKit.h"
#include "board/model/StateJson.h"

namespace {

struct Played {
  std::vector<std::string> boards;  // model boards: the start, then after each move
  std::vector<std::string> states;  // "moves=..;goals=.." after each move
  std::string script;
};

std::string stateKey(const model::BoardState& s) {
  std::string key = "\"moves\":" + std::to_string(s.goals.moves);
  for (int i = 0; i < s.goals.count; ++i)
    key += " " + std::to_string(s.goals.goals[size_t(i)].type) + ":" + std::to_string(s.goals.goals[size_t(i)].count) +
           ":" + std::to_string(s.goals.goals[size_t(i)].progress);
  return key;
}

/// The same fields from the game's `state` line.
std::string gameStateKey(const std::string& line) {
  auto intAfter = [&](const std::string& name, size_t from) -> std::pair<std::string, size_t> {
    size_t at = line.find(name, from);
    if (at == std::string::npos) return {"?", std::string::npos};
    at += name.size();
    size_t end = at;
    while (end < line.size() && (isdigit(line[end]) || line[end] == '-')) ++end;
    return {line.substr(at, end - at), end};
  };
  // The top-level "moves" comes after the "cycle" object's own.
  size_t cycleEnd = line.find('}', line.find("\"cycle\":"));
  std::string key = "\"moves\":" + intAfter("\"moves\":", cycleEnd).first;
  size_t at = line.find("\"targets\":[");
  while (at != std::string::npos) {
    auto [type, a] = intAfter("{\"type\":", at);
    if (a == std::string::npos || line.find(']', at) < a) break;
    auto [count, b] = intAfter("\"count\":", a);
    auto [progress, c] = intAfter("\"progress\":", b);
    key += " " + type + ":" + count + ":" + progress;
    at = c;
  }
  return key;
}

/// Where two board lines first differ: the cell (row, col) and both cells' text.
std::string firstDifference(const std::string& game, const std::string& model, int cols) {
  size_t at = 0;
  while (at < game.size() && at < model.size() && game[at] == model[at]) ++at;
  int cell = -1;
  for (size_t p = game.find("{\"box\"", 0); p != std::string::npos && p <= at; p = game.find("{\"box\"", p + 1)) ++cell;
  auto cellAt = [](const std::string& text, int index) {
    size_t p = 0;
    for (int i = 0; i <= index && p != std::string::npos; ++i) p = text.find("{\"box\"", i ? p + 1 : 0);
    if (p == std::string::npos) return std::string("?");
    return text.substr(p, text.find("\"walls\"", p) - p);
  };
  return "cell " + std::to_string(cell / cols) + "," + std::to_string(cell % cols) + "\n game:  " + cellAt(game, cell) +
         "\n model: " + cellAt(model, cell);
}

std::string cellText(const model::Pos& p) { return std::to_string(p.row) + "," + std::to_string(p.col); }

Played playModel(int level, long seed, bool longest, int moves) {
  Played played;
  model::BoardState s;
  std::string error;
  if (!model::loadLevelBoard(modeltest::resDir(), level, seed, s, &error)) {
    ADD_FAILURE() << "level " << level << ": " << error;
    return played;
  }
  modeltest::TestRng rng{uint64_t(level) * 7919 + uint64_t(seed)};
  std::ostringstream script;
  script << "seed " << seed << "\nlevel " << level << "\nboard\n";
  played.boards.push_back(model::toBoardJson(s));
  for (int m = 0; m < moves; ++m) {
    model::MoveResult result;
    // The random player also fires each booster once (a donut, a jar, and the ice where monsters are).
    const int booster = longest ? -1 : m == 2 ? model::kBoosterDonut : m == 5 ? model::kBoosterJar : m == 8 ? model::kBoosterIce : -1;
    model::Pos aim{-1, -1};
    // The booster bar offers the jar from level 6, the donut from 10 and the ice from 22 (not 101).
    const bool offered = booster == model::kBoosterJar ? level >= 6 : booster == model::kBoosterDonut ? level >= 10
                                                                                                  : level >= 22 && level != 101;
    if (booster >= 0 && offered) {
      std::vector<model::Pos> aims;
      for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c)
          if (model::canAimBooster(s, booster, model::Pos{int8_t(r), int8_t(c)})) aims.push_back(model::Pos{int8_t(r), int8_t(c)});
      if (!aims.empty()) aim = aims[rng.next() % aims.size()];
    }
    if (aim.row >= 0) {
      if (!model::applyBooster(s, booster, aim, &result)) break;
      script << "prop " << booster << " " << cellText(aim);
    } else {
      const model::Link link = longest ? modeltest::longestLink(s) : modeltest::randomLink(s, rng);
      if (link.empty() || !model::isLegalMove(s, link)) break;
      if (!model::applyMove(s, link, &result)) break;
      script << "link";
      for (const model::Pos& p : link) script << " " << cellText(p);
    }
    script << "\nsettle\n";
    // After a shuffle touch comes back while the pieces still slide to their new cells (0.2 s of
    // a 0.5 s slide); a drag then would aim at pieces in motion.
    if (result.shuffled) script << "wait 1\n";
    script << "board\nstate\n";
    played.boards.push_back(model::toBoardJson(s));
    played.states.push_back(stateKey(s));
    if (result.won || result.outOfMoves) break;  // the level's end windows take over from here
  }
  script << "quit\n";
  played.script = script.str();
  return played;
}

void compareWithGame(int level, long seed, bool longest) {
  const Played played = playModel(level, seed, longest, 15);
  if (played.boards.empty()) return;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("fz-model-" + std::to_string(getpid()) + "-" + std::to_string(level) + "-" +
                                     std::to_string(seed) + (longest ? "l" : "r"));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string scriptPath = (dir / "moves.script").string();
  std::ofstream(scriptPath) << played.script;
  const flowrun::RunResult run = flowrun::runCommand(flowrun::programPath() + " --headless --res " + modeltest::resDir() +
                                                     " --data-dir " + (dir / "data").string() + " --script " + scriptPath +
                                                     " 2>/dev/null");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.exitCode, 0) << "level " << level << " seed " << seed << "\n" << played.script;
  std::vector<std::string> boards, states;
  std::string lastState;
  for (const std::string& line : run.lines) {
    if (line.rfind("{\"rows\":", 0) == 0) {
      boards.push_back(line);
    } else if (line.rfind("{\"canTouch\"", 0) == 0) {
      states.push_back(gameStateKey(line));
      lastState = line;
    }
  }
  // The animated board played every step of every move from the plan the model made for it.
  EXPECT_NE(lastState.find("\"unplanned\":0,"), std::string::npos)
      << "level " << level << " seed " << seed << ": steps the cycle's plan lacked: "
      << lastState.substr(lastState.find("\"cycle\":"), 200);
  ASSERT_EQ(boards.size(), played.boards.size()) << "level " << level << " seed " << seed;
  const int cols = std::atoi(boards[0].c_str() + boards[0].find("\"cols\":") + 7);
  for (size_t i = 0; i < boards.size(); ++i) {
    ASSERT_EQ(boards[i], played.boards[i]) << "level " << level << " seed " << seed << (longest ? " longest" : " random")
                                           << ": the boards differ after move " << i << " at "
                                           << firstDifference(boards[i], played.boards[i], cols) << "\n" << played.script;
    if (i > 0) {
      ASSERT_EQ(states[i - 1], played.states[i - 1]) << "level " << level << " seed " << seed << " after move " << i;
    }
  }
}

class ModelVersusGame : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!modeltest::haveRealLevels()) GTEST_SKIP() << "no level files in " << modeltest::resDir() << " yet";
    if (!std::filesystem::exists(flowrun::programPath())) GTEST_SKIP() << "no program built yet";
  }
};

// Five levels per case keep each case to about two seconds.
TEST_P(ModelVersusGame, BoardsAgreeMoveByMove) {
  const int first = GetParam();
  for (int level = first; level < first + 5; ++level) {
    compareWithGame(level, 11 + level, true);
    if (HasFatalFailure()) return;
    compareWithGame(level, 1000 + level, false);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ModelVersusGame, ::testing::Range(1, 121, 5));

}  // namespace
