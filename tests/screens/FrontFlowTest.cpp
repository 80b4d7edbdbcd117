// The front-end flow scripts (tests/flows/front_*.script) run through the real program, headless,
// against the build's generated resources. Each run must end with exit 0 and no missing resource;
// its JSON lines are checked here. The screenshots land in the build tree (screenshots/).
#include <gtest/gtest.h>

#include <cmath>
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

namespace {
double number(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1e9 : std::stod(line.substr(at + key.size() + 3));
}
}  // namespace

namespace {
// A run of front_map_pages_*.script: at every step the pages in view are in memory, the pages
// more than a page from it are not, at most four are held, and nothing is read on the spot.
// `farEnd` is the page (0-based) at the end the run scrolls away from, which must be let go, and
// `nearEnd` the one it scrolls to, which must be read.
void checkMapPages(const RunResult& r, int farEnd, int nearEnd) {
  ASSERT_EQ(r.exitCode, 0);
  std::vector<std::string> states = stateLines(r), pictures = flowrun::linesWithField(r, "pictures");
  ASSERT_EQ(states.size(), pictures.size());
  ASSERT_GE(states.size(), 12u);
  // Headless the map is 720 wide: pages of 1280 map units are 1152 pixels tall on screen.
  const double scale = 720.0 / 800.0, page = 1280;
  const std::string firstLate = pictures[0].substr(pictures[0].find("\"lateReads\""));
  bool unloadedOne = false, readTop = false;  // at the far and the near end
  for (size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(states[i].substr(states[i].find("\"mapY\"")) + " " + pictures[i]);
    const double y = number(states[i], "mapY");
    const double bottom = -y / scale, top = (1280 - y) / scale;
    size_t at = pictures[i].find("\"mapPages\":\"");
    ASSERT_NE(at, std::string::npos);
    const std::string pages = pictures[i].substr(at + 12, 9);
    int resident = 0;
    for (int n = 0; n < 9; ++n) {
      const double y0 = n * page, y1 = y0 + page;
      const bool inView = y1 > bottom && y0 < top;
      const bool far = y1 < bottom - page || y0 > top + page;
      if (inView) {
        EXPECT_EQ(pages[size_t(n)], 'R') << "page " << n + 1 << " is drawn, so it must be in memory";
      }
      if (far) {
        EXPECT_EQ(pages[size_t(n)], '.') << "page " << n + 1 << " is far from the view";
      }
      resident += pages[size_t(n)] == 'R';
      unloadedOne = unloadedOne || (n == farEnd && pages[size_t(n)] == '.');
      readTop = readTop || (n == nearEnd && pages[size_t(n)] == 'R');
    }
    EXPECT_LE(resident, 4);
    EXPECT_TRUE(has(pictures[i], "\"mapLateReads\":0")) << "a page came into view before it was read";
    // Every step draws a frame: no picture is read on the spot while the map scrolls.
    EXPECT_EQ(pictures[i].substr(pictures[i].find("\"lateReads\"")), firstLate);
  }
  EXPECT_TRUE(unloadedOne) << "page " << farEnd + 1 << " is let go once the view is far from it";
  EXPECT_TRUE(readTop) << "page " << nearEnd + 1 << " is read when the view comes near it";
}
}  // namespace

TEST_F(FrontFlowTest, ScrollingUpTheMapKeepsOnlyThePagesNearTheViewInMemory) {
  checkMapPages(run("front_map_pages_up.script"), 0, 8);
}

TEST_F(FrontFlowTest, ScrollingDownTheMapReadsThePagesBeforeTheyComeIntoView) {
  checkMapPages(run("front_map_pages_down.script"), 8, 0);
}

TEST_F(FrontFlowTest, WhereAndCellGiveTheDesignPointsAFingerTouches) {
  RunResult r = run("front_where.script");
  std::vector<std::string> where = flowrun::linesWithField(r, "where"), cells = flowrun::linesWithField(r, "cell");
  ASSERT_EQ(where.size(), 1u);
  ASSERT_EQ(cells.size(), 3u);
  double x = number(where[0], "x"), y = number(where[0], "y");
  EXPECT_TRUE(x > 0 && x < 720 && y > 0 && y < 1280) << where[0];
  EXPECT_TRUE(has(cells[0], "\"cell\":[1,2]")) << cells[0];
  // One column right is a cell further right; one row over is a cell away vertically.
  EXPECT_GT(number(cells[1], "x"), number(cells[0], "x") + 40) << cells[1];
  EXPECT_NEAR(number(cells[1], "y"), number(cells[0], "y"), 1.0);
  EXPECT_GT(std::abs(number(cells[2], "y") - number(cells[0], "y")), 40) << cells[2];
  EXPECT_NEAR(number(cells[2], "x"), number(cells[0], "x"), 1.0);
}

// A harness command holds nothing across the frame that replaces its scene: `level` asks for the
// board's scene, and the frame `tapmap` advances to scroll the map brought it in; the map it had
// looked up was gone (a read after free under AddressSanitizer, a tap on nothing elsewhere).
TEST_F(FrontFlowTest, TapmapAfterTheMapWasReplacedIsRefused) {
  flowrun::RunResult r = runText("tapmap-after-level",
                                 "setstore isnewplayerWK false\nsetstore AlreadyReceiveReward true\nwait 3\n"
                                 "press btn_play.png\nwait 3\nlevel 12\ntapmap 5\nquit\n");
  EXPECT_EQ(r.exitCode, 2);
  bool refused = false;
  for (const std::string& l : r.lines) refused = refused || flowrun::has(l, "tapmap: the level map");
  EXPECT_TRUE(refused);
}
