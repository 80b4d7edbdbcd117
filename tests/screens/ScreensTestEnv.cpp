#include "ScreensTestEnv.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "board/KernelGame.h"
#include "engine/audio/Audio.h"
#include "engine/base/MainQueue.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/TextureCache.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/TimeSystem.h"
#include "screens/FrontLinks.h"
#include "screens/MainScene.h"

namespace {
const char* const kEvents[] = {"refreshLevelCoin", "refreshGameCoin", "refreshLife", "refreshProp"};

// Pictures whose size the screens' layout depends on; everything else is a 60 x 60 square.
struct Sized {
  const char* name;
  int w, h;
};
const Sized kSized[] = {{"win_frame.png", 660, 900},   {"coin_frame.png", 560, 90}, {"map1.jpg", 800, 1280},
                        {"map2.jpg", 800, 1280},       {"map3.jpg", 800, 1280},     {"map4.jpg", 800, 1280},
                        {"map5.jpg", 800, 1280},       {"map6.jpg", 800, 1280},     {"map7.jpg", 800, 1280},
                        {"map8.jpg", 800, 1280},       {"map9.jpg", 800, 1280},     {"MoonkeepIconBG.png", 450, 120},
                        {"level_coin_frame.png", 200, 60}, {"can_select.png", 100, 100}, {"can_select2.png", 100, 100},
                        {"no_select.png", 100, 100},   {"main_sky.jpg", 720, 1280}, {"loading_jingli_2.png", 400, 30}};

// Digits, the colon and the letters of "Next" in a tiny bitmap font over one page.
std::string fntText() {
  std::string chars = "0123456789:Nxet";
  std::string text = "info face=\"t\" size=16\ncommon lineHeight=16 base=13 scaleW=256 scaleH=16 pages=1\n";
  text += "page id=0 file=\"digits.png\"\nchars count=" + std::to_string(chars.size()) + "\n";
  for (size_t i = 0; i < chars.size(); ++i) {
    text += "char id=" + std::to_string(int(chars[i])) + " x=" + std::to_string(i * 10) +
            " y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n";
  }
  return text;
}
}  // namespace

std::string ScreensTest::pngBytes(int width, int height) {
  fz::Image img;
  img.width = width;
  img.height = height;
  img.rgba.assign(size_t(width) * size_t(height) * 4, 200);
  std::string bytes;
  fz::encodePng(img, bytes);
  return bytes;
}

void ScreensTest::writePicture(const std::string& name, int width, int height) {
  std::filesystem::path path = std::filesystem::path(mResDir) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << pngBytes(width, height);
}

void ScreensTest::buildResources() {
  // Every picture the game names, so that a screen missing one shows up as a real gap only.
  std::ifstream names(std::string(FZ_SOURCE_DIR) + "/content/art/resource-names.txt");
  std::vector<std::string> list;
  for (std::string line; std::getline(names, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.ends_with(".png") || line.ends_with(".jpg")) list.push_back(line);
    if (line.ends_with(".mp3")) std::ofstream(mResDir + "/" + line) << "sound";
  }
  if (list.empty()) {
    // Without the checklist, fall back to what these tests touch.
    for (const std::string& n : MainScene::getLoadList()) list.push_back(n);
  }
  for (const char* sound : {"button.mp3", "replace_scene.mp3", "main_scene.mp3"})
    std::ofstream(mResDir + "/" + sound) << "sound";
  std::string square = pngBytes(60, 60);
  for (const std::string& n : list) {
    std::filesystem::path path = std::filesystem::path(mResDir) / n;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << square;
  }
  for (const Sized& s : kSized) writePicture(s.name, s.w, s.h);
  writePicture("digits.png", 256, 16);
  for (const char* fnt : {"game_moves.fnt", "level_scene.fnt", "game_level.fnt"})
    std::ofstream(mResDir + "/" + fnt) << fntText();
  for (const char* ttf : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"}) {
    if (std::filesystem::exists(ttf)) {
      std::filesystem::create_directories(mResDir + "/fonts");
      std::filesystem::copy_file(ttf, mResDir + "/fonts/Marker Felt.ttf");
      break;
    }
  }
}

void ScreensTest::SetUp() {
  char pattern[] = "/tmp/fz-screens-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  mDir = pattern;
  mDataDir = mDir + "/data";
  std::filesystem::create_directories(mDataDir);
  // The resource folder is the same for every test: made once per run.
  static std::string sharedRes;
  if (sharedRes.empty()) {
    char resPattern[] = "/tmp/fz-screens-res-XXXXXX";
    ASSERT_NE(mkdtemp(resPattern), nullptr);
    sharedRes = resPattern;
    mResDir = sharedRes;
    buildResources();
    static struct Cleanup {
      std::string* dir;
      ~Cleanup() {
        std::error_code ec;
        std::filesystem::remove_all(*dir, ec);
      }
    } cleanup{&sharedRes};
  }
  mResDir = sharedRes;

  fz::Director* director = fz::Director::getInstance();
  director->reset();
  director->setFrameSize(720, 1280);
  director->setDesignResolutionSize(720, 1280);
  fz::FileUtils* files = fz::FileUtils::getInstance();
  files->setResourceRoot(mResDir);
  files->setSearchPaths({});
  files->setWritablePath(mDataDir);
  fz::TextureCache::getInstance()->setSynchronousLoads(true);
  fz::TextureCache::getInstance()->removeAllTextures();
  fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
  fz::HttpClient::getInstance()->setSynchronous(true);
  fz::HttpClient::getInstance()->setTransport(nullptr);

  fz::WallClock::freezeAt(1710072000);  // 2024-03-10 12:00 UTC
  fz::KeyValueStore::getInstance()->closeForTests();
  fz::KeyValueStore::getInstance()->open(mDataDir + "/settings.store");
  HostBridge::setHost(&mHost);
  HostBridge::setGrantListener(nullptr);
  PlayerInfo::getInstance()->init();
  if (TimeSystem::isRunning()) TimeSystem::stop();
  TimeSystem::start();  // rereads the counters of the fresh store
  KernelGame::getInstance()->setIsKeyboard(true);
  MainScene::resetForTests();
  FrontLinks::setLevelSceneFactory(nullptr);
  for (int w = 0; w < int(FrontLinks::Window::Count); ++w) FrontLinks::setWindowFactory(FrontLinks::Window(w), nullptr);

  fz::EventDispatcher* events = director->getEventDispatcher();
  for (const char* name : kEvents) {
    std::string key = name;
    events->addCustomEventListener(name, [this, key](fz::EventCustom*) { ++mEventCount[key]; });
  }
  fz::Audio::getInstance()->takePlayedEffects();
  mHost.takeCalls();
}

void ScreensTest::TearDown() {
  fz::Director::getInstance()->reset();
  fz::MainQueue::getInstance().drain();
  if (TimeSystem::isRunning()) TimeSystem::stop();
  HostBridge::setHost(nullptr);
  HostBridge::setGrantListener(nullptr);
  fz::HttpClient::getInstance()->setTransport(nullptr);
  fz::KeyValueStore::getInstance()->closeForTests();
  std::error_code ec;
  std::filesystem::remove_all(mDir, ec);
}

void ScreensTest::restartStore() {
  fz::KeyValueStore::getInstance()->closeForTests();
  fz::KeyValueStore::getInstance()->open(mDataDir + "/settings.store");
  PlayerInfo::getInstance()->init();
}

void ScreensTest::run(float seconds) {
  int frames = int(seconds * 60 + 0.5f);
  for (int i = 0; i < frames; ++i) fz::Director::getInstance()->tick(1.0f / 60);
}

void ScreensTest::tap(const fz::Vec2& point) {
  fz::Director* d = fz::Director::getInstance();
  d->queueTouchBegan(point);
  d->tick(1.0f / 60);
  d->queueTouchEnded(point);
  d->tick(1.0f / 60);
}

void ScreensTest::swipe(const fz::Vec2& from, const fz::Vec2& delta) {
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

void ScreensTest::tapNode(fz::Node* node) {
  ASSERT_NE(node, nullptr);
  fz::Size s = node->getContentSize();
  tap(node->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f)));
}

fz::Button* ScreensTest::findButton(const std::string& picture) {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  fz::Button* found = nullptr;
  if (!scene) return nullptr;
  scene->walkInDrawOrder([&](fz::Node* n) {
    auto* b = dynamic_cast<fz::Button*>(n);
    if (b && b->getNormalImageName() == picture && b->isTouchable()) found = b;
  });
  return found;
}

void ScreensTest::runScene(fz::Scene* scene) {
  ASSERT_NE(scene, nullptr);
  fz::Director* d = fz::Director::getInstance();
  if (d->getRunningScene()) d->replaceScene(scene);
  else d->runWithScene(scene);
  d->tick(1.0f / 60);
}

std::map<std::string, int> ScreensTest::takeEvents() {
  std::map<std::string, int> out;
  out.swap(mEventCount);
  return out;
}

std::vector<std::string> ScreensTest::takeEffects() { return fz::Audio::getInstance()->takePlayedEffects(); }

std::vector<std::string> ScreensTest::takeHostMethods() {
  std::vector<std::string> names;
  for (const auto& c : mHost.takeCalls()) names.push_back(c.method);
  return names;
}

bool ScreensTest::hostCalled(const std::vector<RecordingHost::Call>& calls, const std::string& method,
                             int firstArg) const {
  for (const auto& c : calls) {
    if (c.method != method || c.args.empty()) continue;
    if (const int* v = std::get_if<int>(&c.args[0]); v && *v == firstArg) return true;
  }
  return false;
}
