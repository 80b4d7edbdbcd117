// The back key on every screen closes exactly the topmost window: each road in tests/flows/screens
// leads into its screen, the back key is pressed once, and the scene and the windows left open
// are those expected. On the title it asks before the game ends.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {

struct BackCase {
  const char* road;
  const char* scene;                // the scene after the back key
  std::vector<const char*> left;    // the windows still open, bottom first
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.road; }

const BackCase kCases[] = {
    {"title", "MainScene", {"QuitDialog"}},
    {"map", "MainScene", {}},
    {"play", "LevelsScene", {}},
    {"pause", "GameScene", {}},
    {"shop_map", "LevelsScene", {}},
    {"shop_level", "GameScene", {"MovesDialog"}},
    {"purchase", "LevelsScene", {"CoinDialog"}},
    {"free_coins", "LevelsScene", {"CoinDialog"}},
    {"lives", "LevelsScene", {}},
    {"daily", "LevelsScene", {}},
    {"package", "LevelsScene", {}},
    {"rate", "LevelsScene", {}},
    {"spring", "LevelsScene", {}},
    {"exchange", "LevelsScene", {}},
    {"share", "LevelsScene", {"Spring"}},
};

// The road's script up to its `layout`: the commands that lead into the screen.
std::string roadInto(const char* road) {
  std::ifstream in(std::string(FZ_SOURCE_DIR) + "/tests/flows/screens/" + road + ".script");
  std::string text, line;
  while (std::getline(in, line) && line != "layout") text += line + "\n";
  return text;
}

std::string lastState(const flowrun::RunResult& r, rapidjson::Document& doc) {
  std::vector<std::string> states = flowrun::linesWithField(r, "scene");
  if (states.empty()) return "";
  doc.Parse(states.back().c_str());
  return states.back();
}

std::vector<std::string> openWindows(const rapidjson::Document& state) {
  std::vector<std::string> out;
  for (const auto& d : state["dialogs"].GetArray()) out.push_back(d.GetString());
  return out;
}

bool endedTheGame(const flowrun::RunResult& r) {
  for (const std::string& l : r.lines)
    if (flowrun::has(l, "gameEnd")) return true;
  return false;
}

class BackKeyTest : public flowrun::FlowTest<::testing::TestWithParam<BackCase>> {
 public:
  BackKeyTest() : FlowTest("back") {}
};

TEST_P(BackKeyTest, ClosesExactlyTheTopmostWindow) {
  const BackCase& c = GetParam();
  const std::string road = roadInto(c.road);
  ASSERT_FALSE(road.empty());
  flowrun::RunResult r = runText("back", road + "key back\nwait 1.5\nstate\nquit\n");
  EXPECT_EQ(r.exitCode, 0);
  rapidjson::Document state;
  ASSERT_FALSE(lastState(r, state).empty());
  ASSERT_FALSE(state.HasParseError());
  EXPECT_STREQ(state["scene"].GetString(), c.scene);
  EXPECT_EQ(openWindows(state), std::vector<std::string>(c.left.begin(), c.left.end()));
  EXPECT_FALSE(endedTheGame(r)) << "the back key ended the game";
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.road); });

// On the title the back key asks; the back key again or Stay keep the game, Quit ends it.
class QuitQuestionTest : public flowrun::FlowTest<> {
 public:
  QuitQuestionTest() : FlowTest("quit") {}
};

TEST_F(QuitQuestionTest, BackAsksStayKeepsQuitEnds) {
  const std::string road = roadInto("title");
  struct Case {
    const char* name;
    const char* then;
    bool ends;
  };
  const Case cases[] = {
      {"back twice", "key back\nwait 0.5\n", false},
      {"stay", "press coin_btn.png\nwait 0.5\n", false},
      {"quit", "press wkShopGoldbtn.png\nwait 0.5\n", true},
  };
  for (const Case& k : cases) {
    flowrun::RunResult r = runText(k.name, road + "key back\nwait 0.5\n" + k.then + "state\nquit\n");
    EXPECT_EQ(endedTheGame(r), k.ends) << k.name;
    if (k.ends) continue;
    rapidjson::Document state;
    ASSERT_FALSE(lastState(r, state).empty()) << k.name;
    EXPECT_STREQ(state["scene"].GetString(), "MainScene") << k.name;
    EXPECT_TRUE(openWindows(state).empty()) << k.name;
  }
}

}  // namespace
