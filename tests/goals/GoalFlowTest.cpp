// Real levels of every goal kind played headless through the program (tests/flows/goals_*.script):
// from the first move to the win dialog, then from the first move to the failure dialog. Each
// run must end with exit 0 and no missing resource; the play state lines are checked here.
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {

using flowrun::has;
using flowrun::RunResult;

// The play state lines: the `state` objects (they carry the "outcome" field).
std::vector<std::string> stateLines(const RunResult& r) { return flowrun::linesWithField(r, "outcome"); }

// Every goal of the line as (type, count, progress).
std::vector<std::array<int, 3>> goals(const std::string& line) {
  std::vector<std::array<int, 3>> out;
  static const std::regex kGoal("\\{\"type\":(\\d+),\"count\":(\\d+),\"progress\":(\\d+),\"shown\":(\\d+)\\}");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), kGoal); it != std::sregex_iterator(); ++it)
    out.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
  return out;
}

bool allMet(const std::string& line) {
  const auto g = goals(line);
  if (g.empty()) return false;
  for (const auto& t : g)
    if (t[2] < t[1]) return false;
  return true;
}

struct FlowCase {
  const char* kind;
  int goalType;  // the element type of the goal the win plays for
};

class GoalFlowTest : public flowrun::FlowTest<::testing::TestWithParam<FlowCase>> {
 public:
  GoalFlowTest() : FlowTest("goals-flow") {}
};

}  // namespace

TEST_P(GoalFlowTest, WinThenLossOfARealLevel) {
  const FlowCase& c = GetParam();
  const RunResult r = flowrun::runScript(std::string("goals_") + c.kind + ".script", mDataDir);
  for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "missing resource")) << l;
  ASSERT_EQ(r.exitCode, 0) << (r.lines.empty() ? "" : r.lines.back());
  const std::vector<std::string> s = stateLines(r);
  ASSERT_EQ(s.size(), 5u);

  // The level opens with its goal open and play going on.
  ASSERT_FALSE(goals(s[0]).empty());
  EXPECT_EQ(goals(s[0])[0][0], c.goalType) << s[0];
  EXPECT_TRUE(has(s[0], "\"outcome\":null")) << s[0];
  EXPECT_TRUE(has(s[0], "\"won\":false")) << s[0];
  EXPECT_TRUE(has(s[0], "\"canTouch\":true")) << s[0];
  // The peanut level places one peanut; with a goal of one, no random peanut joins it.
  EXPECT_TRUE(has(s[0], std::string("\"peanuts\":") + (c.goalType == 23 ? "1" : "0"))) << s[0];

  // The links meet the goal: the banner is up, moves are left for the rewards.
  EXPECT_TRUE(allMet(s[1])) << s[1];
  EXPECT_TRUE(has(s[1], "\"won\":true")) << s[1];
  EXPECT_TRUE(has(s[1], "\"outcome\":\"complete\"")) << s[1];
  EXPECT_TRUE(has(s[1], "CompleteDialog")) << s[1];
  EXPECT_FALSE(has(s[1], "\"moves\":0,")) << s[1];

  // The rewards have fired and the win dialog is open; the moves left are what the stars read.
  EXPECT_TRUE(has(s[2], "\"rewards\":true")) << s[2];
  EXPECT_TRUE(has(s[2], "\"winDialog\":true")) << s[2];
  EXPECT_TRUE(has(s[2], "WinDialog")) << s[2];
  const std::regex moves("\"moves\":(\\d+),");
  std::smatch m1, m2;
  ASSERT_TRUE(std::regex_search(s[1], m1, moves));
  ASSERT_TRUE(std::regex_search(s[2], m2, moves));
  EXPECT_EQ(m1[1], m2[1]);
  EXPECT_TRUE(has(s[2], "\"fault\":\"\"")) << s[2];

  // The loss: the one move leaves the goal open; the extra-moves offer, then the failure.
  EXPECT_FALSE(allMet(s[3])) << s[3];
  EXPECT_TRUE(has(s[3], "\"moves\":0,")) << s[3];
  EXPECT_TRUE(has(s[3], "\"outcome\":\"moves\"")) << s[3];
  EXPECT_TRUE(has(s[3], "MovesDialog")) << s[3];
  EXPECT_TRUE(has(s[4], "\"outcome\":\"failed\"")) << s[4];
  EXPECT_TRUE(has(s[4], "FailedDialog")) << s[4];
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GoalFlowTest,
    ::testing::Values(FlowCase{"colour", 18}, FlowCase{"bear", 8}, FlowCase{"syrup", 4}, FlowCase{"jam", 3},
                      FlowCase{"sugar", 26}, FlowCase{"package", 25}, FlowCase{"cowhide", 30},
                      FlowCase{"monster", 7}, FlowCase{"peanut", 23}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.kind); });
