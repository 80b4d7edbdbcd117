// The front-end flow scripts (tests/flows/front_*.script) run through the real program, headless,
// against the build's generated resources. Each run must end with exit 0 and no missing resource;
// its JSON lines are checked here. The screenshots land in the build tree (screenshots/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {
using flowrun::has;
using flowrun::RunResult;

std::vector<std::string> stateLines(const RunResult& r) { return flowrun::linesWithField(r, "dialogs"); }

class FrontFlowTest : public flowrun::FlowTest<> {
 public:
  FrontFlowTest() : FlowTest("front-flow") {}
};
}  // namespace

TEST_F(FrontFlowTest, FirstStartGoesFromTheTitleStraightIntoLevelOne) {
  RunResult r = run("front_first_start.script");
  std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(has(states[0], "\"scene\":\"MainScene\""));
  EXPECT_TRUE(has(states[1], "\"scene\":\"MainScene\""));
  bool cleared = false;
  for (const std::string& l : r.lines) cleared = cleared || l == "{\"key\":\"isnewplayerWK\",\"value\":false}";
  EXPECT_TRUE(cleared) << "the brand-new player's flag is cleared by the first play";
  EXPECT_TRUE(has(states[2], "\"scene\":\"GameScene\"")) << "a brand-new player plays level 1 at once";
  for (const char* shot : {"front_loading.png", "front_title.png"})
    EXPECT_TRUE(shotExists(shot)) << shot;
}

TEST_F(FrontFlowTest, APurchaseClosesTheShopAndTheBackKeyWorksAgain) {
  RunResult r = run("front_shop.script");
  bool billed = false;
  for (const std::string& l : r.lines) billed = billed || has(l, "{\"method\":\"doBilling\",\"args\":[4]}");
  EXPECT_TRUE(billed) << "the special offer asks the host for purchase 4";
  std::vector<std::string> layout = flowrun::linesWithField(r, "layout");
  ASSERT_EQ(layout.size(), 1u);
  EXPECT_TRUE(has(layout[0], "\"text\":\"+500 coins\"")) << "the purchase says what it brought: " << layout[0];
  std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(has(states[0], "\"dialogs\":[]")) << states[0];
  EXPECT_TRUE(has(states[0], "\"scene\":\"LevelsScene\""));
  EXPECT_TRUE(has(states[0], "\"marker\":1"));
  EXPECT_TRUE(has(states[1], "\"scene\":\"MainScene\"")) << "the back key left the map after the purchase";
  for (const char* shot : {"front_map.png", "front_shop.png"})
    EXPECT_TRUE(shotExists(shot)) << shot;
}

TEST_F(FrontFlowTest, SwipesScrollWithinTheMapAndOpenNoLevel) {
  RunResult r = run("front_map_swipe.script");
  std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 3u);
  for (const std::string& s : states) EXPECT_TRUE(has(s, "\"dialogs\":[]")) << s;
  EXPECT_TRUE(has(states[1], "\"mapY\":0.0")) << "the map never scrolls above its bottom";
  EXPECT_FALSE(has(states[2], "\"mapY\":0.0")) << "a downward swipe scrolls the map";
  for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "PlayDialog")) << l;
}
