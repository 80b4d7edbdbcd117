// The event flow scripts (tests/flows/events_*.script) run through the real program, headless,
// against the build's generated resources, from a store this test prepares (the day of the login
// cycle, banked jam, coins). Each run must end with exit 0 and no missing resource; its JSON lines
// are checked here. The screenshots of the windows land in the build tree (screenshots/).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../support/FlowRun.h"
#include "engine/io/KeyValueStore.h"
#include "player/SdStore.h"

namespace {

using flowrun::has;
using flowrun::RunResult;

class EventFlowTest : public flowrun::FlowTest<> {
 public:
  EventFlowTest() : FlowTest("events-flow") {}

 protected:
  /// Writes the program's store before it starts: a player past the first start, plus `fill`.
  void prepare(const std::function<void(fz::KeyValueStore*)>& fill) {
    fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
    store->closeForTests();
    store->open(mDataDir + "/store.kv");
    store->setBool("isnewplayerWK", false);
    fill(store);
    ASSERT_TRUE(store->flush());
    store->closeForTests();
  }

  static std::vector<std::string> states(const RunResult& r) { return flowrun::linesWithField(r, "scene"); }
  /// Puts the jam strip where the scripts open it (flow-fixtures/ in the build tree). Written
  /// aside and renamed, so a flow running in parallel never reads half a file.
  void placeJamStrip() {
    std::string fixtures = flowrun::buildDir() + "/flow-fixtures";
    std::filesystem::create_directories(fixtures);
    std::string aside = mDataDir + "/events_jam_strip.tmx";
    std::filesystem::copy_file(std::string(FZ_FIXTURES_DIR) + "/events/jam_strip.tmx", aside,
                               std::filesystem::copy_options::overwrite_existing);
    std::error_code ec;
    std::filesystem::rename(aside, fixtures + "/events_jam_strip.tmx", ec);
    if (ec) {  // another file system: copy in place instead
      std::filesystem::copy_file(aside, fixtures + "/events_jam_strip.tmx",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  static bool shot(const char* name) { return shotExists(name); }
};

TEST_F(EventFlowTest, DailyRewardOnDayFourThenTheGiftPackage) {
  prepare([](fz::KeyValueStore* s) {
    s->setInt("ReceiveRewardDay", 4);
    s->setBool("AlreadyReceiveReward", false);
  });
  RunResult r = run("events_daily_and_package.script");
  std::vector<std::string> st = states(r);
  ASSERT_EQ(st.size(), 6u);
  EXPECT_TRUE(has(st[0], "\"scene\":\"LevelsScene\"")) << st[0];
  EXPECT_TRUE(has(st[0], "\"dayLoad\":{\"day\":4,\"taken\":false,\"marked\":[1,2,3],\"canReceive\":true}")) << st[0];
  EXPECT_TRUE(has(st[1], "\"dayLoad\":{\"day\":4,\"taken\":true,\"marked\":[1,2,3,4],\"canReceive\":false}")) << st[1];
  bool donut = false;
  for (const std::string& l : r.lines) donut = donut || l == "{\"key\":\"prop_donut\",\"value\":4}";
  EXPECT_TRUE(donut) << "day 4 gives one donut";
  EXPECT_TRUE(has(st[2], "\"dayLoad\":null")) << st[2];
  EXPECT_TRUE(has(st[2], "\"dialogs\":[]")) << st[2];
  EXPECT_TRUE(has(st[3], "\"package\":{\"items\":[[0,4],[1,3],[2,3]],\"bubble\":null}")) << st[3];
  EXPECT_TRUE(has(st[4], "\"bubble\":\"Ice\"")) << st[4];
  EXPECT_TRUE(has(st[5], "\"package\":null")) << st[5];
  EXPECT_TRUE(shot("events_day_load.png"));
  EXPECT_TRUE(shot("events_package.png"));
}

TEST_F(EventFlowTest, SpringExchangeThenThePlaysPanelWithTooFewCoins) {
  prepare([](fz::KeyValueStore* s) {
    s->setBool("AlreadyReceiveReward", true);
    s->setBool("isOnePlayNewYear", false);  // keeps today's plays as stored
    s->setInt("oneDayPlayNumber", 0);
    s->setInt("GuoJiangNumberlocal", 250);
    SdStore::saveIntegerDataToSD("coin_num", 59);
  });
  RunResult r = run("events_spring.script");
  std::vector<std::string> st = states(r);
  ASSERT_EQ(st.size(), 6u);
  EXPECT_TRUE(has(st[0], "\"dialogs\":[\"Spring\"]")) << st[0];
  EXPECT_TRUE(has(st[0], "\"spring\":{\"plays\":0,\"jam\":250,\"best\":0,\"eventMode\":true,\"mapNumber\":1,"
                         "\"openBoxes\":[101,102],\"opening\":false}"))
      << st[0];
  EXPECT_TRUE(has(st[1], "\"jam\":50,")) << st[1];
  EXPECT_TRUE(has(st[1], "\"openBoxes\":[],\"opening\":true")) << st[1];
  EXPECT_TRUE(has(st[1], "\"unlimited\":true")) << st[1];
  EXPECT_TRUE(has(st[2], "\"openBoxes\":[],\"opening\":false")) << st[2];
  bool reported = false;
  for (const std::string& l : r.lines) reported = reported || has(l, "{\"method\":\"GameExtraBonus\",\"args\":[3,2,10]}");
  EXPECT_TRUE(reported) << "the exchange reports two hours of unlimited lives";
  EXPECT_TRUE(has(st[3], "\"dialogs\":[\"Spring\",\"SpringShare\"]")) << st[3];
  EXPECT_TRUE(has(st[4], "\"dialogs\":[\"Spring\",\"SpringShare\",\"CoinDialog\"]")) << st[4];
  EXPECT_TRUE(has(st[4], "\"coins\":59")) << st[4];
  EXPECT_TRUE(has(st[5], "\"dialogs\":[]")) << st[5];
  EXPECT_TRUE(has(st[5], "\"eventMode\":false")) << st[5];
  EXPECT_TRUE(shot("events_spring.png"));
  EXPECT_TRUE(shot("events_spring_plays.png"));
}

TEST_F(EventFlowTest, EventPlayCostsNoLifeBanksItsJamAndReturnsToTheEventScreen) {
  prepare([](fz::KeyValueStore* s) { s->setBool("AlreadyReceiveReward", true); });
  RunResult r = run("events_level.script");
  std::vector<std::string> st = states(r);
  ASSERT_EQ(st.size(), 5u);
  // In the event level: one play spent, the chain's next board queued, no life charged.
  EXPECT_TRUE(has(st[0], "\"scene\":\"GameScene\"")) << st[0];
  EXPECT_TRUE(has(st[0], "\"spring\":{\"plays\":1,\"jam\":0,\"best\":0,\"eventMode\":true,\"mapNumber\":2}")) << st[0];
  EXPECT_TRUE(has(st[0], "\"lives\":5,")) << st[0];
  EXPECT_TRUE(has(st[1], "\"dialogs\":[\"PauseDialog\"]")) << st[1];
  // Back on the map through the pause menu: the event screen is open again, in event mode.
  EXPECT_TRUE(has(st[2], "\"scene\":\"LevelsScene\"")) << st[2];
  EXPECT_TRUE(has(st[2], "\"dialogs\":[\"Spring\"]")) << st[2];
  EXPECT_TRUE(has(st[2], "\"eventMode\":true")) << st[2];
  EXPECT_TRUE(has(st[2], "\"lives\":5,")) << st[2];
  EXPECT_FALSE(has(st[2], "\"jam\":0,")) << "the jam on the board when the level was left is banked: " << st[2];
  EXPECT_TRUE(has(st[3], "\"dialogs\":[]")) << st[3];
  EXPECT_TRUE(has(st[3], "\"eventMode\":false")) << st[3];
  // The next ordinary level is played outside event mode and charges its life.
  EXPECT_TRUE(has(st[4], "\"scene\":\"GameScene\"")) << st[4];
  EXPECT_TRUE(has(st[4], "\"eventMode\":false")) << st[4];
  EXPECT_TRUE(has(st[4], "\"lives\":4,")) << st[4];
  EXPECT_TRUE(shot("events_level.png"));
}

TEST_F(EventFlowTest, LostEventLevelShowsNoFailureDialogBanksItsJamAndReturnsToTheEventScreen) {
  prepare([](fz::KeyValueStore* s) { s->setBool("AlreadyReceiveReward", true); });
  RunResult r = run("events_lost_level.script");
  for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "FailedDialog")) << l;
  std::vector<std::string> st = states(r);
  ASSERT_EQ(st.size(), 3u);
  EXPECT_TRUE(has(st[0], "\"dialogs\":[\"MovesDialog\"]")) << st[0];
  EXPECT_TRUE(has(st[0], "\"eventMode\":true")) << st[0];
  EXPECT_TRUE(has(st[0], "\"jam\":0,")) << st[0];
  EXPECT_TRUE(has(st[1], "\"scene\":\"GameScene\"")) << "the transition is still leaving: " << st[1];
  EXPECT_TRUE(has(st[2], "\"scene\":\"LevelsScene\"")) << st[2];
  EXPECT_TRUE(has(st[2], "\"dialogs\":[\"Spring\"]")) << st[2];
  EXPECT_FALSE(has(st[2], "\"jam\":0,")) << "the jam of the lost level is banked: " << st[2];
  EXPECT_TRUE(has(st[2], "\"lives\":5,")) << st[2];
}

// The rows and columns a level map file declares ("width" and "height" of its map element).
std::pair<int, int> mapSize(const std::string& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t map = text.find("<map ");
  auto attr = [&](const char* name) {
    size_t at = text.find(std::string(" ") + name + "=\"", map);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(name) + 3);
  };
  return {attr("height"), attr("width")};
}

TEST_F(EventFlowTest, BoardCoveredWithJamBringsTheNextBoardOfTheChain) {
  prepare([](fz::KeyValueStore* s) { s->setBool("AlreadyReceiveReward", true); });
  placeJamStrip();
  auto [rows, cols] = mapSize(std::string(FZ_RES_DIR) + "/map/level102.tmx");
  ASSERT_GT(rows, 0);

  RunResult r = run("events_board_chain.script");
  std::vector<std::string> st = states(r);
  ASSERT_EQ(st.size(), 2u);
  EXPECT_TRUE(has(st[0], "\"mapNumber\":2}")) << "a play queues the second board: " << st[0];
  EXPECT_TRUE(has(st[0], "\"progress\":1,")) << st[0];
  // One link covered the strip: the chain moved on to board 102 and queued 103.
  EXPECT_TRUE(has(st[1], "\"mapNumber\":3}")) << st[1];
  EXPECT_TRUE(has(st[1], "\"progress\":4,")) << "the jam spread over the strip counts: " << st[1];
  EXPECT_TRUE(has(st[1], "\"scene\":\"GameScene\"")) << st[1];
  bool board = false;
  for (const std::string& l : r.lines) {
    if (l.rfind("{\"rows\":", 0) == 0) {
      board = true;
      EXPECT_TRUE(has(l, "{\"rows\":" + std::to_string(rows) + ",\"cols\":" + std::to_string(cols) + ","))
          << "the board is level 102's: " << l.substr(0, 40);
    }
  }
  EXPECT_TRUE(board);
}

// A won event level banks its jam for the exchange, as a loss and the pause menu do.
TEST_F(EventFlowTest, WonEventLevelBanksItsJamForTheExchange) {
  prepare([](fz::KeyValueStore* s) { s->setBool("AlreadyReceiveReward", true); });
  placeJamStrip();
  RunResult r = run("events_won_level.script");
  std::vector<std::string> st = states(r);
  ASSERT_EQ(st.size(), 2u);
  EXPECT_TRUE(has(st[0], "\"dialogs\":[\"WinDialog\"]")) << st[0];
  EXPECT_TRUE(has(st[0], "\"lives\":5,")) << "an event win gives no life back: " << st[0];
  EXPECT_TRUE(has(st[1], "\"dialogs\":[\"Spring\"]")) << st[1];
  EXPECT_TRUE(has(st[1], "\"jam\":3,\"best\":3,")) << "the won level's jam is banked: " << st[1];
}

}  // namespace
