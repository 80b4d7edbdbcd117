// The daily login reward: which days carry a taken mark, what each day of the cycle grants and
// reports, that the reward is granted once however often the button is pressed, and that the map
// behind it shows the new coins and badges at once.
#include <algorithm>
#include <string>

#include "EventsTestEnv.h"
#include "engine/core/Director.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "events/DayLoadLayer.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "screens/LevelsScene.h"

namespace {

// A shorthand for the one store that the fixture fills and the layer under test reads and writes.
fz::KeyValueStore* store() { return fz::KeyValueStore::getInstance(); }

// What a day's reward changes, read the way the game reads it.
int stockOf(const std::string& key) {
  // "coins" is no store key but a marker for the count PlayerInfo keeps. Keys starting with
  // "prop_" are read with a fallback of 3, so a prop that was never written counts as 3 and one
  // grant makes it 4. Other keys start from 0.
  if (key == "coins") return PlayerInfo::getInstance()->getCoinNum();
  if (key.starts_with("prop_")) return SdStore::getIntegerDataFromSD(key.c_str(), 3);
  return store()->getInt(key, 0);
}

class DayLoadLayerTest : public EventsTest {
 protected:
  // Writes the day and the taken flag before create(), so the layer is built from them. ASSERT_
  // macros return without a value and can't be used in a function that returns a pointer, so a
  // failed create() is recorded here and passed on as null for the caller to assert.
  DayLoadLayer* open(int day, bool taken) {
    setPlain("ReceiveRewardDay", day);
    setFlag("AlreadyReceiveReward", taken);
    fz::Scene* scene = runEmptyScene();
    DayLoadLayer* layer = DayLoadLayer::create();
    EXPECT_NE(layer, nullptr);
    if (!layer) return nullptr;
    scene->addChild(layer, 50);
    run(0.5f);  // the frame has slid in
    // Drops the calls and events that opening produced, so a later take reports just what the test
    // itself caused.
    takeHostCalls();
    takeEvents();
    return layer;
  }
};

// One row per day. Day 2, for example, expects "coins" to grow by 10, one host call written as
// takeHostCalls() formats it, and no badge.
struct DayCase {
  int day;
  const char* stock;  // what grows
  int delta;
  const char* report; // host call, "" for none
  // The value expected in "dayLoadIconCanJump" after receiving: false on the two coin days, true
  // on the other five.
  bool badge;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of DayCase.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const DayCase& c, std::ostream* os) { *os << "day " << c.day; }

class DayRewardTest : public DayLoadLayerTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayRewardTest, MarksEarlierDaysAndGrantsTodayOnReceive) {
  const DayCase& c = GetParam();
  // Read before the layer exists, so a grant made by merely opening the window would also show up
  // in the difference.
  int before = stockOf(c.stock);
  DayLoadLayer* layer = open(c.day, false);
  ASSERT_NE(layer, nullptr);
  // Until the reward is received, today has no mark: on day 4 the days 1 to 3 are marked and 4 to
  // 7 are not, and on day 1 none is.
  for (int d = 1; d <= DayLoadLayer::kDays; ++d) EXPECT_EQ(layer->isDayMarked(d), d < c.day) << "day " << d;
  ASSERT_NE(layer->getReceiveButton(), nullptr);
  ASSERT_TRUE(layer->getReceiveButton()->isTouchable());

  tapNode(layer->getReceiveButton());

  EXPECT_TRUE(layer->isDayMarked(c.day));
  EXPECT_FALSE(layer->getReceiveButton()->isVisible());
  EXPECT_FALSE(layer->getReceiveButton()->isEnabled());
  EXPECT_EQ(stockOf(c.stock), before + c.delta);
  EXPECT_TRUE(store()->getBool("AlreadyReceiveReward", false));
  EXPECT_EQ(store()->getBool("dayLoadIconCanJump", false), c.badge);
  std::vector<std::string> calls = takeHostCalls();
  // Comparing whole lists demands exactly one call, so a repeated report fails as well as a wrong
  // one.
  if (*c.report) EXPECT_EQ(calls, std::vector<std::string>{c.report});
  else EXPECT_TRUE(calls.empty()) << calls.front();
  // Coins reach the map's counter through its refresh event; nothing else asks for one.
  EXPECT_EQ(takeEvents().count("refreshLevelCoin"), std::string(c.stock) == "coins" ? 1u : 0u);

  // Granted on disk: a restart reads the same.
  restartStore();
  EXPECT_EQ(stockOf(c.stock), before + c.delta);
}

// The generator names the rows Day1 to Day7. gtest needs these names to be unique, so a second row
// for the same day would need a different suffix.
INSTANTIATE_TEST_SUITE_P(Cycle, DayRewardTest,
                         ::testing::Values(DayCase{1, "GiveLife", 1, "", true},
                                           DayCase{2, "coins", 10, "GameExtraBonus(1,7,10)", false},
                                           DayCase{3, "prop_bottle", 1, "GameExtraBonus(1,4,1)", true},
                                           DayCase{4, "prop_donut", 1, "GameExtraBonus(1,5,1)", true},
                                           DayCase{5, "AddMove5", 1, "", true},
                                           DayCase{6, "prop_ice", 1, "GameExtraBonus(1,6,1)", true},
                                           DayCase{7, "coins", 50, "GameExtraBonus(1,7,50)", false}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.day); });

// Once taken, today counts as marked too, so the limit here is d <= 4 where the untaken case has d
// < 4.
TEST_F(DayLoadLayerTest, DayFourTakenShowsFourMarksAndNoButton) {
  DayLoadLayer* layer = open(4, true);
  ASSERT_NE(layer, nullptr);
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(layer->isDayMarked(d), d <= 4) << "day " << d;
  EXPECT_FALSE(layer->getReceiveButton()->isTouchable());
}

TEST_F(DayLoadLayerTest, DaySevenTakenMarksEveryDayWithTheWideMarkLast) {
  DayLoadLayer* layer = open(7, true);
  ASSERT_NE(layer, nullptr);
  for (int d = 1; d <= 7; ++d) EXPECT_TRUE(layer->isDayMarked(d)) << "day " << d;
  // dynamic_cast gives null both for a missing mark and for a child that isn't a sprite, so the
  // assertion below covers both.
  auto* wide = dynamic_cast<fz::Sprite*>(layer->getDayCell(7)->getChildByTag(DayLoadLayer::kMarkTag));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->getResourceName(), "dayLoadReceive2.png");
  EXPECT_FALSE(layer->getReceiveButton()->isVisible());
  EXPECT_FALSE(layer->getReceiveButton()->isTouchable());
}

TEST_F(DayLoadLayerTest, ReceivePressedTwiceGrantsOnce) {
  DayLoadLayer* layer = open(4, false);
  ASSERT_NE(layer, nullptr);
  fz::Button* button = layer->getReceiveButton();
  // The centre of the button in world coordinates, worked out once so that both taps hit the same
  // spot even after the button has been hidden.
  fz::Vec2 at = button->convertToWorldSpace(fz::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
  tap(at);
  tap(at);                           // the button is gone: the tap lands on the window
  layer->onClickReceive(button);     // and a handler run twice grants nothing more
  // The fallback of 3 plus a single grant, after two taps and one direct call of the handler.
  EXPECT_EQ(SdStore::getIntegerDataFromSD("prop_donut", 3), 4);
  EXPECT_EQ(takeHostCalls().size(), 1u);
}

TEST_F(DayLoadLayerTest, DayOutsideTheCycleGrantsAndReportsNothing) {
  DayLoadLayer* layer = open(9, false);  // only a damaged store holds such a day
  ASSERT_NE(layer, nullptr);
  // Day 9 lies past the whole cycle, so days 1 to 7 all count as earlier days and carry marks
  // although the taken flag is false.
  for (int d = 1; d <= 7; ++d) EXPECT_TRUE(layer->isDayMarked(d));
  int coins = PlayerInfo::getInstance()->getCoinNum();
  // Calls the handler directly, so the check doesn't depend on whether the button accepts a touch
  // on such a day. The flag must stay false, yet the button still has to disappear.
  layer->onClickReceive(layer->getReceiveButton());
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), coins);
  EXPECT_FALSE(store()->getBool("AlreadyReceiveReward", false));
  EXPECT_TRUE(takeHostCalls().empty());
  EXPECT_FALSE(layer->getReceiveButton()->isVisible());
}

TEST_F(DayLoadLayerTest, CloseSquashesFallsAndRemovesOnce) {
  DayLoadLayer* layer = open(2, false);
  ASSERT_NE(layer, nullptr);
  // Kept because the later checks go through the parent once the layer has been removed; the layer
  // pointer must not be used after that.
  fz::Node* parent = layer->getParent();
  ASSERT_EQ(DayLoadLayer::myDayLoad, layer);
  takeEffects();
  layer->onClickClose(nullptr);
  layer->onClickClose(nullptr);  // a second press while it closes changes nothing
  // Brackets the length of the closing animation: at 0.4 s the layer is still attached, at 1.0 s
  // it must be gone and myDayLoad cleared.
  run(0.4f);
  EXPECT_EQ(layer->getParent(), parent);  // still squashing
  run(0.6f);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(DayLoadLayer::myDayLoad, nullptr);
  std::vector<std::string> effects = takeEffects();
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "replace_scene.mp3"), 1);
  // Closing without receiving leaves today's reward waiting.
  EXPECT_FALSE(store()->getBool("AlreadyReceiveReward", false));
}

// ---------------------------------------------------------------- with the level map behind it

class DayLoadOnMapTest : public DayLoadLayerTest {
 protected:
  // Values the map reads on opening have to be in the store before this call. The result comes
  // from getRunning(), since createScene() hands back a plain fz::Scene pointer, and it can be
  // null, so callers assert it.
  LevelsScene* openMap() {
    fz::Scene* scene = LevelsScene::createScene(0);
    runScene(scene);
    run(0.5f);
    return LevelsScene::getRunning();
  }
};

TEST_F(DayLoadOnMapTest, MapOpensTheRewardByItselfAndShowsNewCoinsAndBadges) {
  setPlain("ReceiveRewardDay", 2);
  setFlag("AlreadyReceiveReward", false);
  LevelsScene* map = openMap();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(DayLoadLayer::myDayLoad, nullptr) << "the map did not open the daily reward";
  ASSERT_NE(map->getCoinLabel(), nullptr);
  // The profile starts with 100 coins, and day 2 adds 10, hence "110" after the tap.
  EXPECT_EQ(map->getCoinLabel()->getString(), "100");
  ASSERT_NE(map->getDailyButton(), nullptr);
  EXPECT_NE(map->getDailyButton()->getChildByTag(LevelsScene::kBadgeTag), nullptr);

  tapNode(DayLoadLayer::myDayLoad->getReceiveButton());

  EXPECT_EQ(map->getCoinLabel()->getString(), "110");
  EXPECT_EQ(map->getDailyButton()->getChildByTag(LevelsScene::kBadgeTag), nullptr);
}

TEST_F(DayLoadOnMapTest, MapWithTodaysRewardTakenOpensNothing) {
  setFlag("AlreadyReceiveReward", true);
  ASSERT_NE(openMap(), nullptr);
  EXPECT_EQ(DayLoadLayer::myDayLoad, nullptr);
}

TEST_F(DayLoadOnMapTest, BoosterDayLightsTheGiftBadge) {
  setPlain("ReceiveRewardDay", 6);
  setFlag("AlreadyReceiveReward", false);
  // Cleared before the map opens, so the gift button starts without a badge and the one found at
  // the end must come from receiving the reward.
  setFlag("dayLoadIconCanJump", false);
  LevelsScene* map = openMap();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->getGiftButton(), nullptr);
  EXPECT_EQ(map->getGiftButton()->getChildByTag(LevelsScene::kBadgeTag), nullptr);
  ASSERT_NE(DayLoadLayer::myDayLoad, nullptr);
  DayLoadLayer::myDayLoad->onClickReceive(DayLoadLayer::myDayLoad->getReceiveButton());
  EXPECT_NE(map->getGiftButton()->getChildByTag(LevelsScene::kBadgeTag), nullptr);
}

}  // namespace
