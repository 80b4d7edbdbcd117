// The host bridge: each call reaches the host under its table name with its arguments, missing
// methods and a missing host are harmless, and the two callbacks grant the packs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "PlayerTestEnv.h"
#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/PlayerJson.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"

namespace {

// The 3 given as fallback equals the count the pay table expects for an untouched prop, so a key
// that was never written reads the same as an unchanged count.
int stored(const char* key) { return SdStore::getIntegerDataFromSD(key, 3); }

}  // namespace

TEST_F(PlayerTest, HostCallTableIsWellFormed) {
  std::set<std::string> names;
  for (const HostMethod& m : HostBridge::getHostCallTable()) {
    // insert returns false in second when the name is already in the set, so a duplicate table
    // entry fails here under its own name.
    EXPECT_TRUE(names.insert(m.name).second) << m.name;
    std::string sig = m.signature;
    // This has to be an ASSERT: it leaves the test before sig[0] is read from a signature that is
    // too short.
    ASSERT_GE(sig.size(), 3u) << m.name;
    EXPECT_EQ(sig[0], '(') << m.name;
    EXPECT_NE(sig.find(')'), std::string::npos) << m.name;
  }
  EXPECT_EQ(names.size(), 20u);
  EXPECT_STREQ(HostBridge::getClassPath(HostClass::GameService), "com/mossgig/GameJni");
  EXPECT_EQ(HostBridge::findHostMethod("gameLevelEnd")->hostClass, HostClass::GameService);
  EXPECT_STREQ(HostBridge::findHostMethod("gameLevelEnd")->signature, "(IZ)V");
  EXPECT_EQ(HostBridge::findHostMethod("doBilling")->hostClass, HostClass::Activity);
  EXPECT_STREQ(HostBridge::findHostMethod("getExtraData")->signature, "()Ljava/lang/String;");
  EXPECT_STREQ(HostBridge::findHostMethod("showNative")->signature, "(Ljava/lang/String;I)V");
  EXPECT_EQ(HostBridge::findHostMethod("nothing"), nullptr);
}

TEST_F(PlayerTest, EveryCallReachesTheHostWithItsArguments) {
  struct Case {
    std::function<void()> call;
    const char* method;
    // Text arguments in the rows are wrapped in std::string so that the variant holds text; under
    // older std::variant rules a bare literal could turn into a bool. Equality also compares the
    // held type, so false does not match 0.
    std::vector<HostValue> args;
  };
  // These 18 rows, getExtraData below and showGameBanner in the next test make 20 methods, the
  // size the table test expects. A new host method needs a row here and a new count there.
  const Case cases[] = {
      {[] { HostBridge::DialogTount(258); }, "DialogTount", {258}},
      {[] { HostBridge::gameLevelStart(12); }, "gameLevelStart", {12}},
      {[] { HostBridge::gameLevelEnd(12, false); }, "gameLevelEnd", {12, false}},
      {[] { HostBridge::gamePause(); }, "gamePause", {}},
      {[] { HostBridge::gameShare(); }, "gameShare", {}},
      {[] { HostBridge::GameUserGold(1, 50); }, "GameUserGold", {1, 50}},
      {[] { HostBridge::GameAllUserConsume(2, 200); }, "GameAllUserConsume", {2, 200}},
      {[] { HostBridge::GameExtraBonus(1, 7, 10); }, "GameExtraBonus", {1, 7, 10}},
      {[] { HostBridge::showBanner(4); }, "showBanner", {4}},
      {[] { HostBridge::closeBanner(); }, "closeBanner", {}},
      {[] { HostBridge::showNative("start", 52); }, "showNative", {std::string("start"), 52}},
      {[] { HostBridge::hideNative("start"); }, "hideNative", {std::string("start")}},
      {[] { HostBridge::showFullAd("passlevel"); }, "showFullAd", {std::string("passlevel")}},
      {[] { HostBridge::doBilling(3); }, "doBilling", {3}},
      {[] { HostBridge::showRewardVideo(8); }, "showRewardVideo", {8}},
      {[] { HostBridge::openUrl("https://a.test/"); }, "openUrl", {std::string("https://a.test/")}},
      {[] { HostBridge::gameEnd(); }, "gameEnd", {}},
      {[] { HostBridge::showRate(); }, "showRate", {}},
  };
  for (const Case& c : cases) {
    c.call();
    // Taking the calls also empties the host's list, so each row sees just its own call.
    auto calls = mHost.takeCalls();
    ASSERT_EQ(calls.size(), 1u) << c.method;
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].args, c.args) << c.method;
  }
  mHost.setExtraData(R"({"promotion":{"v":2}})");
  EXPECT_EQ(HostBridge::getExtraData(), R"({"promotion":{"v":2}})");
  // Extra data of megabytes (an address of 12.7 MB) is not taken in: it ends up in the store.
  mHost.setExtraData(R"({"promotion":{"v":3,"img":"http://x.test/)" + std::string(64 * 1024, 'a') + R"("}})");
  // The reply is a little over 64 * 1024 = 65,536 characters and is dropped whole, not cut short,
  // since a cut JSON object would no longer parse. The exact limit is not pinned here.
  EXPECT_EQ(HostBridge::getExtraData(), "");
}

TEST_F(PlayerTest, BannerIsAlwaysFollowedByShowBanner4) {
  for (bool show : {false, true}) {
    HostBridge::showGameBanner(show);
    auto calls = mHost.takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showGameBanner");
    EXPECT_EQ(calls[0].args, std::vector<HostValue>{show});
    EXPECT_EQ(calls[1].method, "showBanner");
    // The braces build a list of one value, the 4; parentheses would build four default values.
    EXPECT_EQ(calls[1].args, std::vector<HostValue>{4});
  }
}

TEST_F(PlayerTest, ReportsAreLoggedBeforeTheCall) {
  std::vector<std::string> lines;
  fz::setLogSink([&](const std::string& l) { lines.push_back(l); });
  HostBridge::GameUserGold(4, 80);
  HostBridge::GameAllUserConsume(4, 80);
  HostBridge::GameExtraBonus(3, 2, 10);
  HostBridge::DialogTount(256);
  // The sink holds a reference to the local lines, so it is removed before the test ends.
  fz::setLogSink(nullptr);
  // Four calls leave three lines: DialogTount reaches the host without being logged.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("GameUserGold"), std::string::npos);
  EXPECT_NE(lines[1].find("GameAllUserConsume"), std::string::npos);
  EXPECT_NE(lines[2].find("GameExtraBonus"), std::string::npos);
}

TEST_F(PlayerTest, MissingMethodsAndMissingHostAreSkipped) {
  // The host does have data to give, so the empty answer below comes from the missing method and
  // not from an empty reply.
  mHost.setExtraData("{}");
  mHost.setMissing("getExtraData");
  mHost.setMissing("showRate");
  EXPECT_EQ(HostBridge::getExtraData(), "");
  HostBridge::showRate();
  EXPECT_TRUE(mHost.takeCalls().empty());
  HostBridge::setHost(nullptr);
  EXPECT_EQ(HostBridge::getExtraData(), "");
  HostBridge::doBilling(1);
  HostBridge::setHost(&mHost);
  // Calls made while no host was set are dropped, not queued: attaching the host again does not
  // deliver the doBilling.
  EXPECT_TRUE(mHost.takeCalls().empty());
}

TEST_F(PlayerTest, CallJournalListsCallsSinceTheLastTake) {
  HostBridge::DialogTount(257);
  HostBridge::showNative("start", 0);
  HostBridge::gameLevelEnd(3, true);
  EXPECT_EQ(PlayerJson::hostCalls(HostBridge::takeCallJournal()),
            R"([{"method":"DialogTount","args":[257]},{"method":"showNative","args":["start",0]},)"
            R"({"method":"gameLevelEnd","args":[3,true]}])");
  EXPECT_EQ(PlayerJson::hostCalls(HostBridge::takeCallJournal()), "[]");
  // Bounded: a game left running for days keeps only the latest calls.
  for (size_t i = 0; i < HostBridge::kJournalLimit + 10; ++i) HostBridge::showBanner(int(i));
  auto journal = HostBridge::takeCallJournal();
  ASSERT_EQ(journal.size(), HostBridge::kJournalLimit);
  // The loop passes 0 to kJournalLimit + 9, so this value at the back shows that the newest call
  // is kept and that the ten surplus calls were dropped elsewhere.
  EXPECT_EQ(std::get<int>(journal.back().args[0]), int(HostBridge::kJournalLimit + 9));
}

TEST_F(PlayerTest, PayCallbackGrantsThePack) {
  struct Case {
    bool success;
    int id;
    // coins is what the pack adds to the starting 100, while the other numbers are totals
    // afterwards. Id 4 therefore ends at 100 + 200 = 300 coins, with each prop going from 3 to 5.
    int coins, lives, bottle, donut, ice;
    bool unlimited, badge;
    const char* granted;  // pack name the listener hears, "" for none
  };
  const Case cases[] = {
      {true, 0, 100, 3, 3, 3, 3, false, false, "gold100"},
      {true, 1, 200, 3, 3, 3, 3, false, false, "gold200"},
      {true, 2, 500, 3, 3, 3, 3, false, false, "gold400"},
      {true, 3, 1000, 3, 3, 3, 3, false, false, "gold1000"},
      {true, 4, 200, 3, 5, 5, 5, false, false, "mixprop1"},
      {true, 5, 100, 5, 3, 5, 3, false, true, "mixprop2"},
      {true, 6, 0, 3, 6, 6, 6, false, true, "mixprop3"},
      {true, 7, 250, 3, 6, 3, 3, true, true, "mixprop4"},
      {false, 2, 0, 3, 3, 3, 3, false, false, ""},
      {true, 9, 0, 3, 3, 3, 3, false, false, ""},
      {true, -1, 0, 3, 3, 3, 3, false, false, ""},
      {true, 8, 0, 3, 3, 3, 3, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.success ? " ok" : " fail"));
    // Each row needs a fresh player, or grants would add up: after id 0 leaves 200 coins, id 1
    // would end at 400 instead of the expected 300.
    TearDown();
    SetUp();
    SdStore::saveIntegerDataToSD("life_num", 3);
    PlayerInfo::getInstance()->init();
    std::vector<std::string> heard;
    HostBridge::setGrantListener([&](const std::string& name) { heard.push_back(name); });
    HostBridge::onNativePayCallback(c.success, c.id);
    restart();  // the grant is on disk
    // The player is fetched after the restart, so the checks read reloaded values and not those
    // the callback left in memory.
    PlayerInfo* p = PlayerInfo::getInstance();
    EXPECT_EQ(p->getCoinNum(), 100 + c.coins);
    EXPECT_EQ(p->getLifeNum(), c.lives);
    EXPECT_EQ(stored("prop_bottle"), c.bottle);
    EXPECT_EQ(stored("prop_donut"), c.donut);
    EXPECT_EQ(stored("prop_ice"), c.ice);
    EXPECT_EQ(p->getPropNumById(1), c.donut);
    EXPECT_EQ(SdStore::getIntegerDataFromSD("is_in_unlimited", 0), c.unlimited ? 1 : 0);
    EXPECT_EQ(fz::KeyValueStore::getInstance()->getBool("dayLoadIconCanJump", false), c.badge);
    // An empty name starts with its terminating zero, which is false, so failed payments and ids
    // outside 0 to 7 take the else branch.
    if (*c.granted) {
      EXPECT_EQ(heard, std::vector<std::string>{c.granted});
      auto events = takeEvents();
      // Both coin displays are told once per grant, even for id 6, which adds no coins.
      EXPECT_EQ(events["refreshLevelCoin"], 1);
      EXPECT_EQ(events["refreshGameCoin"], 1);
    } else {
      EXPECT_TRUE(heard.empty());
      EXPECT_TRUE(takeEvents().empty());
    }
  }
}

TEST_F(PlayerTest, UnlimitedLivesPackRestartsTheFullPeriod) {
  // The period is already running with 5000 counted, so a pack that left the count alone would
  // show at the end.
  SdStore::saveIntegerDataToSD("is_in_unlimited", 1);
  SdStore::saveIntegerDataToSD("unlimited_time_count", 5000);
  TimeSystem::start();
  HostBridge::onNativePayCallback(true, 7);
  EXPECT_TRUE(TimeSystem::getIsInUnlimitedTime());
  // Buying again sets the count back to 0 and does not carry the earlier 5000 over.
  EXPECT_EQ(TimeSystem::getCurUnlimitedTime(), 0);
}

TEST_F(PlayerTest, RewardCallbackGrantsTenCoinsOnlyOnSuccess) {
  HostBridge::onReceiveRewardCallback(false, 8);
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 100);
  HostBridge::onReceiveRewardCallback(true, 123);  // the value is not used
  // 100 + 10 = 110: the 123 is neither added nor used to choose an amount.
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 110);
  // An unknown pack name is reported by the return value, and the coins stay at 110.
  EXPECT_FALSE(HostBridge::grantPack("gold9999"));
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 110);
}
