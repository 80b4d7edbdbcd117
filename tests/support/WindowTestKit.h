// What the window tests (front-end screens, event windows) set up alike: a resource folder of
// stand-in pictures made once per test program, a 720 x 1280 headless director over it, a fresh
// profile on a frozen clock with a recording host, and frames and taps as a finger gives them.
// Header only, for test folders linked to the game library.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "board/KernelGame.h"
#include "engine/base/MainQueue.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/RecordingHost.h"
#include "player/TimeSystem.h"
#include "screens/FrontLinks.h"

namespace windowkit {

/// The PNG bytes of a plain light-grey picture of that size.
inline std::string pngBytes(int width, int height) {
  fz::Image img;
  img.width = width;
  img.height = height;
  img.rgba.assign(size_t(width) * size_t(height) * 4, 200);
  std::string bytes;
  fz::encodePng(img, bytes);
  return bytes;
}

/// A bitmap font of `chars`, 10 x 16 each, side by side on one page "digits.png" (256 x 16).
inline std::string bitmapFontText(const std::string& chars) {
  std::string text = "info face=\"t\" size=16\ncommon lineHeight=16 base=13 scaleW=256 scaleH=16 pages=1\n";
  text += "page id=0 file=\"digits.png\"\nchars count=" + std::to_string(chars.size()) + "\n";
  for (size_t i = 0; i < chars.size(); ++i) {
    text += "char id=" + std::to_string(int(chars[i])) + " x=" + std::to_string(i * 10) +
            " y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n";
  }
  return text;
}

/// Writes a file, making its folders first.
inline void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

/// A fresh folder /tmp/fz-`tag`-XXXXXX; "" when none can be made.
inline std::string makeTempDir(const std::string& tag) {
  std::string pattern = "/tmp/fz-" + tag + "-XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

/// The resource folder of this test program: made and filled by `build` on the first call, the
/// same folder on every later one, removed when the program ends. "" when it cannot be made.
inline const std::string& resourceDirOnce(const std::string& tag, const std::function<void(const std::string&)>& build) {
  static struct Holder {
    std::string dir;
    ~Holder() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } holder;
  if (holder.dir.empty()) {
    holder.dir = makeTempDir(tag + "-res");
    if (!holder.dir.empty()) build(holder.dir);
  }
  return holder.dir;
}

/// A 720 x 1280 headless director with nothing running, resources from `resRoot` only, the
/// writable folder `dataDir`, pictures loaded at once and the caches emptied.
inline void resetDirector(const std::string& resRoot, const std::string& dataDir) {
  fz::Director* director = fz::Director::getInstance();
  director->reset();
  director->setFrameSize(720, 1280);
  director->setDesignResolutionSize(720, 1280);
  fz::FileUtils* files = fz::FileUtils::getInstance();
  files->setResourceRoot(resRoot);
  files->setSearchPaths({});
  files->setWritablePath(dataDir);
  fz::TextureCache::getInstance()->setSynchronousLoads(true);
  fz::TextureCache::getInstance()->removeAllTextures();
  fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

/// The profile file the window tests open in their data folder.
inline std::string storePath(const std::string& dataDir) { return dataDir + "/settings.store"; }

/// A new player on 2024-03-10 12:00 UTC: a fresh store in `dataDir`, `host` answering the host
/// calls, the time system restarted on the fresh counters, the keyboard on, and no scene or window
/// factory installed.
inline void startProfile(const std::string& dataDir, RecordingHost* host) {
  fz::WallClock::freezeAt(1710072000);
  fz::KeyValueStore::getInstance()->closeForTests();
  fz::KeyValueStore::getInstance()->open(storePath(dataDir));
  HostBridge::setHost(host);
  HostBridge::setGrantListener(nullptr);
  PlayerInfo::getInstance()->init();
  if (TimeSystem::isRunning()) TimeSystem::stop();
  TimeSystem::start();  // rereads the counters of the fresh store
  KernelGame::getInstance()->setIsKeyboard(true);
  FrontLinks::setLevelSceneFactory(nullptr);
  for (int w = 0; w < int(FrontLinks::Window::Count); ++w) FrontLinks::setWindowFactory(FrontLinks::Window(w), nullptr);
}

/// Undoes startProfile and the director set-up: scenes gone, queued work run, the time system
/// stopped, no host, the store closed.
inline void endProfile() {
  fz::Director::getInstance()->reset();
  fz::MainQueue::getInstance().drain();
  if (TimeSystem::isRunning()) TimeSystem::stop();
  HostBridge::setHost(nullptr);
  fz::KeyValueStore::getInstance()->closeForTests();
}

/// Closes and reopens the store, as a new process would (the profile reread).
inline void restartStore(const std::string& dataDir) {
  fz::KeyValueStore::getInstance()->closeForTests();
  fz::KeyValueStore::getInstance()->open(storePath(dataDir));
  PlayerInfo::getInstance()->init();
}

/// Counts the custom events of these names into `counts` from now on.
inline void countEvents(std::map<std::string, int>& counts, const std::vector<std::string>& names) {
  fz::EventDispatcher* events = fz::Director::getInstance()->getEventDispatcher();
  for (const std::string& name : names)
    events->addCustomEventListener(name, [&counts, name](fz::EventCustom*) { ++counts[name]; });
}

/// Runs frames of 1/60 s for the given virtual seconds.
inline void runFor(float seconds) {
  int frames = int(seconds * 60 + 0.5f);
  for (int i = 0; i < frames; ++i) fz::Director::getInstance()->tick(1.0f / 60);
}

/// A finger down and up at a design point, with a frame after each.
inline void tap(const fz::Vec2& point) {
  fz::Director* d = fz::Director::getInstance();
  d->queueTouchBegan(point);
  d->tick(1.0f / 60);
  d->queueTouchEnded(point);
  d->tick(1.0f / 60);
}

/// A finger going down, moving by `delta` in four steps, and lifting, with a frame after each.
inline void swipe(const fz::Vec2& from, const fz::Vec2& delta) {
  fz::Director* d = fz::Director::getInstance();
  d->queueTouchBegan(from);
  d->tick(1.0f / 60);
  for (int i = 1; i <= 4; ++i) {
    d->queueTouchMoved(from + delta * (float(i) / 4));
    d->tick(1.0f / 60);
  }
  d->queueTouchEnded(from + delta);
  d->tick(1.0f / 60);
}

/// Taps the centre of a node (world space).
inline void tapNode(fz::Node* node) {
  ASSERT_NE(node, nullptr);
  fz::Size s = node->getContentSize();
  tap(node->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f)));
}

/// Runs the scene as the running one (and a frame so it enters).
inline void runScene(fz::Scene* scene) {
  ASSERT_NE(scene, nullptr);
  fz::Director* d = fz::Director::getInstance();
  if (d->getRunningScene()) d->replaceScene(scene);
  else d->runWithScene(scene);
  d->tick(1.0f / 60);
}

}  // namespace windowkit
