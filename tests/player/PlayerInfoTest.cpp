// The profile: a fresh install's values, limits of lives, stars and the highest level, and using
// boosters from stock or with coins, with the host reports and custom events each one makes.
#include <gtest/gtest.h>

#include "PlayerTestEnv.h"
#include "engine/core/Director.h"
#include "engine/io/KeyValueStore.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"
#include "tests/support/LogCapture.h"

namespace {

// Changes the profile through PlayerInfo and checks each result in the cached getters, in SdStore,
// or in both, since PlayerInfo keeps values in memory that can differ from the store. A direct
// store write therefore needs init() or restart() before the getters show it, which is why
// setLives calls init() after saving. The fixture records host calls, host messages and custom
// events, and the take functions hand them over and empty the record. A test must empty it before
// the action it measures, or earlier output is counted too.
void setLives(int n) {
  SdStore::saveIntegerDataToSD("life_num", n);
  PlayerInfo::getInstance()->init();
}

}  // namespace

TEST_F(PlayerTest, FreshInstallDefaults) {
  PlayerInfo* p = PlayerInfo::getInstance();
  EXPECT_EQ(p->getCoinNum(), 100);
  EXPECT_EQ(p->getLifeNum(), 5);
  EXPECT_EQ(p->getMaxLevel(), 1);
  EXPECT_EQ(p->getMusicEnabled(), 1);
  EXPECT_EQ(p->getEffectEnabled(), 1);
  for (int id = 0; id < 3; ++id) EXPECT_EQ(p->getPropNumById(id), 3);
  // Stars are indexed from 0, so 0 to 119 stands for levels 1 to 120.
  for (int i = 0; i < 120; ++i) EXPECT_EQ(p->getStarNumByLevel(i), 0);
  EXPECT_EQ(p->getPropPrice(0), 80);
  EXPECT_EQ(p->getPropPrice(1), 70);
  EXPECT_EQ(p->getPropPrice(2), 90);
  EXPECT_EQ(p->getPropKey(0), "prop_bottle");
  EXPECT_EQ(p->getPropKey(1), "prop_donut");
  EXPECT_EQ(p->getPropKey(2), "prop_ice");
  // An id past the three boosters reads as 0 rather than as the fresh stock of 3.
  EXPECT_EQ(p->getPropNumById(3), 0);
  EXPECT_EQ(p->getCurLevelData(), nullptr);
}

TEST_F(PlayerTest, ProfileChangesAreOnDiskAtOnce) {
  PlayerInfo* p = PlayerInfo::getInstance();
  p->addCoin(25);
  p->costCoin(200);  // no lower limit: spending code checks the balance first
  p->addLife(-2);
  // The current level must be set before the next two saves, because both work from it: level 7
  // makes 8 the highest level and puts the stars at index 6.
  p->setCurLevel(7);
  p->saveMaxLevel();
  p->saveCurLevelStarNum(2);
  p->saveMusicEnabled(false);
  p->saveEffectEnabled(false);
  // The balance is 100 + 25 - 200 = -75 at this point. p is used again after the reload, so the
  // profile has to be reread into the same object.
  restart();
  EXPECT_EQ(p->getCoinNum(), 0) << "a negative balance is no stored value the game accepts";
  EXPECT_EQ(p->getLifeNum(), 3);
  EXPECT_EQ(p->getMaxLevel(), 8);
  EXPECT_EQ(p->getStarNumByLevel(6), 2);
  EXPECT_EQ(p->getMusicEnabled(), 0);
  EXPECT_EQ(p->getEffectEnabled(), 0);
}

TEST_F(PlayerTest, AddLifeStaysWithinZeroAndFive) {
  struct Case {
    int lives, add, expected;
  };
  // The last row would overflow an int if the sum were formed before limiting it. The rows {5, 1,
  // 5} and {0, 0, 0} leave the number as it was, yet refreshLife is still expected once.
  const Case cases[] = {{3, 5, 5}, {3, -10, 0}, {2, 1, 3}, {5, 1, 5}, {0, 0, 0}, {4, 2147483647, 5}};
  for (const Case& c : cases) {
    setLives(c.lives);
    takeEvents();
    PlayerInfo::getInstance()->addLife(c.add);
    EXPECT_EQ(PlayerInfo::getInstance()->getLifeNum(), c.expected) << c.lives << "+" << c.add;
    // The default of -1 lies outside 0 to 5, so a missing key cannot pass for a stored result.
    EXPECT_EQ(SdStore::getIntegerDataFromSD("life_num", -1), c.expected);
    EXPECT_EQ(takeEvents()["refreshLife"], 1);
  }
}

TEST_F(PlayerTest, CostLife) {
  PlayerInfo* p = PlayerInfo::getInstance();
  setLives(3);
  p->costLife();
  EXPECT_EQ(p->getLifeNum(), 2);
  EXPECT_TRUE(takeMessages().empty());

  setLives(1);
  p->costLife();
  EXPECT_EQ(p->getLifeNum(), 0);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("life_num", -1), 0);
  // Message 267 goes out when the last life is spent, and again below when a life is asked for
  // with none left.
  EXPECT_EQ(takeMessages(), std::vector<int>{267});
  p->costLife();
  EXPECT_EQ(p->getLifeNum(), 0);  // never below 0
  EXPECT_EQ(takeMessages(), std::vector<int>{267});
  EXPECT_TRUE(takeEvents().empty());  // costLife sends no event

  // Unlimited lives: nothing is charged and nothing reported.
  setLives(1);
  // The mode starts after setLives, with one life left, so a charge would show both as 0 lives and
  // as message 267.
  TimeSystem::startUnlimitedLivesMode();
  p->costLife();
  EXPECT_EQ(p->getLifeNum(), 1);
  EXPECT_TRUE(takeMessages().empty());
}

TEST_F(PlayerTest, StarsKeepTheBestAndOnlyForMapLevels) {
  PlayerInfo* p = PlayerInfo::getInstance();
  p->setCurLevel(12);
  p->saveCurLevelStarNum(3);
  p->saveCurLevelStarNum(2);
  EXPECT_EQ(p->getStarNumByLevel(11), 3);
  // The key carries the index, not the level number: level 12 is stored under level_star_num_11.
  EXPECT_EQ(SdStore::getIntegerDataFromSD("level_star_num_11", 0), 3);
  // These lie just outside and well outside 1 to 120. Level 0 would give index -1, and level 121
  // would give the index 120 looked for below.
  for (int level : {0, 121, 176, -3}) {
    p->setCurLevel(level);
    p->saveCurLevelStarNum(3);
  }
  // The raw store is asked with the transformed key, because hasKey can tell a key that was never
  // written from one holding 0.
  EXPECT_FALSE(fz::KeyValueStore::getInstance()->hasKey(SdStore::ecryptKey("level_star_num_120")));
  p->setCurLevel(120);
  p->saveCurLevelStarNum(1);
  EXPECT_EQ(p->getStarNumByLevel(119), 1);
  EXPECT_EQ(p->getStarNumByLevel(175), 0);  // event level
  EXPECT_EQ(p->getStarNumByLevel(-1), 0);
}

TEST_F(PlayerTest, MaxLevelStopsAt175) {
  PlayerInfo* p = PlayerInfo::getInstance();
  p->setCurLevel(175);
  p->saveMaxLevel();
  // Level 175 would open 176, so the value is held at 175.
  EXPECT_EQ(p->getMaxLevel(), 175);
  p->setCurLevel(30);
  p->saveMaxLevel();
  // saveMaxLevel stores the level after the current one even when a higher one was stored: 30
  // gives 31 although 175 was there.
  EXPECT_EQ(p->getMaxLevel(), 31);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("max_level", 1), 31);
}

TEST_F(PlayerTest, BoosterFromStock) {
  const int prices[] = {80, 70, 90};
  const char* keys[] = {"prop_bottle", "prop_donut", "prop_ice"};
  for (int id = 0; id < 3; ++id) {
    // No init() follows, so the cache still holds another count. costProp has to start from the
    // stored 2 to arrive at 1.
    SdStore::saveIntegerDataToSD(keys[id], 2);
    PlayerInfo* p = PlayerInfo::getInstance();
    p->costProp(id);
    EXPECT_EQ(SdStore::getIntegerDataFromSD(keys[id], 3), 1);
    EXPECT_EQ(p->getPropNumById(id), 1);
    EXPECT_EQ(p->getCoinNum(), 100);
    auto consume = mHost.takeCalls("GameAllUserConsume");
    ASSERT_EQ(consume.size(), 1u);
    // The host numbers boosters from 4 and gets the price even when stock is used: id 1 reports
    // {5, 70}.
    EXPECT_EQ(consume[0].args, (std::vector<HostValue>{id + 4, prices[id]}));
    EXPECT_TRUE(mHost.takeCalls("GameUserGold").empty());
    EXPECT_TRUE(takeMessages().empty());
    // Comparing the whole map also proves that no coin event was sent.
    EXPECT_EQ(takeEvents(), (std::map<std::string, int>{{"refreshProp", 1}}));

    // The last one: message 264 + id.
    p->costProp(id);
    EXPECT_EQ(SdStore::getIntegerDataFromSD(keys[id], 3), 0);
    EXPECT_EQ(takeMessages(), std::vector<int>{264 + id});
    EXPECT_EQ(takeEvents()["refreshProp"], 1);
    // Drops whatever the second use reported, so that the next booster's check finds exactly one
    // consume call.
    mHost.takeCalls();
  }
}

TEST_F(PlayerTest, BoosterPaidWithCoinsWhenNoneIsLeft) {
  const int prices[] = {80, 70, 90};
  const char* keys[] = {"prop_bottle", "prop_donut", "prop_ice"};
  for (int id = 0; id < 3; ++id) {
    PlayerInfo* p = PlayerInfo::getInstance();
    // The balance carries over from one booster to the next and costProp does not check it: 100
    // becomes 20, then -50, then -140. Comparing with the balance before each use keeps the check
    // independent of that.
    int coins = p->getCoinNum();
    // A shop or reward wrote the stored count directly: the cache still says 3.
    SdStore::saveIntegerDataToSD(keys[id], 0);
    p->costProp(id);
    EXPECT_EQ(p->getCoinNum(), coins - prices[id]);
    EXPECT_EQ(SdStore::getIntegerDataFromSD("coin_num", 0), coins - prices[id]);
    EXPECT_EQ(SdStore::getIntegerDataFromSD(keys[id], 3), 0);
    EXPECT_EQ(p->getPropNumById(id), 0);
    auto calls = mHost.takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The order is part of the contract: the coin payment is reported before the consumption.
    EXPECT_EQ(calls[0].method, "GameUserGold");
    EXPECT_EQ(calls[0].args, (std::vector<HostValue>{id + 4, prices[id]}));
    EXPECT_EQ(calls[1].method, "GameAllUserConsume");
    EXPECT_EQ(calls[1].args, (std::vector<HostValue>{id + 4, prices[id]}));
    EXPECT_EQ(takeEvents(), (std::map<std::string, int>{{"refreshGameCoin", 1}}));
  }
  // An id outside 0-2 changes nothing.
  PlayerInfo::getInstance()->costProp(3);
  EXPECT_TRUE(mHost.takeCalls().empty());
  EXPECT_TRUE(takeEvents().empty());
}

// A store rewritten by hand: each number the profile reads is held to what the game can produce,
// and one level start (a life spent) on INT_MIN lives no longer gives 2147483647 lives.
TEST_F(PlayerTest, StoredNumbersOutsideTheirRangeReadAsTheNearestBound) {
  struct Case { const char* key; int stored; int (*read)(PlayerInfo*); int expected; };
  // INT_MIN is written as a subtraction because 2147483648 does not fit in an int. The row with
  // 2147483647 coins is already in range, so it is the one that expects no log line.
  const Case cases[] = {
      {"life_num", -2147483647 - 1, [](PlayerInfo* p) { return p->getLifeNum(); }, 0},
      {"life_num", 99, [](PlayerInfo* p) { return p->getLifeNum(); }, 5},
      {"coin_num", -5, [](PlayerInfo* p) { return p->getCoinNum(); }, 0},
      {"coin_num", 2147483647, [](PlayerInfo* p) { return p->getCoinNum(); }, 2147483647},
      {"max_level", 100000, [](PlayerInfo* p) { return p->getMaxLevel(); }, PlayerInfo::kMaxLevel},
      {"max_level", -3, [](PlayerInfo* p) { return p->getMaxLevel(); }, 1},
      {"level_star_num_0", 7, [](PlayerInfo* p) { return p->getStarNumByLevel(0); }, 3},
      {"is_play_music", 9, [](PlayerInfo* p) { return p->getMusicEnabled(); }, 1},
      {"prop_ice", -1, [](PlayerInfo* p) { return p->getPropNumById(2); }, 0},
  };
  PlayerInfo* p = PlayerInfo::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    SdStore::saveIntegerDataToSD(c.key, c.stored);
    // The capture must exist before restart(), since the values are corrected and logged during
    // the reload.
    fztest::LogCapture log;
    restart();
    EXPECT_EQ(c.read(p), c.expected);
    EXPECT_EQ(log.count(), c.stored == c.expected ? 0u : 1u);  // one line for each value set right
    SdStore::saveIntegerDataToSD(c.key, c.expected);  // in range again for the next case
  }
  SdStore::saveIntegerDataToSD("life_num", -2147483647 - 1);
  restart();
  p->costLife();
  restart();
  EXPECT_EQ(p->getLifeNum(), 0);
}

TEST_F(PlayerTest, CoinSumsStopAtTheIntRange) {
  PlayerInfo* p = PlayerInfo::getInstance();
  // The first sum already passes the limit, as 100 coins are there from the start; the second
  // begins at the limit itself.
  p->addCoin(2147483647);
  p->addCoin(2147483647);
  EXPECT_EQ(p->getCoinNum(), 2147483647);
  restart();
  EXPECT_EQ(p->getCoinNum(), 2147483647);
}

TEST_F(PlayerTest, BatterySaverLowersTheAmbientFrameRateAndIsKept) {
  PlayerInfo* p = PlayerInfo::getInstance();
  fz::Director* d = fz::Director::getInstance();
  EXPECT_EQ(p->getBatterySaver(), 0);
  EXPECT_EQ(d->getAmbientFrameRate(), 30);
  p->saveBatterySaver(true);
  EXPECT_EQ(d->getAmbientFrameRate(), 20);
  // Puts the rate back by hand, so that the 20 expected after the reload can only come from the
  // stored switch.
  d->setAmbientFrameRate(30);
  restart();  // a new launch reads the switch and paces frames by it
  EXPECT_EQ(p->getBatterySaver(), 1);
  EXPECT_EQ(d->getAmbientFrameRate(), 20);
  p->saveBatterySaver(false);
  EXPECT_EQ(d->getAmbientFrameRate(), 30);
}
