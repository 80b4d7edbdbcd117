// The promotion's checks on outside input, the lives dialog's offers, the shop's refresh events
// and the daily limit of free videos, and the map's entry modes that move the marker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "ScreensTestEnv.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/base/WallClock.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/io/TextureCache.h"
#include "engine/base/Ref.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"
#include "screens/CoinDialog.h"
#include "screens/FrontLinks.h"
#include "screens/LevelsScene.h"
#include "screens/LifeDialog.h"
#include "screens/MainScene.h"
#include "screens/ImageButton.h"
#include "screens/Promotion.h"
#include "../support/LogCapture.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/io/Image.h"
#include "tests/support/Reproducers.h"

using ShopAndTitleTest = ScreensTest;

TEST(PromotionOffer, ReadsOnlyAWellFormedPromotionObject) {
  struct Case {
    const char* json;
    int version;
    const char* img;
    const char* url;
  };
  const Case cases[] = {
      {R"({"promotion":{"v":3,"img":"http://x/p.png","url":"https://y"}})", 3, "http://x/p.png", "https://y"},
      {R"({"promotion":{"v":"3","img":5}})", -1, "", ""},
      {R"({"other":{}})", -1, "", ""},
      {"not json", -1, "", ""},
      {"", -1, "", ""},
      {R"([1,2])", -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    PromotionOffer o = Promotion::parse(c.json);
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.img, c.img);
    EXPECT_EQ(o.url, c.url);
  }
}

TEST(PromotionOffer, OnlyWebAddressesAreFetchedOrOpened) {
  for (const char* ok : {"http://example.org/a.png", "HTTPS://example.org", "https://h:8080/x?y=1"})
    EXPECT_TRUE(Promotion::isWebAddress(ok)) << ok;
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "http://", "https:///path",
                          "ftp://x", "http://a b", "http://x\n; rm -rf /", "//example.org"})
    EXPECT_FALSE(Promotion::isWebAddress(bad)) << bad;
}

// A user or password before the host ("bank.test@evil.test") and bidirectional controls (an
// address that displays as ".png" but opens ".exe") are refused; '@' after the host is a path.
TEST(PromotionOffer, AddressesWithCredentialsOrReorderingCharactersAreRefused) {
  for (const char* bad : {"http://user:password@example.org/", "https://bank.test@evil.test/a.png", "http://@x.test",
                          "https://x.test/\xE2\x80\xAEgnp.exe", "https://x.test/a\xE2\x81\xA6" "b", "https://\xE2\x80\x8Fx.test/"})
    EXPECT_FALSE(Promotion::isWebAddress(bad)) << bad;
  for (const char* ok : {"https://x.test/a@b.png", "http://x.test/?mail=a@b", "https://x.test/#@", "https://x.test/\xE2\x82\xAC"})
    EXPECT_TRUE(Promotion::isWebAddress(ok)) << ok;
}

// Downloaded pictures go to the untrusted-picture decoder (libpng / libjpeg-turbo here), only
// after the header says the picture is within 2048 x 2048: a few KB of PNG claiming 8192 x 8192
// used to cost over 600 MB while downloading and again at every start.
TEST_F(ShopAndTitleTest, DownloadedPicturesAreSizeCheckedFromTheHeaderThenDecodedByTheHardenedDecoder) {
  struct Case { const char* what; std::string bytes; bool taken; };
  const Case cases[] = {
      {"8192 x 8192 bomb", fzrepro::pngBomb(8192, 8192), false},
      {"2049 wide", fzrepro::pngBomb(2049, 1), false},
      {"2049 high", fzrepro::pngBomb(1, 2049), false},
      {"2048 x 2048", fzrepro::pngBomb(2048, 2048), true},
      {"JPEG with over 256 Huffman codes", fzrepro::jpegHuffmanOverflow(), false},
      {"progressive JPEG with an undefined table", fzrepro::jpegProgressiveWildTable(), false},
      // Found by fuzzing: a chunk claiming 1.8 GB in a 300-byte body kept libpng busy for seconds.
      {"PNG chunk longer than the body", fzrepro::pngBomb(4, 4).insert(33, std::string("\x6d\x6d\x6d\x6dmmmm", 8) + std::string(100, 'm')), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_EQ(Promotion::isPicture(c.bytes, &why), c.taken) << why;
  }
  static int calls = 0;
  calls = 0;
  fz::setUntrustedImageDecoder([](const std::string&, fz::Image&) { return ++calls, false; });
  EXPECT_FALSE(Promotion::isPicture(fzrepro::pngBomb(8192, 8192)));
  EXPECT_EQ(calls, 0) << "an oversized picture reached the decoder";
  EXPECT_FALSE(Promotion::isPicture(pngBytes(8, 8)));
  EXPECT_EQ(calls, 1) << "a downloaded picture must go through the untrusted-picture decoder";
  fz::setUntrustedImageDecoder(nullptr);
  EXPECT_FALSE(Promotion::isPicture(pngBytes(8, 8))) << "no decoder: no picture from outside";
  fz::installSdlImageDecoder();
  EXPECT_TRUE(Promotion::isPicture(pngBytes(8, 8)));
}

// A download is decoded only as the PNG or JPEG its signature says, within a budget of scans: the
// loader that picks a format by content drew an SVG behind a JPEG's first bytes, and a JPEG of a
// hundred thousand empty scans decoded for a minute.
TEST_F(ShopAndTitleTest, DownloadsDecodeOnlyAsTheirSignatureSaysAndWithinTheScanBudget) {
  struct Case { const char* what; std::string bytes; bool taken; };
  const Case cases[] = {
      {"progressive JPEG of 10 scans", fzrepro::jpegManyEmptyScans(16, 10), true},
      {"progressive JPEG of 100 scans", fzrepro::jpegManyEmptyScans(16, fz::kMaxJpegScans), true},
      {"progressive JPEG of 101 scans", fzrepro::jpegManyEmptyScans(16, fz::kMaxJpegScans + 1), false},
      {"1024 x 1024 JPEG of 20,000 empty scans", fzrepro::jpegManyEmptyScans(1024, 20000), false},
      {"JPEG header, then an SVG picture of its size", fzrepro::jpegHeaderThenSvg(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_EQ(Promotion::isPicture(c.bytes, &why), c.taken) << why;
  }
}

// Only PNG and JPEG reach a decoder: an SVG, a TGA and a GIF saved as the promotion's "test.png"
// are refused by their first bytes, when downloaded and when the title shows the stored picture,
// each with one log line.
TEST_F(ShopAndTitleTest, OtherFormatsNamedPngAreRefusedBeforeAnyDecoder) {
  std::string tga(18, '\0');
  tga[2] = 2;   // uncompressed true colour
  tga[12] = 4;  // 4 x 4
  tga[14] = 4;
  tga[16] = 32;
  tga += std::string(4 * 4 * 4, '\x7f');
  const std::pair<const char*, std::string> others[] = {
      {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>"},
      {"TGA", tga},
      {"GIF", std::string("GIF89a\x04\x00\x04\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x04\x00\x04\x00\x00\x02\x04\x84\x8f\x01\x05\x00;", 36)},
  };
  static int calls = 0;
  calls = 0;
  fz::setUntrustedImageDecoder([](const std::string&, fz::Image&) { return ++calls, false; });
  const std::string path = Promotion::getPicturePath();
  for (const auto& [what, bytes] : others) {
    SCOPED_TRACE(what);
    std::filesystem::remove(path);
    bool answered = false, saved = true;
    std::string why;
    {
      fztest::LogCapture log;
      Promotion::savePictureAsync(bytes, [&](bool ok, const std::string& w) { answered = true, saved = ok, why = w; });
      fz::waitForUntrustedDecodes();
      run(0.05f);
      EXPECT_EQ(log.count(), 0u) << "the caller logs the refusal";
    }
    EXPECT_TRUE(answered);
    EXPECT_FALSE(saved);
    EXPECT_EQ(why, "not a PNG or JPEG picture");
    EXPECT_FALSE(std::filesystem::exists(path));
    // The same bytes already on disk, as the title finds them at a start.
    ASSERT_TRUE(fz::FileUtils::writeFileAtomic(path, bytes, 0644));
    fz::Scene* scene = fz::Scene::create();
    runScene(scene);
    fztest::LogCapture log;
    fz::RefPtr<ImageButton> button = ImageButton::create(path, Promotion::kPictureFile, [] {});
    ASSERT_TRUE(button);
    scene->addChild(button.get());
    fz::waitForUntrustedDecodes();
    run(0.05f);
    EXPECT_EQ(button->getParent(), nullptr) << "a refused picture takes its button away";
    EXPECT_EQ(log.countContaining("cannot be shown"), 1u);
    EXPECT_EQ(log.count(), 1u);
  }
  EXPECT_EQ(calls, 0) << "a picture that is not PNG or JPEG reached the decoder";
  fz::installSdlImageDecoder();
}

// The decode of a download runs on a thread of its own: the call returns while the decoder is
// still at work, and the answer comes on the main thread with a frame.
TEST_F(ShopAndTitleTest, TheDownloadedPictureIsDecodedOffTheMainThread) {
  static std::atomic<bool> release{false}, entered{false};
  release = false;
  entered = false;
  fz::setUntrustedImageDecoder([](const std::string& bytes, fz::Image& out) {
    entered = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out.width = out.height = 8;
    out.rgba.assign(8 * 8 * 4, 1);
    (void)bytes;
    return true;
  });
  std::filesystem::remove(Promotion::getPicturePath());
  int answers = 0;
  bool saved = false;
  Promotion::savePictureAsync(pngBytes(8, 8), [&](bool ok, const std::string&) { ++answers, saved = ok; });
  while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  run(0.05f);
  EXPECT_EQ(answers, 0) << "the frames ran on while the picture was being decoded";
  release = true;
  fz::waitForUntrustedDecodes();
  run(0.05f);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(std::filesystem::exists(Promotion::getPicturePath()));
  // The real decoders on their thread: a damaged JPEG is refused there (and the error the library
  // keeps for that thread goes with it), a real picture is taken.
  fz::installSdlImageDecoder();
  for (const auto& [bytes, taken] : {std::pair<std::string, bool>{fzrepro::jpegHuffmanOverflow(), false},
                                     std::pair<std::string, bool>{pngBytes(8, 8), true}}) {
    answers = 0;
    Promotion::savePictureAsync(bytes, [&](bool ok, const std::string&) { ++answers, saved = ok; });
    fz::waitForUntrustedDecodes();
    run(0.05f);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(saved, taken);
  }
}

TEST_F(ShopAndTitleTest, OnlyARealPictureWithinTheCapIsWrittenAsThePromotion) {
  std::string path = Promotion::getPicturePath();
  std::string why;
  EXPECT_FALSE(Promotion::savePicture("<html>not a picture</html>", &why));
  EXPECT_FALSE(std::filesystem::exists(path)) << why;
  std::string fakePng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'x');
  EXPECT_FALSE(Promotion::savePicture(fakePng, &why)) << "a PNG signature alone is not a picture";
  EXPECT_FALSE(Promotion::savePicture(std::string(Promotion::kMaxPictureBytes + 1, '\x89'), &why));
  std::string real = pngBytes(8, 8);
  ASSERT_TRUE(Promotion::savePicture(real, &why)) << why;
  std::string back;
  ASSERT_TRUE(fz::FileUtils::readFile(path, back));
  EXPECT_EQ(back, real);
  EXPECT_FALSE(Promotion::savePicture("garbage", &why));
  ASSERT_TRUE(fz::FileUtils::readFile(path, back));
  EXPECT_EQ(back, real) << "a refused body leaves the old picture whole";
}

TEST_F(ShopAndTitleTest, AddedCoinsTellTheScreenThatOpenedTheShop) {
  struct Case {
    int mode;
    const char* event;
    const char* notEvent;
  };
  for (const Case& c : {Case{0, "refreshLevelCoin", "refreshGameCoin"}, Case{1, "refreshGameCoin", "refreshLevelCoin"}}) {
    SCOPED_TRACE(c.mode);
    CoinDialog* shop = CoinDialog::create(c.mode);
    ASSERT_NE(shop, nullptr);
    takeEvents();
    int before = PlayerInfo::getInstance()->getCoinNum();
    CoinDialog::addCoin(10);
    EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), before + 10);
    auto events = takeEvents();
    EXPECT_EQ(events[c.event], 1);
    EXPECT_EQ(events[c.notEvent], 0);
  }
}

TEST_F(ShopAndTitleTest, LivesDialogOffers) {
  struct Case {
    const char* what;
    int coins, lives;
    bool unlimited;
    int tag;
    int coinsAfter, livesAfter;
    bool shopOpens, closes;
  };
  const Case cases[] = {
      {"49 coins: the shop opens, nothing charged", 49, 2, false, LifeDialog::kTagFullLives, 49, 2, true, false},
      {"50 coins: charged, five lives", 50, 2, false, LifeDialog::kTagFullLives, 0, 5, false, true},
      {"five lives: nothing charged, closes", 500, 5, false, LifeDialog::kTagFullLives, 500, 5, false, true},
      {"unlimited lives: full lives does nothing", 500, 2, true, LifeDialog::kTagFullLives, 500, 2, false, false},
      {"unlimited lives: two hours still charged", 500, 2, true, LifeDialog::kTagTwoHours, 300, 2, false, true},
      {"199 coins: two hours opens the shop", 199, 2, false, LifeDialog::kTagTwoHours, 199, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fz::Scene* scene = fz::Scene::create();
    runScene(scene);
    PlayerInfo* player = PlayerInfo::getInstance();
    player->costCoin(player->getCoinNum() - c.coins);
    player->addLife(c.lives - player->getLifeNum());
    if (c.unlimited) TimeSystem::startUnlimitedLivesMode();
    LifeDialog* dialog = LifeDialog::create();
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 10);
    run(0.6f);
    mHost.takeCalls();
    dialog->onBuyClicked(c.tag);
    dialog->onBuyClicked(c.tag);  // a second quick press changes nothing more
    run(1.0f);
    EXPECT_EQ(player->getCoinNum(), c.coinsAfter);
    EXPECT_EQ(player->getLifeNum(), c.livesAfter);
    EXPECT_EQ(CoinDialog::getOpenShop() != nullptr, c.shopOpens);
    EXPECT_EQ(LifeDialog::getOpen() == nullptr, c.closes);
    auto calls = mHost.takeCalls();
    if (c.tag == LifeDialog::kTagTwoHours && c.closes) {
      EXPECT_TRUE(hostCalled(calls, "GameUserGold", 2));
      EXPECT_TRUE(TimeSystem::getIsInUnlimitedTime());
      EXPECT_EQ(TimeSystem::getCurUnlimitedTime(), 0) << "the two hours start over";
    }
    if (c.closes) {
      EXPECT_TRUE(KernelGame::getInstance()->getIsKeyboard());
    }
    fz::Director::getInstance()->reset();
    // End any unlimited period for the next case.
    for (int i = 0; i < 7200 && TimeSystem::getIsInUnlimitedTime(); ++i) TimeSystem::updateTime(1);
  }
}

TEST_F(ShopAndTitleTest, TheTenthFreeVideoOfADayDisablesTheButtonUntilTheNextDay) {
  fz::Scene* scene = fz::Scene::create();
  runScene(scene);
  auto endColdTime = [] {
    for (int i = 0; i < 600 && TimeSystem::getIsInColdTime(); ++i) TimeSystem::updateTime(1);
  };
  for (int video = 1; video <= 10; ++video) {
    SCOPED_TRACE(video);
    CoinDialog* shop = CoinDialog::create(0);
    ASSERT_NE(shop, nullptr);
    scene->addChild(shop, 10);
    ASSERT_TRUE(shop->getVideoButton()->isEnabled());
    mHost.takeCalls();
    shop->onVideoClicked();
    EXPECT_TRUE(hostCalled(mHost.takeCalls(), "showRewardVideo", 8));
    EXPECT_FALSE(shop->getVideoButton()->isEnabled()) << "the cold time runs";
    endColdTime();
    EXPECT_FALSE(shop->getVideoButton()->isEnabled()) << "the open shop does not wake the button";
    shop->removeFromParent();
  }
  CoinDialog* after = CoinDialog::create(0);
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->getVideoButton()->isEnabled()) << "ten videos today";
  // The next day: the counter starts again.
  TimeSystem::stop();
  fz::WallClock::advance(86400);
  TimeSystem::start();
  CoinDialog* tomorrow = CoinDialog::create(0);
  ASSERT_NE(tomorrow, nullptr);
  EXPECT_TRUE(tomorrow->getVideoButton()->isEnabled());
}

TEST_F(ShopAndTitleTest, PressingCloseTwiceRunsOneCloseAnimation) {
  fz::Scene* scene = fz::Scene::create();
  runScene(scene);
  CoinDialog* shop = CoinDialog::create(0);
  ASSERT_NE(shop, nullptr);
  scene->addChild(shop, 10);
  run(0.6f);
  takeEffects();
  shop->onCloseClicked();
  shop->onCloseClicked();
  run(1.0f);
  auto effects = takeEffects();
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "replace_scene.mp3"), 1);
  EXPECT_EQ(CoinDialog::getOpenShop(), nullptr);
  EXPECT_TRUE(KernelGame::getInstance()->getIsKeyboard());
}

TEST_F(ShopAndTitleTest, WinningTheFrontierLevelMovesTheMarkerAndOpensTheNextIcon) {
  struct Case {
    int mode;
    int frontier;
    bool playDialog;
    bool rateDialog;
  };
  const Case cases[] = {{5, 7, false, false}, {3, 7, true, false}, {3, 4, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " frontier " + std::to_string(c.frontier));
    fz::KeyValueStore::getInstance()->setBool("AlreadyReceiveReward", true);
    SdStore::saveIntegerDataToSD("is_show_rate", 0);
    int plays = 0, rates = 0;
    FrontLinks::setWindowFactory(FrontLinks::Window::PlayDialog, [&plays] { ++plays; return fz::Node::create(); });
    FrontLinks::setWindowFactory(FrontLinks::Window::RateDialog, [&rates] { ++rates; return fz::Node::create(); });
    SdStore::saveIntegerDataToSD("max_level", c.frontier);
    PlayerInfo* player = PlayerInfo::getInstance();
    player->init();
    LevelsScene::setPlayerInfo(c.frontier);
    runScene(LevelsScene::createScene(c.mode));
    LevelsScene* map = LevelsScene::getRunning();
    ASSERT_NE(map, nullptr);
    fz::Vec2 start = map->getMarker()->getPosition();
    EXPECT_EQ(map->getMarkerLevel(), c.frontier + 1);
    EXPECT_EQ(map->getLevelIcon(c.frontier + 1)->getResourceName(), "no_select.png") << "opens with the animation";
    run(0.9f);
    EXPECT_NEAR(map->getMarker()->getPositionX(), start.x, 0.5f) << "the marker waits one second";
    run(2.5f);
    EXPECT_EQ(map->getMarker()->getPositionX(), map->getIconPosition(c.frontier + 1).x);
    EXPECT_EQ(map->getLevelIcon(c.frontier + 1)->getResourceName(), "can_select.png");
    EXPECT_FALSE(map->isMarkerMoving());
    EXPECT_EQ(plays, c.playDialog ? 1 : 0);
    EXPECT_EQ(rates, c.rateDialog ? 1 : 0);
    EXPECT_EQ(player->getCurLevel(), c.frontier + 1);
    if (c.rateDialog) {
      EXPECT_EQ(SdStore::getIntegerDataFromSD("is_show_rate", 0), 1);
    }
    fz::Director::getInstance()->reset();
  }
}

TEST_F(ShopAndTitleTest, ASwipeNeverOpensALevelAndATapOnALockedOneDoesNothing) {
  fz::KeyValueStore::getInstance()->setBool("AlreadyReceiveReward", true);
  int plays = 0;
  FrontLinks::setWindowFactory(FrontLinks::Window::PlayDialog, [&plays] { ++plays; return fz::Node::create(); });
  runScene(LevelsScene::createScene(0));
  LevelsScene* map = LevelsScene::getRunning();
  ASSERT_NE(map, nullptr);
  auto iconCentre = [&](int level) { return map->getMapContainer()->convertToWorldSpace(map->getIconPosition(level)); };
  swipe(iconCentre(1), fz::Vec2(0, 21));
  run(0.3f);
  EXPECT_EQ(plays, 0) << "21 points is a scroll";
  map->scrollToLevel(1);
  run(0.1f);
  tap(iconCentre(2));
  EXPECT_EQ(plays, 0) << "level 2 is locked";
  swipe(iconCentre(1), fz::Vec2(0, 19));
  EXPECT_EQ(plays, 1) << "19 points is still a tap";
  // Scrolling far either way stays within the map.
  swipe(fz::Vec2(360, 1200), fz::Vec2(0, -1100));
  run(0.5f);
  for (int i = 0; i < 12; ++i) swipe(fz::Vec2(360, 100), fz::Vec2(0, 1100));
  run(0.5f);
  EXPECT_FLOAT_EQ(map->getMapContainer()->getPositionY(), 0);
  for (int i = 0; i < 12; ++i) swipe(fz::Vec2(360, 1200), fz::Vec2(0, -1100));
  run(0.5f);
  EXPECT_FLOAT_EQ(map->getMapContainer()->getPositionY(), map->getMinMapY());
}

TEST_F(ShopAndTitleTest, UnlimitedLivesShowOnTheLivesIcon) {
  fz::KeyValueStore::getInstance()->setBool("AlreadyReceiveReward", true);
  runScene(LevelsScene::createScene(0));
  LevelsScene* map = LevelsScene::getRunning();
  ASSERT_NE(map, nullptr);
  run(0.1f);
  EXPECT_EQ(map->getLivesIcon()->getResourceName(), "level_lives.png");
  EXPECT_FALSE(map->getTimerLabel()->isVisible()) << "five lives: no timer";
  TimeSystem::startUnlimitedLivesMode();
  run(0.1f);
  EXPECT_EQ(map->getLivesIcon()->getResourceName(), "unlimited_lives_icon.png");
  EXPECT_TRUE(map->getTimerLabel()->isVisible());
  EXPECT_EQ(map->getTimerLabel()->getString(), "120:00");
  takeEvents();
  PlayerInfo::getInstance()->addCoin(5);
  CoinDialog::create(0);
  CoinDialog::addCoin(1);
  EXPECT_EQ(map->getCoinLabel()->getString(), std::to_string(PlayerInfo::getInstance()->getCoinNum()));
  for (int i = 0; i < 7200 && TimeSystem::getIsInUnlimitedTime(); ++i) TimeSystem::updateTime(1);
}

// The desktop decodes the title's first-frame pictures while its window opens: each must be one
// the title loads as it is built (else it is decoded for nothing and dropped).
TEST_F(ShopAndTitleTest, TheFirstFrameListNamesPicturesTheTitleLoadsAsItIsBuilt) {
  fz::TextureCache* cache = fz::TextureCache::getInstance();
  cache->removeAllTextures();
  fz::RefPtr<fz::Scene> scene(MainScene::createScene());
  ASSERT_NE(scene.get(), nullptr);
  ASSERT_TRUE(MainScene::getRunning() && MainScene::getRunning()->isLoadingShown());
  for (const std::string& name : MainScene::getFirstFrameList())
    EXPECT_NE(cache->getTextureForKey(name), nullptr) << name << " is not loaded by the title's first frame";
}
