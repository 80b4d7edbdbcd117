// The move flow through the real program: a headless script plays several moves on a real level
// and every move must end at rest with a consistent board. Needs the built program and the
// generated resources; skipped when either is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {

std::filesystem::path findLevelMap(const std::filesystem::path& res, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_directory(res, ec)) return {};
  for (auto it = std::filesystem::recursive_directory_iterator(res, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->path().filename() == name) return it->path();
  }
  return {};
}

TEST(LogicFlowTest, SeveralMovesOnARealLevelEachEndAtRestWithAConsistentBoard) {
  const std::filesystem::path program = std::filesystem::path(FZ_BIN_DIR) / "fizzlemoor";
  const std::filesystem::path res(FZ_RES_DIR);
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built: " << program;
  if (findLevelMap(res, "level12.tmx").empty()) GTEST_SKIP() << "no generated levels under " << res;
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("fz-logic-flow-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  const flowrun::RunResult run = flowrun::runScript("logic_moves.script", data.string());
  std::filesystem::remove_all(data);
  const std::vector<std::string>& lines = run.lines;
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  ASSERT_EQ(run.exitCode, 0) << all;

  int states = 0;
  std::string lastCycle;
  for (const std::string& line : lines) {
    const size_t at = line.find("\"cycle\":");
    if (at == std::string::npos) continue;
    ++states;
    const std::string cycle = line.substr(at, line.find('}', at) - at);
    EXPECT_NE(cycle.find("\"running\":false"), std::string::npos) << cycle;
    EXPECT_NE(cycle.find("\"touch\":true"), std::string::npos) << cycle;
    EXPECT_NE(cycle.find("\"removals\":0,\"falls\":0,\"linked\":0"), std::string::npos) << cycle;
    EXPECT_NE(cycle.find("\"watchdog\":0"), std::string::npos) << cycle;
    EXPECT_NE(cycle.find("\"fault\":\"\""), std::string::npos) << cycle;
    lastCycle = cycle;
  }
  EXPECT_EQ(states, 8) << all;
  // Level 12 gives 16 moves; each of the seven links was a move (the dropped two-element hold
  // was not).
  EXPECT_NE(lastCycle.find("\"moves\":9"), std::string::npos) << lastCycle;
  // The seven-element move: its tones up to 7 and the special element's sound.
  EXPECT_NE(all.find("\"connect_7.mp3\""), std::string::npos) << all;
  EXPECT_NE(all.find("\"compound.mp3\""), std::string::npos) << all;
  EXPECT_EQ(all.find("missing resource"), std::string::npos) << all;
}

}  // namespace
