// The "Test purchase" window as the harness puts a purchase to the player: Buy brings the pack and
// closes the shop with word of it, Cancel brings nothing and leaves the shop open; either way the
// window goes and a second answer cannot follow.
#include <gtest/gtest.h>

#include <string>

#include "../support/FlowRun.h"

namespace {

class TestPurchaseTest : public flowrun::FlowTest<> {
 public:
  TestPurchaseTest() : FlowTest("purchase") {}
};

TEST_F(TestPurchaseTest, BuyBringsThePackCancelBringsNothing) {
  struct Case {
    const char* press;  // the window's button
    const char* coins;  // the coins after the answer (100 at the start)
    bool shopOpen;      // the shop still open after the answer
  };
  const Case cases[] = {
      {"coin_btn.png", "\"coins\":200", false},
      {"wkShopGoldbtn.png", "\"coins\":100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    const std::string script = std::string(
                                   "setstore isnewplayerWK false\n"
                                   "setstore AlreadyReceiveReward true\n"
                                   "wait 3\npress btn_play.png\nwait 3\npress level_coin_icon.png\nwait 1\n"
                                   "host ask 0\nwait 1\nlayout\npress ") +
                               c.press + "\nwait 1\nlayout\nstate\nquit\n";
    flowrun::RunResult r = runText(c.press, script);
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> layouts = flowrun::linesWithField(r, "layout");
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_NE(layouts[0].find("\"owner\":\"TestPurchaseDialog\""), std::string::npos) << "the window is asked";
    EXPECT_EQ(layouts[1].find("\"owner\":\"TestPurchaseDialog\""), std::string::npos) << "the window stays";
    EXPECT_EQ(layouts[1].find("\"owner\":\"CoinDialog\"") != std::string::npos, c.shopOpen);
    std::vector<std::string> state = flowrun::linesWithField(r, "player");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_NE(state[0].find(c.coins), std::string::npos) << state[0];
  }
}

TEST_F(TestPurchaseTest, AskNeedsAPurchaseNumber) {
  for (const char* line : {"host ask", "host ask x", "host ask 1 2"}) {
    SCOPED_TRACE(line);
    flowrun::RunResult r = runText("bad", std::string("wait 1\n") + line + "\nquit\n");
    EXPECT_EQ(r.exitCode, 2);
  }
}

}  // namespace
