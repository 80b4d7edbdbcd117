// The Spring event: what opening and closing the event screen store, the badge of plays left,
// the exchange boxes (which open, what each grants and reports, the opening and its guard), the
// plays panel (share, buying with too few and with enough coins), the start of an event play,
// the chain of event boards, the banked jam, and the map reopening the screen after an event level.
#include <algorithm>
#include <string>
#include <vector>

#include "EventsTestEnv.h"
#include "engine/core/Director.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "events/Spring.h"
#include "events/SpringEvent.h"
#include "events/SpringExchange.h"
#include "events/SpringShare.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"
#include "screens/FrontLinks.h"
#include "screens/LevelsScene.h"

namespace {

fz::KeyValueStore* store() { return fz::KeyValueStore::getInstance(); }

// Fixture for these tests. Its level scene factory notes the current level and the event flag at
// the moment a play asks for its scene, so a test can tell what was set before the scene was made
// and not merely by the end of the tap.
class SpringTest : public EventsTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because it prepares the store and the host the rest relies on.
    // The factory installed next captures this fixture, so it may be called only while the test
    // object lives.
    EventsTest::SetUp();
    // A stand-in for the level scene: it records what the event play had set when it was made.
    FrontLinks::setLevelSceneFactory([this]() -> fz::Scene* {
      ++mLevelScenes;
      mLevelAtStart = PlayerInfo::getInstance()->getCurLevel();
      mEventModeAtStart = store()->getBool("isNewYearLayer", false);
      mLevelScene = fz::Scene::create();
      return mLevelScene;
    });
  }

  // Puts the event screen on a new empty scene with the given plays, jam and coins. The stored
  // values are written before Spring::create(), as the screen reads them while it opens.
  // "GuoJiangNumberlocal" is the balance the exchange boxes spend from.
  Spring* open(int plays, int jam, int coins = 100) {
    setPlain("oneDayPlayNumber", plays);
    setPlain("GuoJiangNumberlocal", jam);
    PlayerInfo* p = PlayerInfo::getInstance();
    // Coins are set by difference, since the profile is changed here only by adding: going from
    // 100 to 59 adds -41.
    p->addCoin(coins - p->getCoinNum());
    fz::Scene* scene = runEmptyScene();
    Spring* spring = Spring::create();
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. Callers must check the result for null themselves.
    EXPECT_NE(spring, nullptr);
    if (spring) scene->addChild(spring, 50, "SpringLayer");
    run(0.5f);
    // Drops what the opening itself reported, so that later exact comparisons see only what the
    // test's own action caused.
    takeHostCalls();
    takeEvents();
    return spring;
  }
  // Reads through Spring::mRanking, so it follows the latest open screen and answers null once
  // that screen is gone.
  SpringExchange* exchange() { return Spring::mRanking ? Spring::mRanking->getExchange() : nullptr; }
  std::string badge() {
    fz::Sprite* b = Spring::mRanking ? Spring::mRanking->getBadge() : nullptr;
    return b ? b->getResourceName() : "";
  }

  int mLevelScenes = 0;
  int mLevelAtStart = 0;
  bool mEventModeAtStart = false;
  fz::Scene* mLevelScene = nullptr;
};

TEST_F(SpringTest, OpeningEntersEventModeRestartsTheChainAndUsesTodaysShare) {
  // Both values differ from what opening must leave behind: the chain goes from 4 back to 1 and
  // the share from 1 to 0. The defaults in the checks below are the opposite of the expected
  // values, so a missing key fails too.
  setPlain("SpringMapNumber", 4);
  setPlain("SpringShareNumber", 1);
  Spring* spring = open(2, 0);
  ASSERT_NE(spring, nullptr);
  EXPECT_EQ(Spring::mRanking, spring);
  EXPECT_TRUE(store()->getBool("isNewYearLayer", false));
  EXPECT_EQ(store()->getInt("SpringMapNumber", 0), 1);
  EXPECT_EQ(store()->getInt("SpringShareNumber", 1), 0);
  ASSERT_NE(spring->getJamLabel(), nullptr);
  EXPECT_EQ(spring->getJamLabel()->getString(), "0");
}

TEST_F(SpringTest, BadgeShowsThePlaysLeft) {
  // Only 1 and 2 have a picture of their own. A count of 3 is outside that range and shows the
  // same picture as 0.
  const std::pair<int, const char*> cases[] = {
      {2, "Spring_Number2.png"}, {1, "Spring_Number1.png"}, {0, "Spring_Number0.png"}, {3, "Spring_Number0.png"}};
  for (const auto& [plays, picture] : cases) {
    ASSERT_NE(open(plays, 0), nullptr);
    EXPECT_EQ(badge(), picture) << plays << " plays";
  }
}

TEST_F(SpringTest, CloseLeavesEventModeAndRemovesTheScreen) {
  Spring* spring = open(2, 0);
  ASSERT_NE(spring, nullptr);
  // Taken before the close, because a detached screen can no longer lead to its parent.
  fz::Node* parent = spring->getParent();
  spring->onClickClose(nullptr);
  EXPECT_FALSE(store()->getBool("isNewYearLayer", true));
  EXPECT_EQ(parent->getChildByName("SpringLayer"), nullptr);
  // The screen leaves its parent at once, but mRanking is checked only after some frames have run.
  run(0.1f);
  EXPECT_EQ(Spring::mRanking, nullptr);
  EXPECT_FALSE(SpringEvent::isEventMode());
}

// ---------------------------------------------------------------- exchange

TEST_F(SpringTest, With250JamTheFirstTwoBoxesOpen) {
  ASSERT_NE(open(2, 250), nullptr);
  SpringExchange* ex = exchange();
  ASSERT_NE(ex, nullptr);
  // The first two boxes cost 100 and 200, so 250 jam covers each of them on its own, though not
  // both together. The other three cost more than 250.
  for (int tag = 101; tag <= 105; ++tag) EXPECT_EQ(ex->isBoxOpen(tag), tag <= 102) << "box " << tag;
  EXPECT_EQ(ex->getBoxButton(105)->getNormalImageName(), "Spring_DH_Box5.png");
  // The picture's number does not follow the tag: closed box 103 shows the Box4 picture.
  EXPECT_EQ(ex->getBoxButton(103)->getNormalImageName(), "Spring_DH_Box4.png");
  // Open boxes breathe; closed ones stand still.
  EXPECT_NE(ex->getBoxButton(101)->getActionByTag(SpringExchange::kBreathTag), nullptr);
  EXPECT_EQ(ex->getBoxButton(103)->getNumberOfRunningActions(), 0u);
}

TEST_F(SpringTest, ExchangingTheSecondBoxLeaves50AndStartsUnlimitedLives) {
  Spring* spring = open(2, 250);
  ASSERT_NE(spring, nullptr);
  SpringExchange* ex = exchange();
  ASSERT_NE(ex, nullptr);
  ASSERT_FALSE(TimeSystem::getIsInUnlimitedTime());

  // A real tap, unlike a direct receiveReward() call, also proves that the button is on screen and
  // accepts touches.
  tapNode(ex->getBoxButton(102));

  // 250 - 200 = 50. The price is taken and the reward granted at the start of the opening, not
  // when the animation ends.
  EXPECT_EQ(SpringEvent::getBankedJam(), 50);
  EXPECT_TRUE(TimeSystem::getIsInUnlimitedTime());
  EXPECT_EQ(SdStore::getIntegerDataFromSD("is_in_unlimited", 0), 1);
  EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"GameExtraBonus(3,2,10)"});
  EXPECT_EQ(spring->getJamLabel()->getString(), "50");
  // Every box is locked during the opening, whether or not the remaining jam would cover it.
  for (int tag = 101; tag <= 105; ++tag) EXPECT_FALSE(ex->getBoxButton(tag)->isTouchEnabled()) << "box " << tag;
  EXPECT_FALSE(ex->getBoxButton(102)->isVisible());  // its copy plays the opening
  EXPECT_TRUE(ex->isOpening());

  run(4.5f);  // move, six frames, 2 s of rewards, move back
  EXPECT_FALSE(ex->isOpening());
  EXPECT_TRUE(ex->getBoxButton(102)->isVisible());
  // The 50 left is below the cheapest price of 100, so no box opens again once the animation is
  // over.
  for (int tag = 101; tag <= 105; ++tag) EXPECT_FALSE(ex->isBoxOpen(tag)) << "box " << tag;
}

// What one box must give. The coins, bottles and donuts are gains over the values before the
// exchange, not totals, and the reports are the full list of host calls in order.
struct BoxCase {
  int tag;
  int coins, bottles, donuts;
  bool unlimited;
  std::vector<std::string> reports;
};

TEST_F(SpringTest, EachBoxGrantsAndReportsItsReward) {
  const BoxCase cases[] = {
      {101, 10, 0, 0, false, {"GameExtraBonus(3,7,10)"}},
      {102, 0, 0, 0, true, {"GameExtraBonus(3,2,10)"}},
      {103, 0, 0, 1, false, {"GameExtraBonus(3,5,10)"}},
      {104, 10, 1, 0, false, {"GameExtraBonus(3,7,10)", "GameExtraBonus(3,4,10)"}},
      {105, 0, 1, 1, false, {"GameExtraBonus(3,4,10)", "GameExtraBonus(3,5,10)"}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.tag));
    // All cases share one fixture. Without clearing the stored flag and restarting TimeSystem, the
    // unlimited time from box 102 would still run when box 103 expects none.
    SdStore::saveIntegerDataToSD("is_in_unlimited", 0);
    TimeSystem::stop();
    TimeSystem::start();
    const SpringExchange::Box* box = SpringExchange::getBox(c.tag);
    ASSERT_NE(box, nullptr);
    // The price comes from the box table, so the test keeps to the exact limit if a price changes.
    // It also means the bank must end at 0.
    ASSERT_NE(open(2, box->price), nullptr);  // exactly the price: open
    ASSERT_TRUE(exchange()->isBoxOpen(c.tag));
    // Read anew for each case because props add up over the loop: box 103 gives a donut and box
    // 105 another. A key not yet written reads as 3 both before and after, so a first donut is
    // expected to give 4.
    int coins = PlayerInfo::getInstance()->getCoinNum();
    int bottles = SdStore::getIntegerDataFromSD("prop_bottle", 3);
    int donuts = SdStore::getIntegerDataFromSD("prop_donut", 3);

    ASSERT_TRUE(exchange()->receiveReward(c.tag));

    EXPECT_EQ(SpringEvent::getBankedJam(), 0);
    EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), coins + c.coins);
    EXPECT_EQ(SdStore::getIntegerDataFromSD("prop_bottle", 3), bottles + c.bottles);
    EXPECT_EQ(SdStore::getIntegerDataFromSD("prop_donut", 3), donuts + c.donuts);
    EXPECT_EQ(PlayerInfo::getInstance()->getPropNumById(0), bottles + c.bottles);  // the profile's cache follows
    EXPECT_EQ(TimeSystem::getIsInUnlimitedTime(), c.unlimited);
    EXPECT_EQ(takeHostCalls(), c.reports);
    std::map<std::string, int> events = takeEvents();
    // The refresh events are sent only for what changed: box 103 must refresh the props but not
    // the coins, box 104 both, and box 102 neither.
    EXPECT_EQ(events.count("refreshLevelCoin") > 0, c.coins > 0);
    EXPECT_EQ(events.count("refreshProp") > 0, c.bottles + c.donuts > 0);
  }
}

TEST_F(SpringTest, UncoveredBoxAndASecondExchangeDuringTheOpeningAreRefused) {
  ASSERT_NE(open(2, 350), nullptr);
  SpringExchange* ex = exchange();
  ASSERT_NE(ex, nullptr);
  EXPECT_FALSE(ex->receiveReward(104));  // 400 > 350
  EXPECT_EQ(SpringEvent::getBankedJam(), 350);
  EXPECT_FALSE(ex->receiveReward(99));   // no such box
  ASSERT_TRUE(ex->receiveReward(101));
  // The 250 left would pay for box 102 at 200, so this refusal can only come from the opening in
  // progress. The same call succeeds after the animation, leaving 50.
  EXPECT_FALSE(ex->receiveReward(102));  // still opening the first
  EXPECT_EQ(SpringEvent::getBankedJam(), 250);
  run(4.5f);
  EXPECT_TRUE(ex->isBoxOpen(102));
  EXPECT_TRUE(ex->receiveReward(102));
  EXPECT_EQ(SpringEvent::getBankedJam(), 50);
}

TEST_F(SpringTest, ClosingTheScreenDuringAnOpeningIsSafe) {
  Spring* spring = open(2, 100);
  ASSERT_NE(spring, nullptr);
  ASSERT_TRUE(exchange()->receiveReward(101));
  spring->onClickClose(nullptr);
  // Runs longer than a whole opening, so any step of the animation still pending after the close
  // would come due here. The 100 jam stays spent.
  run(5.0f);
  EXPECT_EQ(Spring::mRanking, nullptr);
  EXPECT_EQ(SpringEvent::getBankedJam(), 0);
}

// ---------------------------------------------------------------- plays

TEST_F(SpringTest, PlayStartsTheEventLevelWithOnePlayLess) {
  Spring* spring = open(2, 0);
  ASSERT_NE(spring, nullptr);
  // Kept for the check below, since the play removes the screen and its pointer must not be used
  // after the tap.
  fz::Node* parent = spring->getParent();
  tapNode(spring->getPlayButton());
  EXPECT_EQ(mLevelScenes, 1);
  EXPECT_EQ(mLevelAtStart, SpringEvent::kEventLevel);
  EXPECT_TRUE(mEventModeAtStart);
  EXPECT_EQ(store()->getInt("oneDayPlayNumber", 0), 1);
  // Opening the screen set the chain to 1 and the play moves it to 2: the first board is level 101
  // itself, and the stored number names the one after it.
  EXPECT_EQ(store()->getInt("SpringMapNumber", 0), 2);
  EXPECT_EQ(PlayerInfo::getInstance()->getCurLevel(), 101);
  EXPECT_EQ(parent->getChildByName("SpringLayer"), nullptr);
  std::vector<std::string> calls = takeHostCalls();
  // Searched for and not compared as a whole list, because starting a play may make other host
  // calls too.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "showGameBanner(true)"), calls.end());
  run(1.2f);  // the 1 s fade
  EXPECT_EQ(fz::Director::getInstance()->getRunningScene(), mLevelScene);
}

TEST_F(SpringTest, PlayWithoutALevelToOpenKeepsThePlayAndTheScreen) {
  // With no factory there is no scene to go to. The play must then be given up before anything is
  // charged, so the count stays at 2 and the screen stays attached.
  FrontLinks::setLevelSceneFactory(nullptr);
  Spring* spring = open(2, 0);
  ASSERT_NE(spring, nullptr);
  spring->onClickPlay(nullptr);
  EXPECT_EQ(store()->getInt("oneDayPlayNumber", 0), 2);
  EXPECT_EQ(Spring::mRanking, spring);
  EXPECT_NE(spring->getParent(), nullptr);
}

TEST_F(SpringTest, NoPlaysLeftOpensThePlaysPanelWithoutTheUsedShare) {
  Spring* spring = open(0, 0);
  ASSERT_NE(spring, nullptr);
  tapNode(spring->getPlayButton());
  EXPECT_EQ(mLevelScenes, 0);
  ASSERT_NE(SpringShare::mSpringShare, nullptr);
  SpringShare* share = SpringShare::mSpringShare;
  EXPECT_EQ(share->getParent(), spring);
  EXPECT_FALSE(share->getShareButton()->isTouchable());  // the screen used today's share
  fz::Size ps = share->getPanel()->getContentSize();
  // With the share used up, the buy button takes the middle of the panel, 200 below its centre, in
  // the panel's own coordinates.
  EXPECT_EQ(share->getBuyButton()->getPosition(), fz::Vec2(ps.width * 0.5f, ps.height * 0.5f - 200));
  // A second press does not stack another panel.
  spring->onClickDH(nullptr);
  int panels = 0;
  for (fz::Node* n : spring->getChildren()) panels += dynamic_cast<SpringShare*>(n) != nullptr;
  EXPECT_EQ(panels, 1);
  share->onClickClose(nullptr);
  EXPECT_EQ(SpringShare::mSpringShare, nullptr);
}

// 59 is one coin short of the price of 60. The default of -1 in the check tells a stored 0 from a
// missing key.
TEST_F(SpringTest, BuyingWith59CoinsOpensTheCoinShopInstead) {
  ASSERT_NE(open(0, 0, 59), nullptr);
  Spring::mRanking->onClickDH(nullptr);
  SpringShare* share = SpringShare::mSpringShare;
  ASSERT_NE(share, nullptr);
  tapNode(share->getBuyButton());
  EXPECT_NE(share->getChildByName("CoinDialog"), nullptr);
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 59);
  EXPECT_EQ(store()->getInt("oneDayPlayNumber", -1), 0);
  EXPECT_EQ(mLevelScenes, 0);
}

TEST_F(SpringTest, BuyingWith60CoinsStartsThePlayAtOnce) {
  ASSERT_NE(open(0, 0, 60), nullptr);
  Spring::mRanking->onClickDH(nullptr);
  SpringShare* share = SpringShare::mSpringShare;
  ASSERT_NE(share, nullptr);
  tapNode(share->getBuyButton());
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 0);
  EXPECT_EQ(mLevelScenes, 1);
  EXPECT_EQ(mLevelAtStart, 101);
  // The count goes 0, 1, 0 within one tap, so the purchase never leaves a spare play behind.
  EXPECT_EQ(store()->getInt("oneDayPlayNumber", -1), 0);  // bought one, spent it
  EXPECT_EQ(takeEvents().count("refreshLevelCoin"), 1u);
  EXPECT_EQ(Spring::mRanking, nullptr);
  EXPECT_EQ(SpringShare::mSpringShare, nullptr);
  run(1.2f);
  EXPECT_EQ(fz::Director::getInstance()->getRunningScene(), mLevelScene);
}

TEST_F(SpringTest, ShareAsksTheHostWhileTodaysShareIsUnused) {
  setPlain("SpringShareNumber", 1);
  // The panel is put straight on an empty scene because opening the event screen would set the
  // share number to 0 and disable the button.
  fz::Scene* scene = runEmptyScene();
  SpringShare* share = SpringShare::create();
  ASSERT_NE(share, nullptr);
  scene->addChild(share, 100);
  run(0.1f);
  ASSERT_TRUE(share->getShareButton()->isTouchable());
  takeHostCalls();
  tapNode(share->getShareButton());
  EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"gameShare()"});
  EXPECT_EQ(share->getParent(), scene);
}

// ---------------------------------------------------------------- rules

TEST_F(SpringTest, BoardChainFollowsFiveMapsAndWrapsFromFiveToOne) {
  setPlain("SpringMapNumber", 2);  // as a play leaves it
  std::vector<int> maps;
  for (int i = 0; i < 6; ++i) maps.push_back(SpringEvent::takeNextSpringMap());
  EXPECT_EQ(maps, (std::vector<int>{102, 103, 104, 108, 101, 102}));
  EXPECT_EQ(store()->getInt("SpringMapNumber", 0), 3);

  setPlain("SpringMapNumber", 5);
  EXPECT_EQ(SpringEvent::takeNextSpringMap(), 108);
  EXPECT_EQ(store()->getInt("SpringMapNumber", 0), 1);

  // A number outside 1 to 5 counts as 1, so the answer is 101 and 2 is stored.
  for (int damaged : {0, -3, 6, 99}) {
    setPlain("SpringMapNumber", damaged);
    EXPECT_EQ(SpringEvent::takeNextSpringMap(), 101) << damaged;
    EXPECT_EQ(store()->getInt("SpringMapNumber", 0), 2) << damaged;
  }
}

// Banked jam from a damaged or edited store at the limit stays there: the sum used to overflow.
TEST_F(SpringTest, BankedJamAtTheLimitStaysAtTheLimit) {
  // Event mode must be on, or bankJam() would change nothing and the checks would not reach the
  // addition.
  setFlag("isNewYearLayer", true);
  setPlain("GuoJiangNumber", INT_MAX);
  // Only 5 below the limit, so adding 30 must stop at INT_MAX. The other total starts at the limit
  // already.
  setPlain("GuoJiangNumberlocal", INT_MAX - 5);
  SpringEvent::bankJam(30);
  EXPECT_EQ(store()->getInt("GuoJiangNumber", 0), INT_MAX);
  EXPECT_EQ(store()->getInt("GuoJiangNumberlocal", 0), INT_MAX);
  setFlag("isNewYearLayer", false);
}

TEST_F(SpringTest, JamOfAnEventLevelIsBankedOnlyInEventMode) {
  setFlag("isNewYearLayer", true);
  SpringEvent::bankJam(30);
  SpringEvent::bankJam(12);
  SpringEvent::bankJam(0);
  EXPECT_EQ(store()->getInt("GuoJiangNumber", 0), 42);
  EXPECT_EQ(store()->getInt("GuoJiangNumberlocal", 0), 42);
  // The best is the largest single amount, 30, while both totals add up to 30 + 12 = 42. Outside
  // event mode the 50 changes neither, although it would beat the best.
  EXPECT_EQ(store()->getInt("GuoJiangNumberBest", 0), 30);
  setFlag("isNewYearLayer", false);
  SpringEvent::bankJam(50);
  EXPECT_EQ(store()->getInt("GuoJiangNumberlocal", 0), 42);
  EXPECT_EQ(store()->getInt("GuoJiangNumberBest", 0), 30);
}

// ---------------------------------------------------------------- with the level map

TEST_F(SpringTest, MapReopensTheEventScreenAfterAnEventLevelInsteadOfThePlayDialog) {
  int playDialogs = 0;
  // Counts requests for the play dialog and supplies none. The lambda refers to a local variable,
  // so it must not be called after this test returns.
  FrontLinks::setWindowFactory(FrontLinks::Window::PlayDialog, [&]() -> fz::Node* {
    ++playDialogs;
    return nullptr;
  });
  // Marks today's reward as taken, so that the daily reward window does not open over the map as
  // well.
  setFlag("AlreadyReceiveReward", true);
  setFlag("isNewYearLayer", true);  // an event level just ended
  runScene(LevelsScene::createScene(2));
  run(0.5f);
  ASSERT_NE(Spring::mRanking, nullptr);
  EXPECT_EQ(Spring::mRanking->getParent(), LevelsScene::getRunning());
  EXPECT_EQ(playDialogs, 0);
  // The flag is on because the reopened screen is in event mode again, and closing that screen is
  // what ends the mode.
  EXPECT_TRUE(store()->getBool("isNewYearLayer", false));  // the screen is open again
  Spring::mRanking->onClickClose(nullptr);
  EXPECT_FALSE(store()->getBool("isNewYearLayer", true));
}

TEST_F(SpringTest, MapsSpringButtonOpensTheScreen) {
  setFlag("AlreadyReceiveReward", true);
  runScene(LevelsScene::createScene(0));
  run(0.5f);
  LevelsScene* map = LevelsScene::getRunning();
  ASSERT_NE(map, nullptr);
  // Without the event flag the map must come up with no event screen, so the one found after the
  // tap was opened by the button.
  ASSERT_EQ(Spring::mRanking, nullptr);
  takeHostCalls();
  tapNode(map->getSpringButton());
  ASSERT_NE(Spring::mRanking, nullptr);
  std::vector<std::string> calls = takeHostCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "showFullAd(custom)"), calls.end());
}

}  // namespace
