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

TEST_F(TextureCacheTest, SynchronousModeDecodesAtOnceButStillAnswersThroughTheQueue) {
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
