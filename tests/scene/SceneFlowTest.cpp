// The level-scene flow scripts (tests/flows/scene_*.script) run through the real program,
// headless, against the build's generated resources: a level won from the play button, a level
// lost through the extra-moves offer, and the pause. Each run must end with exit 0 and no missing
// resource. The screenshots land in the build tree (screenshots/scene_*.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/FlowRun.h"
#include "../support/ScriptPipe.h"

namespace {
using flowrun::has;
using flowrun::RunResult;

/// The `state` lines, in order.
std::vector<std::string> stateLines(const RunResult& r) { return flowrun::linesWithField(r, "scene"); }

/// The value text of a `store KEY` line, "" when the key was not printed.
std::string storedValue(const RunResult& r, const std::string& key) {
  const std::string prefix = "{\"key\":\"" + key + "\",\"value\":";
  for (const std::string& l : r.lines)
    if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size(), l.size() - prefix.size() - 1);
  return "";
}

/// The JSON text of field `key` of a state line (up to the next field); "" when absent.
std::string field(const std::string& state, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  size_t at = state.find(tag);
  if (at == std::string::npos) return "";
  at += tag.size();
  int depth = 0;
  size_t end = at;
  for (; end < state.size(); ++end) {
    char c = state[end];
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
  }
  return state.substr(at, end - at);
}

class SceneFlowTest : public flowrun::FlowTest<> {
 public:
  SceneFlowTest() : FlowTest("scene-flow") {}

 protected:
  static void expectShot(const std::string& name) { EXPECT_TRUE(shotExists(name)) << name; }
};
}  // namespace

// Counters a damaged or edited store holds at INT_MAX: the level's start and the win of the
// highest level count on from there without overflowing (they wrapped to INT_MIN).
TEST_F(SceneFlowTest, StoredCountersAtTheLimitDoNotOverflowOnStartAndWin) {
  RunResult r = runText("counters",
                        "setstore IsHaveGuide1 true\nsetstore userConjianLife 2147483647\n"
                        "setstore UserGuobenciLevel 2147483647\nwait 3\nplay 1\nwait 10\n"
                        "link 0,1 1,0 2,1 1,2 1,3 2,3\nsettle\nlink 3,3 2,3 2,4 2,5 2,6 1,6\nsettle\nwait 16\n"
                        "store userConjianLife\nstore UserGuobenciLevel\nstore level_star_num_0\nquit\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(storedValue(r, "level_star_num_0"), "3") << "the level was not won";
  EXPECT_EQ(storedValue(r, "userConjianLife"), "2147483646");
  EXPECT_EQ(storedValue(r, "UserGuobenciLevel"), "2147483647");
}

TEST_F(SceneFlowTest, PlayOneWinsWithThreeStarsAndTheLifeComesBack) {
  RunResult r = run("scene_win.script");
  std::vector<std::string> s = stateLines(r);
  ASSERT_EQ(s.size(), 6u);
  // The intro and the goals dialog swallow the back key: no pause dialog over them.
  EXPECT_EQ(field(s[0], "dialogs"), "[\"LoadingLayer\"]");
  EXPECT_EQ(field(s[0], "lives"), "4") << "the attempt costs a life when the scene is built";
  EXPECT_EQ(field(s[1], "dialogs"), "[\"TargetDialog\"]");
  EXPECT_EQ(field(s[2], "dialogs"), "[]") << "play begins once the goals dialog has gone";
  EXPECT_EQ(field(s[2], "moves"), "25");
  // The back key after the goals are met opens no pause dialog over the banner.
  EXPECT_EQ(field(s[3], "dialogs"), "[\"CompleteDialog\"]");
  EXPECT_EQ(field(s[3], "moves"), "23");
  EXPECT_EQ(field(s[4], "dialogs"), "[\"WinDialog\"]");
  EXPECT_EQ(field(s[4], "lives"), "5") << "the win gives the life back";
  EXPECT_EQ(field(s[4], "moves"), "23") << "the move rewards spend no move";
  EXPECT_EQ(storedValue(r, "level_star_num_0"), "3") << "23 moves left give three stars";
  EXPECT_EQ(storedValue(r, "userConjianLife"), "0");
  EXPECT_EQ(storedValue(r, "IsHaveGuide1"), "true");
  // Next pressed twice: one exit, to the map with the marker moved on.
  EXPECT_EQ(field(s[5], "scene"), "\"LevelsScene\"");
  EXPECT_EQ(field(s[5], "marker"), "2");
  for (const char* shot : {"scene_intro.png", "scene_level.png", "scene_win.png"}) expectShot(shot);
}

// A process killed at any moment of a win (a browser tab closed) keeps all of it or none of it:
// before the goals are met nothing, from then on (the banner, the move rewards, the win dialog,
// the map) the stars, the life given back and the next level opened. The run is driven through a
// pipe, killed with SIGKILL where the table says, and the store read by a second start.
TEST_F(SceneFlowTest, AWinKilledAtAnyMomentIsStoredWholeOrNotAtAll) {
  const std::vector<std::string> steps = {"setstore IsHaveGuide1 true", "wait 3", "play 1", "wait 10",
                                          "link 0,1 1,0 2,1 1,2 1,3 2,3", "settle",
                                          "link 3,3 2,3 2,4 2,5 2,6 1,6", "settle",  // the goals are met
                                          "wait 4", "wait 15", "press btn_next1.png", "wait 3"};
  struct Case {
    size_t stepsRun;
    const char* scene;    // up when the process is killed
    const char* dialogs;
    bool won;
  };
  const Case cases[] = {{6, "\"GameScene\"", "[]", false},
                        {8, "\"GameScene\"", "[\"CompleteDialog\"]", true},
                        {9, "\"GameScene\"", "[]", true},  // the move rewards
                        {10, "\"GameScene\"", "[\"WinDialog\"]", true},
                        {12, "\"LevelsScene\"", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("killed after " + steps[c.stepsRun - 1] + " (step " + std::to_string(c.stepsRun) + ")");
    const std::string name = "killed" + std::to_string(c.stepsRun);
    const std::string data = mDataDir + "/" + name + "/data";
    std::filesystem::create_directories(data);
    {
      scriptpipe::ScriptPipe pipe;
      ASSERT_TRUE(pipe.start(flowrun::programPath(),
                             {"--headless", "--script", "-", "--res", FZ_RES_DIR, "--data-dir", data},
                             mDataDir + "/" + name + ".err"));
      for (size_t i = 0; i < c.stepsRun; ++i) ASSERT_TRUE(pipe.send(steps[i]));
      std::string state;
      ASSERT_TRUE(pipe.send("state"));
      ASSERT_TRUE(pipe.readLine(state, 60)) << "no state before the kill";
      EXPECT_EQ(field(state, "scene"), c.scene) << state;
      if (c.dialogs) EXPECT_EQ(field(state, "dialogs"), c.dialogs) << state;
    }  // the pipe's end kills the program with SIGKILL: nothing runs at exit
    RunResult after = runText(name, "store level_star_num_0\nstore life_num\nstore max_level\nquit\n");
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_EQ(storedValue(after, "level_star_num_0"), c.won ? "3" : "0");
    EXPECT_EQ(storedValue(after, "life_num"), c.won ? "5" : "4") << "the attempt's life comes back with the win";
    EXPECT_EQ(storedValue(after, "max_level"), c.won ? "2" : "1") << "the win opens the next level";
  }
}

TEST_F(SceneFlowTest, LossThroughTheExtraMovesOfferAndTheShop) {
  RunResult r = run("scene_loss.script");
  std::vector<std::string> s = stateLines(r);
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(field(s[0], "dialogs"), "[\"MovesDialog\"]");
  EXPECT_EQ(field(s[0], "coins"), "20");
  EXPECT_EQ(field(s[0], "props"), "[4,3,3]") << "the jar bought on the bar for 80 coins";
  // 20 coins do not pay for five moves: the shop opens over the offer and nothing is charged.
  EXPECT_EQ(field(s[1], "dialogs"), "[\"MovesDialog\",\"CoinDialog\"]");
  EXPECT_EQ(field(s[1], "moves"), "0");
  EXPECT_EQ(field(s[2], "coins"), "120");
  EXPECT_EQ(field(s[2], "dialogs"), "[\"MovesDialog\"]");
  EXPECT_EQ(field(s[3], "moves"), "5");
  EXPECT_EQ(field(s[3], "coins"), "70");
  EXPECT_EQ(field(s[3], "dialogs"), "[]");
  EXPECT_EQ(field(s[4], "dialogs"), "[\"PauseDialog\"]") << "the back key works again after buying moves";
  EXPECT_EQ(field(s[5], "dialogs"), "[\"MovesDialog\"]") << "the offer opens again when the moves run out";
  EXPECT_EQ(field(s[6], "dialogs"), "[\"FailedDialog\"]");
  EXPECT_EQ(field(s[6], "lives"), "4") << "a lost level keeps the life it cost";
  EXPECT_EQ(field(s[7], "scene"), "\"LevelsScene\"");
  expectShot("scene_failed.png");
}

TEST_F(SceneFlowTest, TokensAreSpentBeforeLivesAndCoins) {
  RunResult r = run("scene_tokens.script");
  std::vector<std::string> s = stateLines(r);
  ASSERT_EQ(s.size(), 3u);
  // No lives, one free-life token: the level starts and the token is gone.
  EXPECT_EQ(field(s[0], "scene"), "\"GameScene\"");
  EXPECT_EQ(field(s[0], "lives"), "0");
  EXPECT_EQ(storedValue(r, "GiveLife"), "0");
  // The offer with a five-moves token: five moves and not a coin spent.
  EXPECT_EQ(field(s[1], "dialogs"), "[\"MovesDialog\"]");
  EXPECT_EQ(field(s[2], "moves"), "5");
  EXPECT_EQ(field(s[2], "coins"), "100");
  EXPECT_EQ(field(s[2], "dialogs"), "[]");
  EXPECT_EQ(storedValue(r, "AddMove5"), "0");
}

TEST_F(SceneFlowTest, PauseFreezesTheMoveAndResumeFinishesIt) {
  RunResult r = run("scene_pause.script");
  std::vector<std::string> s = stateLines(r);
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(field(s[0], "dialogs"), "[\"PauseDialog\"]");
  EXPECT_EQ(field(field(s[0], "cycle"), "running"), "true");
  // Five seconds later nothing of the move has advanced.
  EXPECT_EQ(field(s[1], "cycle"), field(s[0], "cycle"));
  // The back key closed the dialog; the second one opened none.
  EXPECT_EQ(field(s[2], "dialogs"), "[]");
  EXPECT_EQ(field(field(s[3], "cycle"), "running"), "false");
  EXPECT_EQ(field(s[3], "moves"), "24");
  EXPECT_EQ(field(s[4], "dialogs"), "[\"PauseDialog\"]") << "the goal display's pause button";
  EXPECT_EQ(field(s[5], "scene"), "\"LevelsScene\"");
  expectShot("scene_pause.png");
}
