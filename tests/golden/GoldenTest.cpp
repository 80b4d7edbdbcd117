// The golden determinism net: every level 1-120 is opened with seeds 1 and 2 and played by a
// fixed chooser (tests/support/LinkChooser.h: the longest link by a fixed scan, ties to the lowest
// cell) for up to 15 moves through the real level scene, driven by the program's `--script -`.
// After the opening and after every move the `board` line and the rule fields of the `state`
// line are hashed and compared with tests/fixtures/golden/levels.txt. A rule change that moves a
// level shows as the first level, seed and move that diverged.
//
// What is hashed: the whole `board` line (elements with type, effect and bear number, covers,
// walls and their lives, holes, monsters, ice, jam) and from `state` the moves left, the goals
// with their counts and progress, the peanuts on the board, the outcome and the won flag.
// What is not: the goal labels' shown numbers, the star bar and the cycle's counters and touch
// flag (they follow animations, not rules), and the screen, dialogs, coins, lives, boosters,
// timers and events (not outcomes of the board's rules).
//
// Regenerate the table after a deliberate rule change (and say in the commit which levels moved):
//   FZ_GOLDEN_RECORD=1 build/bin/tests_golden
// Each group rewrites its own levels' lines, so a filtered run (--gtest_filter) records only those.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../support/GoldenTable.h"
#include "../support/LinkChooser.h"
#include "../support/ProgramTest.h"
#include "../support/ScriptPipe.h"

namespace {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 120;
constexpr int kGroup = 4;
constexpr int kMaxMoves = 15;
constexpr int kSeeds[] = {1, 2};

using programtest::program;
std::string tablePath() { return goldentable::path(); }
bool recording() {
  const char* v = std::getenv("FZ_GOLDEN_RECORD");
  return v && *v && std::string(v) != "0";
}

struct Step {
  std::string hash;
  std::string link;   // the move that led here ("" for the opening)
  std::string state;  // the hashed fields, for the failure message
};

/// The board check's complaint in a `state` line ("" when the board is consistent).
std::string boardFault(const std::string& stateLine) {
  rapidjson::Document doc;
  doc.Parse(stateLine.c_str());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("cycle") || !doc["cycle"].IsObject()) return "";
  const auto& cycle = doc["cycle"];
  return cycle.HasMember("fault") && cycle["fault"].IsString() ? cycle["fault"].GetString() : "";
}

/// The steps of the moves so far that the cycle's plan lacked (the `state` line's cycle.unplanned).
int unplannedSteps(const std::string& stateLine) {
  rapidjson::Document doc;
  doc.Parse(stateLine.c_str());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("cycle") || !doc["cycle"].IsObject()) return -1;
  const auto& cycle = doc["cycle"];
  return cycle.HasMember("unplanned") && cycle["unplanned"].IsInt() ? cycle["unplanned"].GetInt() : -1;
}

struct PlayedRun {
  std::string fault;  // the first complaint of the board check, with the move after which it came
  /// The first move after which the animated board played a step its plan lacked, or could not tell.
  std::string unplanned;
  std::vector<Step> steps;
  std::string error;  // the program stopped or printed something unexpected
};

PlayedRun play(int level, int seed, const std::string& dir, bool reducedMotion = false) {
  PlayedRun run;
  scriptpipe::ScriptPipe pipe;
  const std::string err = dir + "/err.txt";
  if (!pipe.start(program(), {"--headless", "--script", "-", "--seed", std::to_string(seed), "--data-dir",
                              dir + "/data", "--res", FZ_RES_DIR},
                  err)) {
    run.error = "the program cannot be started";
    return run;
  }
  auto look = [&](const std::string& link) {
    std::string board, state;
    if (!pipe.send("board") || !pipe.send("state") || !pipe.readLine(board) || !pipe.readLine(state)) {
      run.error = "no board and state after '" + link + "': " + scriptpipe::readWhole(err);
      return std::string();
    }
    const std::string hash = goldentable::stepHash(board, state);
    if (hash.empty()) {
      run.error = "unexpected output after '" + link + "': " + board.substr(0, 200) + " / " + state.substr(0, 200);
      return std::string();
    }
    run.steps.push_back({hash, link, goldentable::ruleFields(state)});
    // Not hashed (its wording is the check's, not a rule's), but a board at rest must pass it.
    const std::string fault = boardFault(state);
    if (!fault.empty() && run.fault.empty())
      run.fault = "after " + (link.empty() ? std::string("the opening") : "'" + link + "'") + ": " + fault;
    // The animation plays what the rules decided before the first pop; a step they did not plan
    // means board and rules drifted apart.
    const int unplanned = unplannedSteps(state);
    if (unplanned != 0 && run.unplanned.empty())
      run.unplanned = "after " + (link.empty() ? std::string("the opening") : "'" + link + "'") + ": " +
                      (unplanned < 0 ? std::string("no cycle.unplanned in the state line")
                                     : std::to_string(unplanned) + " steps were not in the cycle's plan");
    return goldentable::stillPlaying(state) ? board : std::string();
  };
  // The comfort switch changes only pictures: the same table must hold with it on.
  if (reducedMotion && !pipe.send("setstore is_reduce_motion 1")) run.error = "the program does not read";
  if (!pipe.send("level " + std::to_string(level))) run.error = "the program does not read";
  std::string board = run.error.empty() ? look("") : "";
  for (int move = 0; move < kMaxMoves && !board.empty(); ++move) {
    const linkchooser::Link link = linkchooser::choose(board);
    if (link.empty()) break;
    const std::string command = linkchooser::linkCommand(link);
    if (!pipe.send(command) || !pipe.send("settle")) {
      run.error = "the program stopped before '" + command + "': " + scriptpipe::readWhole(err);
      break;
    }
    board = look(command);
  }
  pipe.send("quit");
  const int code = pipe.finish();
  if (run.error.empty() && code != 0)
    run.error = "exit code " + std::to_string(code) + ": " + scriptpipe::readWhole(err);
  return run;
}

/// Replaces the lines of `runs` in the table file, under a lock so parallel groups can record.
void recordTable(const std::map<std::string, std::vector<std::string>>& runs) {
  std::filesystem::create_directories(std::filesystem::path(tablePath()).parent_path());
  const std::string lockPath = tablePath() + ".lock";
  FILE* lock = std::fopen(lockPath.c_str(), "w");
  if (lock) flock(fileno(lock), LOCK_EX);
  std::map<std::string, std::vector<std::string>> table = goldentable::read();
  for (const auto& [key, hashes] : runs) table[key] = hashes;
  // Sorted by level, then seed, as numbers.
  std::map<std::pair<int, int>, std::string> lines;
  for (const auto& [key, hashes] : table) {
    int level = 0, seed = 0;
    std::sscanf(key.c_str(), "%d %d", &level, &seed);
    std::string line = key;
    for (const std::string& h : hashes) line += " " + h;
    lines[{level, seed}] = line;
  }
  const std::string tmp = tablePath() + ".tmp";
  {
    std::ofstream out(tmp);
    out << "# level seed, then the hash of board and rule state at the opening and after each move.\n"
           "# Written by FZ_GOLDEN_RECORD=1 build/bin/tests_golden; see tests/golden/GoldenTest.cpp.\n";
    for (const auto& [k, line] : lines) out << line << "\n";
  }
  std::filesystem::rename(tmp, tablePath());
  if (lock) {
    flock(fileno(lock), LOCK_UN);
    std::fclose(lock);
  }
  std::remove(lockPath.c_str());
}

class GoldenLevels : public programtest::ProgramFixture<::testing::TestWithParam<int>> {
 protected:
  GoldenLevels() : ProgramFixture("golden") {}
};

TEST_P(GoldenLevels, PlayTheSameAsRecorded) {
  const int first = GetParam();
  const auto table = recording() ? std::map<std::string, std::vector<std::string>>{} : goldentable::read();
  if (!recording()) {
    ASSERT_FALSE(table.empty()) << "no golden table at " << tablePath();
  }
  std::map<std::string, std::vector<std::string>> recorded;
  for (int level = first; level < first + kGroup && level <= kLastLevel; ++level) {
    for (int seed : kSeeds) {
      const std::string key = std::to_string(level) + " " + std::to_string(seed);
      const std::string dir = mDir + "/" + std::to_string(level) + "-" + std::to_string(seed);
      std::filesystem::create_directories(dir);
      const PlayedRun run = play(level, seed, dir);
      EXPECT_EQ(run.error, "") << "level " << level << " seed " << seed;
      EXPECT_EQ(run.fault, "") << "level " << level << " seed " << seed;
      EXPECT_EQ(run.unplanned, "") << "level " << level << " seed " << seed;
      std::vector<std::string> hashes;
      for (const Step& s : run.steps) hashes.push_back(s.hash);
      if (recording()) {
        recorded[key] = hashes;
        continue;
      }
      auto it = table.find(key);
      if (it == table.end()) {
        ADD_FAILURE() << "level " << level << " seed " << seed << " is not in " << tablePath();
        continue;
      }
      const std::vector<std::string>& want = it->second;
      for (size_t i = 0; i < std::max(want.size(), hashes.size()); ++i) {
        const bool same = i < want.size() && i < hashes.size() && want[i] == hashes[i];
        if (same) continue;
        std::string where = i == 0 ? "the opening board" : "move " + std::to_string(i);
        if (i < run.steps.size() && i > 0) where += " (" + run.steps[i].link + ")";
        ADD_FAILURE() << "level " << level << " seed " << seed << ": " << where << " diverged: recorded "
                      << (i < want.size() ? want[i] : "nothing") << ", played "
                      << (i < hashes.size() ? hashes[i] + " with " + run.steps[i].state : "nothing")
                      << " (" << want.size() << " steps recorded, " << hashes.size() << " played)";
        break;
      }
    }
  }
  if (recording()) recordTable(recorded);
}

// "Reduced motion" leaves out squashes and turns flights into fades; a sample of the levels (every
// eleventh, seed 1, three levels a test) must still play exactly as recorded.
class GoldenReducedMotion : public GoldenLevels {};

TEST_P(GoldenReducedMotion, PlaysTheSameAsRecorded) {
  if (recording()) GTEST_SKIP() << "the table is recorded with the switch off";
  const auto table = goldentable::read();
  ASSERT_FALSE(table.empty()) << "no golden table at " << tablePath();
  for (int n = 0; n < 3; ++n) {
    const int level = GetParam() + 11 * n;
    if (level > kLastLevel) break;
    const std::string dir = mDir + "/" + std::to_string(level);
    std::filesystem::create_directories(dir);
    const PlayedRun run = play(level, 1, dir, true);
    EXPECT_EQ(run.error, "") << "level " << level;
    EXPECT_EQ(run.fault, "") << "level " << level;
    auto it = table.find(std::to_string(level) + " 1");
    ASSERT_NE(it, table.end()) << "level " << level << " is not in " << tablePath();
    std::vector<std::string> hashes;
    for (const Step& step : run.steps) hashes.push_back(step.hash);
    EXPECT_EQ(hashes, it->second) << "level " << level << " seed 1 with reduced motion";
  }
}

INSTANTIATE_TEST_SUITE_P(Sample, GoldenReducedMotion, ::testing::Values(1, 34, 67, 100),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "from" + std::to_string(info.param);
                         });

std::vector<int> groups() {
  std::vector<int> out;
  for (int level = kFirstLevel; level <= kLastLevel; level += kGroup) out.push_back(level);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, GoldenLevels, ::testing::ValuesIn(groups()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "from" + std::to_string(info.param) + "to" +
                                  std::to_string(std::min(info.param + kGroup - 1, kLastLevel));
                         });

}  // namespace
