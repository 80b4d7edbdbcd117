// The desktop host: purchases and videos answered after a delay (approve, decline, or left to the
// harness), the extra data file, links opened only for http(s) and never through a shell, and
// the end of the program on gameEnd.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PlayerTestEnv.h"
#include "engine/core/Director.h"
#include "player/DesktopHost.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

namespace {

// Advances the shared Director by hand in fixed steps of 1/60 s, so a host's delay passes in game
// time without a real wait. The step count is truncated to a whole number: 1.0f gives 60 ticks.
void runFor(float seconds) {
  fz::Director* d = fz::Director::getInstance();
  d->startAnimation();
  for (int i = 0; i < int(seconds * 60); ++i) d->tick(1.0f / 60);
}

int coins() { return PlayerInfo::getInstance()->getCoinNum(); }

}  // namespace

// Balances are cumulative from the starting 100: purchase 2 adds 500 (100 to 600), then video 8
// adds 10 (600 to 610).
TEST_F(PlayerTest, DesktopHostAnswersPurchasesAfterADelay) {
  DesktopHost host(DesktopHost::Options{});
  HostBridge::setHost(&host);
  HostBridge::doBilling(2);
  EXPECT_EQ(coins(), 100);  // never inside the request itself
  runFor(1.0f);
  EXPECT_EQ(coins(), 600);
  HostBridge::showRewardVideo(8);
  runFor(1.0f);
  EXPECT_EQ(coins(), 610);
  runFor(2.0f);
  EXPECT_EQ(coins(), 610);  // each request is answered once
}

// Each block gets its own host, and the balance must stay at 100 throughout, so a grant from an
// earlier block would also fail the later checks.
TEST_F(PlayerTest, DesktopHostDeclinesOrLeavesAnswersToTheHarness) {
  {
    DesktopHost::Options o;
    o.approvePurchases = false;
    DesktopHost host(o);
    HostBridge::setHost(&host);
    HostBridge::doBilling(3);
    // The video is requested under the same option: its 10 coins must stay away too, not just the
    // purchase's.
    HostBridge::showRewardVideo(8);
    runFor(1.0f);
    EXPECT_EQ(coins(), 100);
  }
  {
    DesktopHost::Options o;
    o.autoAnswer = false;
    DesktopHost host(o);
    HostBridge::setHost(&host);
    HostBridge::doBilling(3);
    runFor(1.0f);
    EXPECT_EQ(coins(), 100);
  }
  // A host destroyed before its answer is due answers nothing.
  {
    DesktopHost host(DesktopHost::Options{});
    HostBridge::setHost(&host);
    HostBridge::doBilling(3);
  }
  // The bridge must point at a live host before the clock runs, since the one above ended with its
  // scope while purchase 3 was still waiting.
  HostBridge::setHost(&mHost);
  runFor(1.0f);
  EXPECT_EQ(coins(), 100);
}

TEST_F(PlayerTest, DesktopHostExtraDataFromItsFile) {
  std::string path = mDir + "/extra.json";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the host is asked for it.
  std::ofstream(path) << R"({"promotion":{"v":1,"img":"http://p.test/a.png","url":"https://p.test/"}})";
  DesktopHost::Options o;
  o.extraDataFile = path;
  DesktopHost host(o);
  HostBridge::setHost(&host);
  EXPECT_EQ(HostBridge::getExtraData(), R"({"promotion":{"v":1,"img":"http://p.test/a.png","url":"https://p.test/"}})");

  DesktopHost none(DesktopHost::Options{});
  HostBridge::setHost(&none);
  EXPECT_EQ(HostBridge::getExtraData(), "");
  EXPECT_EQ(DesktopHost::readExtraData(mDir + "/missing.json"), "");
  EXPECT_EQ(DesktopHost::readExtraData(mDir), "");  // a directory
  // One byte over the limit: an oversized file yields an empty string, not its first part.
  std::ofstream(mDir + "/big.json") << std::string(DesktopHost::kMaxExtraDataBytes + 1, ' ');
  EXPECT_EQ(DesktopHost::readExtraData(mDir + "/big.json"), "");
}

TEST(DesktopHostLinks, OnlyHttpAndHttpsLinks) {
  struct Case {
    const char* link;
    bool ok;
  };
  // The scheme matches in any letter case, a host must follow the slashes, and a space or newline
  // anywhere refuses the link.
  const Case cases[] = {
      {"http://example.org/", true},
      {"https://example.org/page?a=1&b=2", true},
      {"HTTPS://Example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"-help", false},
      {"", false},
      {"http://", false},
      {"https:///path", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--new-window", false},
      {"example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopHost::isWebLink(c.link), c.ok) << c.link;
  // The 14-character prefix puts this link 14 over the limit, so only its length can refuse it.
  EXPECT_FALSE(DesktopHost::isWebLink("https://e.org/" + std::string(DesktopHost::kMaxLinkLength, 'a')));
}

TEST_F(PlayerTest, DesktopHostOpensAcceptedLinksWithAnArgumentVector) {
  DesktopHost host(DesktopHost::Options{});
  std::vector<std::vector<std::string>> launched;
  // Stands in for the real process start: it records each argument vector and reports success, so
  // no browser opens.
  host.setLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  HostBridge::setHost(&host);
  HostBridge::openUrl("https://example.org/?q=$(reboot)");
  HostBridge::openUrl("file:///etc/passwd");
  HostBridge::openUrl("javascript:alert(1)");
  // The two refused links never reach the launcher. The assertion also guards the index below.
  ASSERT_EQ(launched.size(), 1u);
  // The link stays one argument, with $(reboot) as literal text.
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/?q=$(reboot)"}));
}

TEST_F(PlayerTest, SpawnPassesArgumentsWithoutAShell) {
  // A shell would split this at ';' and run the second half.
  std::string target = mDir + "/q;echo hi";
  ASSERT_TRUE(DesktopHost::spawnDetached({"touch", target}));
  // The child runs on its own after the call returns, so the file is polled for, up to 200 times
  // 10 ms, or 2 seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(target); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(mDir + "/q"));
  // A program that cannot be started is reported to the caller as false, as is an empty argument
  // vector.
  EXPECT_FALSE(DesktopHost::spawnDetached({"no-such-program-fz"}));
  EXPECT_FALSE(DesktopHost::spawnDetached({}));
}

TEST_F(PlayerTest, GameEndRunsTheEntrysHandlerOrEndsTheDirector) {
  DesktopHost host(DesktopHost::Options{});
  HostBridge::setHost(&host);
  int ended = 0;
  host.setGameEndHandler([&] { ++ended; });
  HostBridge::gameEnd();
  EXPECT_EQ(ended, 1);
  // With no handler set, gameEnd falls back to requesting the end on the Director. The check
  // before the second call shows that the handled one left the Director alone.
  host.setGameEndHandler(nullptr);
  fz::Director* d = fz::Director::getInstance();
  EXPECT_FALSE(d->isEndRequested());
  HostBridge::gameEnd();
  EXPECT_TRUE(d->isEndRequested());
  // The Director is shared by the whole process, so the end request is cleared for the tests that
  // follow.
  d->reset();
}

TEST_F(PlayerTest, DesktopHostPutsAPurchaseToThePlayerFirstWhenAsked) {
  std::vector<int> asked;
  std::function<void(bool)> pending;
  bool canAsk = true;
  DesktopHost::Options o;
  // Returning true means the question was put and the answer will come through the callback, kept
  // here so the test can play the player. Returning false hands the purchase back to the host's
  // timed answer.
  o.confirmPurchase = [&](int id, std::function<void(bool)> answer) {
    if (!canAsk) return false;
    asked.push_back(id);
    pending = std::move(answer);
    return true;
  };
  DesktopHost host(o);
  HostBridge::setHost(&host);

  HostBridge::doBilling(2);  // 500 coins
  runFor(2.0f);
  EXPECT_EQ(asked, std::vector<int>{2});
  EXPECT_EQ(coins(), 100) << "nothing is granted before the player answers";
  // The grant happens inside the callback: the balance is checked with no tick in between.
  pending(true);
  EXPECT_EQ(coins(), 600);

  HostBridge::doBilling(0);  // cancelled: nothing granted, not even later
  pending(false);
  runFor(2.0f);
  EXPECT_EQ(coins(), 600);
  EXPECT_EQ(asked, (std::vector<int>{2, 0}));

  // Videos are never asked about; a purchase that cannot be asked is answered as before.
  canAsk = false;
  HostBridge::showRewardVideo(8);
  HostBridge::doBilling(0);
  runFor(1.0f);
  // 600 plus 10 for the video plus 100 for purchase 0. The asked list stays at two because the
  // callback returned before recording the id.
  EXPECT_EQ(coins(), 710);
  EXPECT_EQ(asked.size(), 2u);
  HostBridge::setHost(&mHost);
}
