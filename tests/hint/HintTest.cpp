// The idle hint through the real program, headless: it shows after five seconds without a touch
// on a board at rest, its link is a move the board accepts, any touch takes it away, the switch
// turns it off, and showing it changes nothing the board's generator draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {
using flowrun::has;
using flowrun::RunResult;

class HintTest : public flowrun::FlowTest<> {
 public:
  HintTest() : FlowTest("hint") {}

 protected:
  /// Every hint run ends cleanly.
  RunResult runText(const std::string& name, const std::string& text) {
    RunResult r = FlowTest::runText(name, text);
    EXPECT_EQ(r.exitCode, 0) << text;
    return r;
  }
};

std::vector<std::string> stateLines(const RunResult& r) { return flowrun::linesWithField(r, "canTouch"); }
std::vector<std::string> hintLines(const RunResult& r) { return flowrun::linesWithField(r, "hint"); }

bool hintShown(const std::string& state) { return has(state, "\"hint\":true"); }

int movesOf(const std::string& state) {
  const size_t cycleEnd = state.find('}', state.find("\"cycle\":"));
  const size_t at = state.find("\"moves\":", cycleEnd);
  return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + 8);
}

/// "[[1,2],[1,3]]" from {"hint":[[1,2],[1,3]]} as the cells of a `link` line: "1,2 1,3".
std::string linkCells(const std::string& hintLine) {
  std::string cells;
  const size_t from = hintLine.find("[[");
  if (from == std::string::npos) return "";
  int r = 0, c = 0;
  for (size_t at = from + 1; at != std::string::npos && std::sscanf(hintLine.c_str() + at, "[%d,%d]", &r, &c) == 2;
       at = hintLine.find('[', at + 1)) {
    if (!cells.empty()) cells += " ";
    cells += std::to_string(r) + "," + std::to_string(c);
  }
  return cells;
}

const char* kOpen = "seed 7\nlevel 5\nsettle\n";

}  // namespace

TEST_F(HintTest, ShowsAfterFiveIdleSecondsAndItsLinkSpendsAMove) {
  RunResult first = runText("show", std::string(kOpen) + "state\nwait 4.5\nstate\nwait 1\nstate\nhint\nquit\n");
  std::vector<std::string> states = stateLines(first);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_FALSE(hintShown(states[0])) << states[0];
  EXPECT_FALSE(hintShown(states[1])) << "shown before five seconds: " << states[1];
  EXPECT_TRUE(hintShown(states[2])) << states[2];
  const std::vector<std::string> hints = hintLines(first);
  ASSERT_FALSE(hints.empty());
  const std::string cells = linkCells(hints.back());
  ASSERT_FALSE(cells.empty()) << hints.back();
  EXPECT_GE(std::count(cells.begin(), cells.end(), ' '), 2) << "a link holds three pieces or more: " << cells;

  // The same run with that link played: the board takes it, a move is spent, the hint is gone.
  RunResult played = runText("play", std::string(kOpen) + "wait 5.5\nstate\nlink " + cells + "\nsettle\nstate\nquit\n");
  states = stateLines(played);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(hintShown(states[0]));
  EXPECT_EQ(movesOf(states[1]), movesOf(states[0]) - 1) << states[0] << "\n" << states[1];
  EXPECT_FALSE(hintShown(states[1])) << states[1];
}

TEST_F(HintTest, AnswersForTheBoardJustOpened) {
  // A tool's first line after opening a level asks for a move: the hint answers for that board at
  // once (the frame that makes it the running scene has not run yet), and its link is a move.
  RunResult asked = runText("first", "seed 7\nlevel 5\nhint\nquit\n");
  const std::vector<std::string> hints = hintLines(asked);
  ASSERT_EQ(hints.size(), 1u);
  const std::string cells = linkCells(hints[0]);
  ASSERT_FALSE(cells.empty()) << hints[0];
  RunResult played = runText("first-play", "seed 7\nlevel 5\nstate\nlink " + cells + "\nsettle\nstate\nquit\n");
  const std::vector<std::string> states = stateLines(played);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(movesOf(states[1]), movesOf(states[0]) - 1) << states[0] << "\n" << states[1];
}

TEST_F(HintTest, ATouchTakesItAwayAndTheWaitStartsAgain) {
  // A tap on one piece in the middle of the board: a link of one, which plays no move.
  RunResult r = runText("touch", std::string(kOpen) +
                                     "wait 5.5\nstate\ntap 360 640\nwait 0.1\nstate\nhint\nwait 4.5\nstate\n"
                                     "wait 1\nstate\nquit\n");
  const std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 4u);
  EXPECT_TRUE(hintShown(states[0]));
  EXPECT_FALSE(hintShown(states[1])) << states[1];
  EXPECT_FALSE(hintShown(states[2])) << "back before five more seconds: " << states[2];
  EXPECT_TRUE(hintShown(states[3])) << states[3];
}

TEST_F(HintTest, SwitchedOffNoneAppears) {
  RunResult r = runText("off", "setstore is_show_hint 0\n" + std::string(kOpen) + "wait 12\nstate\nhint\nsettings\nquit\n");
  const std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_FALSE(hintShown(states[0])) << states[0];
  bool emptyHint = false, settingOff = false;
  for (const std::string& l : r.lines) {
    if (l == "{\"hint\":[]}") emptyHint = true;
    if (has(l, "\"hints\":false")) settingOff = true;
  }
  EXPECT_TRUE(emptyHint);
  EXPECT_TRUE(settingOff);
}

TEST_F(HintTest, ShowingItChangesNothingTheBoardDraws) {
  // The same moves after a long idle, with hints on and off: the boards after each move agree.
  const std::string moves = "wait 8\nhint\nboard\n";
  RunResult on = runText("on", std::string(kOpen) + moves + "quit\n");
  const std::vector<std::string> hints = hintLines(on);
  ASSERT_FALSE(hints.empty());
  const std::string cells = linkCells(hints.back());
  ASSERT_FALSE(cells.empty());
  const std::string play = "link " + cells + "\nsettle\nwait 8\nboard\nstate\nquit\n";
  RunResult withHint = runText("with", std::string(kOpen) + "wait 8\n" + play);
  RunResult without = runText("without", "setstore is_show_hint 0\n" + std::string(kOpen) + "wait 8\n" + play);
  const std::vector<std::string> a = flowrun::linesWithField(withHint, "rows");
  const std::vector<std::string> b = flowrun::linesWithField(without, "rows");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0], b[0]);
}

// One pass of the finger is easy to miss: while the board stays idle it traces the link again
// every few seconds; with reduced motion no finger moves and the still linked pictures stay.
TEST_F(HintTest, TheFingerComesBackWhileTheBoardStaysIdle) {
  auto fingerShown = [](const std::string& state) { return has(state, "\"hintFinger\":true"); };
  // Shown at 5 s; the trace of a link of n pieces takes 0.3 (n + 1) s, then 2.5 s without it.
  RunResult r = runText("again", std::string(kOpen) + "wait 5.1\nstate\nhint\nquit\n");
  std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 1u);
  ASSERT_TRUE(hintShown(states[0]));
  EXPECT_TRUE(fingerShown(states[0])) << states[0];
  const std::string cells = linkCells(hintLines(r).back());
  const int pieces = int(std::count(cells.begin(), cells.end(), ' ')) + 1;
  const double trace = 0.3 * (pieces + 1), pause = 2.5;
  // Between passes, and well into the next ones.
  std::string script = std::string(kOpen) + "wait " + std::to_string(5.0 + trace + pause / 2) + "\nstate\n";
  script += "wait " + std::to_string(pause / 2 + 0.3) + "\nstate\n";
  script += "wait " + std::to_string(trace + pause) + "\nstate\nquit\n";
  r = runText("passes", script);
  states = stateLines(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(hintShown(states[0]));
  EXPECT_FALSE(fingerShown(states[0])) << "between two passes: " << states[0];
  EXPECT_TRUE(fingerShown(states[1])) << "the second pass: " << states[1];
  EXPECT_TRUE(fingerShown(states[2])) << "the third pass: " << states[2];

  r = runText("still", "setstore is_reduce_motion 1\n" + std::string(kOpen) + "wait 5.1\nstate\nwait 6\nstate\nquit\n");
  states = stateLines(r);
  ASSERT_EQ(states.size(), 2u);
  for (const std::string& s : states) {
    EXPECT_TRUE(hintShown(s)) << s;
    EXPECT_FALSE(fingerShown(s)) << "reduced motion: " << s;
  }
}
