#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/ImagePrefetch.h"
#include "engine/io/TextureCache.h"
#include "tests/io/IoTestSupport.h"

using fz::MainQueue;
using fz::Texture;
using fz::TextureCache;
using fztest::LogCapture;

namespace {
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* fu = fz::FileUtils::getInstance();
    oldRoot = fu->getResourceRoot();
    oldPaths = fu->getSearchPaths();
    fu->setResourceRoot(dir.path());
    fu->setSearchPaths({"pics"});
    std::filesystem::create_directories(dir.file("pics"));
    fz::Image img;
    img.width = 3;
    img.height = 2;
    img.rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    ASSERT_TRUE(fz::writePngFile(dir.file("pics/a.png"), img));
    std::ofstream(dir.file("pics/broken.png")) << "not a png";
    cache->removeAllTextures();
    cache->setSynchronousLoads(false);
    MainQueue::getInstance().drain();
  }
  void TearDown() override {
    waitForPending();
    MainQueue::getInstance().drain();
    cache->removeAllTextures();
    cache->setSynchronousLoads(false);
    fz::AutoreleasePool::getInstance().clear();
    fz::FileUtils::getInstance()->setResourceRoot(oldRoot);
    fz::FileUtils::getInstance()->setSearchPaths(oldPaths);
  }
  // Waits (up to 5 s) until the worker has posted n results.
  void waitForPosts(size_t n) {
    for (int i = 0; i < 500 && MainQueue::getInstance().pending() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void waitForPending() {
    for (int i = 0; i < 500 && cache->getPendingCount() > 0; ++i) {
      MainQueue::getInstance().drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  TextureCache* cache = TextureCache::getInstance();
  fztest::TempDir dir;
  std::string oldRoot;
  std::vector<std::string> oldPaths;
};
}  // namespace

TEST_F(TextureCacheTest, SynchronousLoadIsCachedByName) {
  Texture* t = cache->addImage("a.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getPixelsWide(), 3);
  EXPECT_EQ(t->getPixelsHigh(), 2);
  EXPECT_EQ(t->getPixels()[4], 5);
  EXPECT_EQ(t->getName(), "a.png");
  fz::AutoreleasePool::getInstance().clear();  // the cache's own reference keeps it alive
  EXPECT_EQ(cache->addImage("a.png"), t);
  EXPECT_EQ(cache->getTextureForKey("a.png"), t);
  cache->removeTexture(t);
  EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheTest, MissingAndUndecodablePicturesLogTheirName) {
  for (const char* name : {"gone.png", "broken.png"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(cache->addImage(name), nullptr);
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.lines()[0], std::string("missing resource: ") + name);
    EXPECT_EQ(cache->getTextureForKey(name), nullptr);
  }
}

TEST_F(TextureCacheTest, AsyncCallbackRunsOnTheMainThreadOnlyWhenTheQueueIsDrained) {
  const auto mainId = std::this_thread::get_id();
  int calls = 0;
  Texture* got = nullptr;
  std::thread::id ranOn;
  auto cb = [&](Texture* t) {
    ++calls;
    got = t;
    ranOn = std::this_thread::get_id();
  };
  cache->addImageAsync("a.png", cb);
  cache->addImageAsync("a.png", cb);  // a second request for the same picture shares the decode
  waitForPosts(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(MainQueue::getInstance().pending(), 1u);
  MainQueue::getInstance().drain();
  EXPECT_EQ(calls, 2);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(ranOn, mainId);
  EXPECT_EQ(got->getPixelsWide(), 3);
  EXPECT_EQ(cache->getTextureForKey("a.png"), got);

  // Already cached: still answered through the queue, never inside the call.
  calls = 0;
  cache->addImageAsync("a.png", cb);
  EXPECT_EQ(calls, 0);
  MainQueue::getInstance().drain();
  EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, AsyncMissingPictureAnswersNullAndLogsOnce) {
  LogCapture log;
  bool called = false;
  cache->addImageAsync("gone.png", [&](Texture* t) {
    called = true;
    EXPECT_EQ(t, nullptr);
  });
  waitForPosts(1);
  MainQueue::getInstance().drain();
  EXPECT_TRUE(called);
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.lines()[0], "missing resource: gone.png");
}

TEST_F(TextureCacheTest, SynchronousModeNeedsNoWorkerButStillAnswersThroughTheQueue) {
  cache->setSynchronousLoads(true);
  std::vector<std::string> order;
  cache->addImageAsync("a.png", [&](Texture* t) { order.push_back(t ? "a" : "null"); });
  cache->addImageAsync("gone.png", [&](Texture* t) { order.push_back(t ? "gone" : "null"); });
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(MainQueue::getInstance().pending(), 2u);
  LogCapture log;
  MainQueue::getInstance().drain();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "null"}));
  EXPECT_EQ(log.count(), 1u);
}

TEST_F(TextureCacheTest, ClearingTheCacheInsideACallbackIsSafe) {
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    cache->addImageAsync("a.png", [&](Texture* t) {
      ++calls;
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->getPixelsWide(), 3);  // still alive although the first callback cleared the cache
      cache->removeAllTextures();
    });
  }
  waitForPosts(1);
  MainQueue::getInstance().drain();
  EXPECT_EQ(calls, 3);
}

// Pictures decoded ahead (the desktop's first scene, while its window opens) are what addImage
// gives: the same pixels, each taken once; a missing or damaged one is logged by the load, once,
// as without the prefetch; one never asked for is dropped by clear().
TEST_F(TextureCacheTest, PrefetchedPicturesAreTakenByTheSynchronousLoad) {
  fz::Image b;
  b.width = 1;
  b.height = 1;
  b.rgba = {9, 8, 7, 6};
  ASSERT_TRUE(fz::writePngFile(dir.file("pics/b.png"), b));
  fz::ImagePrefetch* prefetch = fz::ImagePrefetch::getInstance();
  prefetch->start({"a.png", "gone.png", "broken.png", "b.png"});
  EXPECT_EQ(prefetch->getPendingCount(), 4u);
  struct Case {
    const char* name;
    bool found;
  };
  for (const Case c : {Case{"a.png", true}, Case{"gone.png", false}, Case{"broken.png", false}}) {
    SCOPED_TRACE(c.name);
    const size_t before = prefetch->getPendingCount();
    LogCapture log;
    Texture* t = cache->addImage(c.name);
    EXPECT_EQ(prefetch->getPendingCount(), before - 1) << "the load did not take its prefetched picture";
    EXPECT_EQ(t != nullptr, c.found);
    EXPECT_EQ(log.count(), c.found ? 0u : 1u);
    if (t) {
      EXPECT_EQ(t->getPixelsWide(), 3);
      EXPECT_EQ(t->getPixels()[4], 5);
    }
  }
  fz::Image again;
  EXPECT_FALSE(prefetch->take("a.png", again));  // taken once
  EXPECT_FALSE(prefetch->take("never.png", again));
  prefetch->clear();
  EXPECT_EQ(prefetch->getPendingCount(), 0u);
  EXPECT_FALSE(prefetch->take("b.png", again));
}

// Large pictures: unread until asked for, unloaded when nothing holds them, read again ahead of
// use by a prefetch. Anything of 64 bytes of pixels and up counts as large here: big.png (8 x 8)
// is, a.png (3 x 2) is not.
class LargePictureTest : public TextureCacheTest {
 protected:
  void SetUp() override {
    TextureCacheTest::SetUp();
    big.width = big.height = 8;
    for (int i = 0; i < 8 * 8 * 4; ++i) big.rgba.push_back(uint8_t(i * 7));
    ASSERT_TRUE(fz::writePngFile(dir.file("pics/big.png"), big));
    cache->setLargePictureBytes(64);
  }
  void TearDown() override {
    cache->setLargePictureBytes(0);
    Texture::setDestroyHook(nullptr);
    TextureCacheTest::TearDown();
  }
  fz::Image big;
};

TEST_F(LargePictureTest, ALargePictureComesUnreadAndIsReadWhenItsPixelsAreAsked) {
  Texture* t = cache->addImage("big.png");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isResident());
  EXPECT_EQ(t->getPixelsWide(), 8);  // the size comes from the header
  EXPECT_EQ(t->getPixelsHigh(), 8);
  const uint64_t late = Texture::getLateReadCount();
  EXPECT_EQ(t->getPixels(), big.rgba);
  EXPECT_EQ(Texture::getLateReadCount(), late + 1);
  EXPECT_TRUE(t->isResident());
  Texture* small = cache->addImage("a.png");
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(small->isResident());
}

TEST_F(LargePictureTest, UnloadDropsPixelsAndUploadButKeepsTheSize) {
  int dropped = 0;
  int upload = 0;
  Texture::setDestroyHook([&](Texture* t) {
    if (!t->mBackendHandle) return;
    ++dropped;
    t->mBackendHandle = nullptr;
  });
  Texture* t = cache->addImage("big.png");
  ASSERT_NE(t, nullptr);
  t->readAgain();
  t->mBackendHandle = &upload;  // as if a renderer had uploaded it
  t->releasePixels();
  EXPECT_TRUE(t->isResident());
  EXPECT_TRUE(t->unload());
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(t->isResident());
  EXPECT_EQ(t->getPixelsWide(), 8);
  EXPECT_EQ(t->getPixels(), big.rgba);

  // A texture no file can give back (a label's atlas) keeps its pixels.
  fz::RefPtr<Texture> made(Texture::createWithRgba(1, 1, {9, 8, 7, 6}, "made"));
  EXPECT_FALSE(made->unload());
  EXPECT_TRUE(made->isResident());
  EXPECT_EQ(made->getPixels()[0], 9);
}

TEST_F(LargePictureTest, PrefetchReadsAnUnloadedPictureAheadOfItsDraw) {
  for (bool synchronous : {true, false}) {
    SCOPED_TRACE(synchronous ? "headless" : "worker");
    cache->setSynchronousLoads(synchronous);
    Texture* t = cache->addImage("big.png");
    ASSERT_NE(t, nullptr);
    t->unload();
    cache->prefetch("big.png");
    cache->prefetch("big.png");  // one read for both
    EXPECT_TRUE(cache->isPrefetching("big.png"));
    EXPECT_EQ(cache->getPendingCount(), 1u);
    EXPECT_FALSE(t->isResident());  // handed over on the main thread only
    waitForPending();
    EXPECT_TRUE(t->isResident());
    const uint64_t late = Texture::getLateReadCount();
    EXPECT_EQ(t->getPixels(), big.rgba);
    EXPECT_EQ(Texture::getLateReadCount(), late);
    // Nothing to do for a resident picture or a name the cache does not hold.
    cache->prefetch("big.png");
    cache->prefetch("a.png");
    cache->prefetch("gone.png");
    EXPECT_EQ(cache->getPendingCount(), 0u);
    cache->removeAllTextures();
  }
}

TEST_F(LargePictureTest, UnloadUnusedLetsGoOfLargePicturesNothingHolds) {
  Texture* held = cache->addImage("big.png");
  Texture* small = cache->addImage("a.png");
  ASSERT_TRUE(held && small);
  held->readAgain();
  fz::AutoreleasePool::getInstance().clear();  // only the cache holds them now
  {
    fz::RefPtr<Texture> sprite(held);  // as a sprite showing it would
    EXPECT_EQ(cache->unloadUnused(), 0u);
    EXPECT_TRUE(held->isResident());
  }
  EXPECT_EQ(cache->unloadUnused(), 8u * 8u * 4u);
  EXPECT_FALSE(held->isResident());
  EXPECT_TRUE(small->isResident());  // small pictures stay
  EXPECT_EQ(cache->getTextureForKey("big.png"), held);  // still known by name and size
}

TEST_F(LargePictureTest, ALargePictureLoadedAheadIsUnloadedOnceItsCallersAreAnswered) {
  cache->setSynchronousLoads(true);
  Texture* bigGot = nullptr;
  Texture* smallGot = nullptr;
  cache->addImageAsync("big.png", [&](Texture* t) {
    bigGot = t;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isResident());  // its callers see it decoded
  });
  cache->addImageAsync("a.png", [&](Texture* t) { smallGot = t; });
  MainQueue::getInstance().drain();
  ASSERT_TRUE(bigGot && smallGot);
  EXPECT_FALSE(bigGot->isResident());
  EXPECT_TRUE(smallGot->isResident());
  EXPECT_EQ(bigGot->getPixels(), big.rgba);
}
