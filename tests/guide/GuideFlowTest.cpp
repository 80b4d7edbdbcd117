// The tutorial flows (tests/flows/guide_*.script) run through the real program, headless, against
// the build's generated resources: each tutorial level entered from its play button, its guide
// paths followed and its next buttons pressed, from the goals dialog to the end of the tutorial,
// with the words of every step read from `state`; and level 1's tutorial coming back until the
// level is first won. Each run must end with exit 0 and no missing resource; each writes a
// screenshot of one step (screenshots/guide_*.png in the build tree) for a person to look at.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../support/FlowRun.h"

namespace {

using flowrun::buildDir;
using flowrun::has;
using flowrun::RunResult;

bool haveTool(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

/// Runs a flow headless, or in a real window inside its own X server (screenshots then land in
/// window/screenshots of the build tree).
RunResult runScript(const std::string& name, const std::string& dataDir, bool window = false) {
  if (!window) return flowrun::runScript(name, dataDir);
  std::string script = std::string(FZ_SOURCE_DIR) + "/tests/flows/" + name;
  // Each window gets its own X server on a number of this test process's own, so that windows
  // started side by side by parallel tests never race for one display.
  const std::string server = std::to_string(1000 + ::getpid() % 30000);
  std::string launch = "SDL_AUDIODRIVER=dummy xvfb-run -n " + server + " -s '-screen 0 1280x1024x24' '" +
                       flowrun::programPath() + "'";
  std::string command = "cd '" + buildDir() + "/window' && " + launch + " --script '" + script + "' --res '" +
                        FZ_RES_DIR + "' --data-dir '" + dataDir + "' 2>&1";
  return flowrun::runCommand(command);
}

/// The end of the JSON value that starts at `at` (strings, objects and arrays skipped whole).
size_t valueEnd(const std::string& json, size_t at) {
  int depth = 0;
  bool inString = false;
  for (size_t i = at; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') ++depth;
    else if (c == '}' || c == ']') {
      if (depth == 0) return i;
      --depth;
    } else if (c == ',' && depth == 0) return i;
  }
  return json.size();
}

/// The JSON text of member `key` of the object `json` (top level only); "" when absent.
std::string member(const std::string& json, const std::string& key) {
  if (json.empty() || json[0] != '{') return "";
  size_t i = 1;
  while (i < json.size()) {
    if (json[i] != '"') return "";
    const size_t nameEnd = valueEnd(json, i);  // the name is a string: it ends at the ':'
    const size_t colon = json.find(':', i + 1);
    if (colon == std::string::npos) return "";
    const std::string name = json.substr(i + 1, colon - i - 2);
    (void)nameEnd;
    const size_t end = valueEnd(json, colon + 1);
    if (name == key) return json.substr(colon + 1, end - colon - 1);
    if (end >= json.size() || json[end] != ',') return "";
    i = end + 1;
  }
  return "";
}

/// A text as the harness prints it inside JSON.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out + "\"";
}

/// The `state` lines, in order.
std::vector<std::string> stateLines(const RunResult& r) { return flowrun::linesWithField(r, "scene"); }

// The shared fixture makes the data directory; here each run takes a fresh profile inside it.
class GuideFlowTest : public flowrun::FlowTest<> {
 public:
  GuideFlowTest() : FlowTest("guide-flow") {}

 protected:
  /// A fresh profile directory for one run.
  std::string newDataDir() {
    const std::string dir = mDataDir + "/" + std::to_string(++mRuns);
    std::filesystem::create_directories(dir);
    return dir;
  }
  static void expectClean(const std::string& name, const RunResult& r) {
    for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "missing resource")) << l;
    EXPECT_EQ(r.exitCode, 0) << name;
  }
  /// Each run starts from a fresh profile of its own.
  RunResult run(const std::string& name) {
    RunResult r = runScript(name, newDataDir());
    expectClean(name, r);
    return r;
  }
  int mRuns = 0;
};

// What one tutorial flow must show: the words of every step in order (each once in a row of state
// lines), the path of each state line with a tutorial, and after the last step no overlay and a
// back key that opens the pause dialog.
struct LevelFlow {
  const char* script;
  const char* screenshot;
  std::vector<std::string> texts;
};

const std::vector<LevelFlow>& levelFlows() {
  static const std::vector<LevelFlow> kFlows = {
      {"guide_level01.script",
       "guide_level01.png",
       {"Welcome to the magical world. Let me show you the cute elements of it!",
        "Try to use your finger to match these elements. Are they cute?",
        "Easy, right? This level needs to collect 10 red elements",
        "Collect defined numbers and types within limited moves."}},
      {"guide_level02.script",
       "guide_level02.png",
       {"Wow so many elements. Come and match 7 or more numbers.",
        "Wow, looks like some new elements emerging.\n Come and try!",
        "Well done. You got new skill.\n Continue to challenge."}},
      {"guide_level03.script", "guide_level03.png", {"Why there are some chocolate bars?"}},
      {"guide_level04.script",
       "guide_level04.png",
       {"Hi there. I\u2019m Crystal Bear.\nI love to eat jelly.", "Connect the same color around me.",
        "Finding the Crystal Bear \nneeds to match 6 red color."}},
      {"guide_level05.script",
       "guide_level05.png",
       {"Mystrious jams show up.", "Try to remove elements on the jam. \nSurprises are waiting for you. ",
        "Surprise? Come and cover \nthe map with jam"}},
      {"guide_level06.script",
       "guide_level06.png",
       {"You get 3 glass jars,\nlet me show you\nhow to use it.", "Click to choose eqpt."}},
      {"guide_level07.script",
       "guide_level07.png",
       {"This is honey. It is the needed \nelement to make jelly.",
        "Remove element \n on the honey \ncan collect honey.",
        "Fantastic! Continue to collect honey to complete mission."}},
      {"guide_level08.script",
       "guide_level08.png",
       {"What should I do if the cake \ntakes up the elements?",
        "You just need to remove elements \naround the cake."}},
      {"guide_level10.script",
       "guide_level10.png",
       {"You got 3 donuts, exciting? \nTake look what it is!", "Click to choose eqpt.", "Use it on the yellow jelly."}},
      {"guide_level11.script",
       "guide_level11.png",
       {"If the peanut is wrapped by chocolate, \nit will form peanut candy.",
        "Remove elements to let \npeanut fall into the last row."}},
      {"guide_level22.script",
       "guide_level22.png",
       {"You get 3 ice.", "Click to choose eqpt.", "Put the ice on the fog"}},
      {"guide_level101.script",
       "guide_level101.png",
       {"Mystrious jams show up.", "Try to remove elements on the jam. \nSurprises are waiting for you. ",
        "Surprise? Come and cover \nthe map with jam"}},
  };
  return kFlows;
}

/// The guide members of the state lines that show a tutorial.
std::vector<std::string> guides(const std::vector<std::string>& states) {
  std::vector<std::string> out;
  for (const std::string& s : states) {
    std::string g = member(s, "guide");
    if (g != "null" && !g.empty()) out.push_back(g);
  }
  return out;
}

void expectLevelFlow(const LevelFlow& flow, const RunResult& r, const std::string& shotDir) {
  std::vector<std::string> states = stateLines(r);
  ASSERT_GE(states.size(), 3u);
  std::vector<std::string> texts;
  int lastStep = -1;
  for (const std::string& g : guides(states)) {
    const std::string text = member(g, "text");
    if (texts.empty() || texts.back() != text) texts.push_back(text);
    const int step = std::stoi(member(g, "step"));
    EXPECT_GE(step, lastStep) << "steps only go forward";
    lastStep = step;
    EXPECT_NE(member(g, "path"), "[]");
  }
  std::vector<std::string> expected;
  for (const std::string& t : flow.texts) expected.push_back(quoted(t));
  EXPECT_EQ(texts, expected);
  // After the last step: no overlay, and the back key opens the pause dialog again.
  const std::string& before = states[states.size() - 2];
  const std::string& after = states.back();
  EXPECT_EQ(member(before, "guide"), "null");
  EXPECT_EQ(member(before, "dialogs"), "[]");
  EXPECT_EQ(member(after, "dialogs"), "[\"PauseDialog\"]");
  EXPECT_TRUE(std::filesystem::exists(shotDir + "/screenshots/" + flow.screenshot)) << flow.screenshot;
}

TEST_F(GuideFlowTest, EveryTutorialLevelPlaysThroughWithItsWords) {
  for (const LevelFlow& flow : levelFlows()) {
    SCOPED_TRACE(flow.script);
    expectLevelFlow(flow, run(flow.script), buildDir());
  }
}

// A window runs in real time, so each tutorial level is a test of its own and ctest runs them
// side by side.
class GuideWindowFlowTest : public GuideFlowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(GuideWindowFlowTest, PlaysThroughInAWindowToo) {
  if (!haveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  std::filesystem::create_directories(buildDir() + "/window/screenshots");
  const LevelFlow& flow = levelFlows()[GetParam()];
  SCOPED_TRACE(std::string(flow.script) + " in a window");
  const RunResult r = runScript(flow.script, newDataDir(), true);
  expectClean(flow.script, r);
  expectLevelFlow(flow, r, buildDir() + "/window");
}

INSTANTIATE_TEST_SUITE_P(EveryTutorialLevel, GuideWindowFlowTest, ::testing::Range(size_t(0), levelFlows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name = levelFlows()[info.param].script;
                           return name.substr(0, name.find('.'));
                         });

TEST_F(GuideFlowTest, AShortLinkRepeatsTheStepWithoutNewWordsOrAMove) {
  RunResult r = run("guide_level04.script");
  std::vector<std::string> g = guides(stateLines(r));
  ASSERT_GE(g.size(), 3u);
  // The step before and after the link released short of the path.
  EXPECT_EQ(member(g[1], "step"), "1");
  EXPECT_EQ(member(g[2], "step"), "1");
  EXPECT_EQ(member(g[2], "path"), member(g[1], "path"));
  EXPECT_EQ(member(g[2], "words"), member(g[1], "words")) << "the words are not laid out again";
  EXPECT_EQ(member(g[2], "finger"), "true") << "the finger's route is back";
  std::vector<std::string> s = stateLines(r);
  EXPECT_EQ(member(s[2], "moves"), member(s[1], "moves"));
}

TEST_F(GuideFlowTest, ABoosterTutorialArmsOnlyItsBoosterAndEndsOnceItIsUsed) {
  struct Case {
    const char* script;
    int booster;
  };
  for (const Case& c :
       {Case{"guide_level06.script", 0}, Case{"guide_level10.script", 1}, Case{"guide_level22.script", 2}}) {
    SCOPED_TRACE(c.script);
    RunResult r = run(c.script);
    std::vector<std::string> s = stateLines(r);
    ASSERT_GE(s.size(), 6u);
    // s[1]: step 1; s[2]: after a touch on another booster; s[3]: the taught booster picked and aimed.
    EXPECT_EQ(member(member(s[2], "guide"), "step"), "1");
    EXPECT_EQ(member(s[2], "selectProp"), "-1") << "another booster is not armed";
    EXPECT_EQ(member(s[2], "props"), "[3,3,3]");
    EXPECT_EQ(member(member(s[3], "guide"), "step"), "2");
    std::string props = "[3,3,3]";
    props[size_t(1 + 2 * c.booster)] = '2';
    EXPECT_EQ(member(s[4], "props"), props) << "the taught booster was used once";
    EXPECT_EQ(member(s[4], "guide"), "null");
  }
}

TEST_F(GuideFlowTest, LevelOneHundredOnesFirstWordsGiveWayAfterFourSeconds) {
  RunResult r = run("guide_level101.script");
  std::vector<std::string> s = stateLines(r);
  ASSERT_GE(s.size(), 3u);
  // No input between the first two state lines, only time.
  EXPECT_EQ(member(member(s[0], "guide"), "step"), "0");
  EXPECT_EQ(member(member(s[1], "guide"), "step"), "1");
  EXPECT_EQ(member(member(s[1], "guide"), "text"),
            quoted("Try to remove elements on the jam. \nSurprises are waiting for you. "));
}

TEST_F(GuideFlowTest, TheTutorialComesBackUntilTheLevelIsFirstWon) {
  RunResult r = run("guide_again.script");
  std::vector<std::string> s = stateLines(r);
  ASSERT_EQ(s.size(), 9u);
  const std::string first = quoted("Welcome to the magical world. Let me show you the cute elements of it!");
  EXPECT_EQ(member(member(s[0], "guide"), "text"), first);
  EXPECT_EQ(member(s[1], "dialogs"), "[]") << "the back key opens no pause over the tutorial";
  EXPECT_EQ(member(s[2], "dialogs"), "[\"PauseDialog\"]") << "it does after the last step";
  // The attempt was left unwon: the next one shows the tutorial again from its first words.
  EXPECT_EQ(member(s[3], "scene"), "\"LevelsScene\"");
  EXPECT_EQ(member(member(s[4], "guide"), "text"), first);
  EXPECT_EQ(member(member(s[4], "guide"), "step"), "0");
  EXPECT_EQ(member(s[5], "guide"), "null");
  EXPECT_EQ(member(s[6], "dialogs"), "[\"WinDialog\"]");
  // Won once: no tutorial any more, and the back key works as soon as the goals dialog is gone.
  EXPECT_EQ(member(s[7], "guide"), "null");
  EXPECT_EQ(member(s[7], "dialogs"), "[]");
  EXPECT_EQ(member(s[8], "dialogs"), "[\"PauseDialog\"]");
  std::vector<std::string> stored;
  for (const std::string& l : r.lines)
    if (l.rfind("{\"key\":\"IsHaveGuide1\"", 0) == 0) stored.push_back(l);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_TRUE(has(stored[0], "false"));
  EXPECT_TRUE(has(stored[1], "true"));
}

}  // namespace
