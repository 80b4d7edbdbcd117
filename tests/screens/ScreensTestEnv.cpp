#include "ScreensTestEnv.h"

#include <filesystem>
#include <fstream>

#include "../support/WindowTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "player/HostBridge.h"
#include "screens/MainScene.h"

namespace {
const std::vector<std::string> kEvents = {"refreshLevelCoin", "refreshGameCoin", "refreshLife", "refreshProp"};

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
const char* const kFontChars = "0123456789:Nxet";
}  // namespace

std::string ScreensTest::pngBytes(int width, int height) { return windowkit::pngBytes(width, height); }

void ScreensTest::writePicture(const std::string& name, int width, int height) {
  windowkit::writeFile((std::filesystem::path(mResDir) / name).string(), pngBytes(width, height));
}

void ScreensTest::buildResources() {
  // Every picture the game names, so that a screen missing one shows up as a real gap only.
  std::ifstream names(std::string(FZ_SOURCE_DIR) + "/content/art/resource-names.txt");
  std::vector<std::string> list;
  for (std::string line; std::getline(names, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.ends_with(".png") || line.ends_with(".jpg")) list.push_back(line);
    if (line.ends_with(".mp3")) windowkit::writeFile(mResDir + "/" + line, "sound");
  }
  if (list.empty()) {
    // Without the checklist, fall back to what these tests touch.
    for (const std::string& n : MainScene::getLoadList()) list.push_back(n);
  }
  for (const char* sound : {"button.mp3", "replace_scene.mp3", "main_scene.mp3"})
    windowkit::writeFile(mResDir + "/" + sound, "sound");
  std::string square = pngBytes(60, 60);
  for (const std::string& n : list) windowkit::writeFile((std::filesystem::path(mResDir) / n).string(), square);
  for (const Sized& s : kSized) writePicture(s.name, s.w, s.h);
  writePicture("digits.png", 256, 16);
  for (const char* fnt : {"game_moves.fnt", "level_scene.fnt", "game_level.fnt"})
    windowkit::writeFile(mResDir + "/" + fnt, windowkit::bitmapFontText(kFontChars));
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
  fz::installSdlImageDecoder();
  mDir = windowkit::makeTempDir("screens");
  ASSERT_FALSE(mDir.empty());
  mDataDir = mDir + "/data";
  std::filesystem::create_directories(mDataDir);
  // The resource folder is the same for every test: made once per run.
  mResDir = windowkit::resourceDirOnce("screens", [this](const std::string& dir) {
    mResDir = dir;
    buildResources();
  });
  ASSERT_FALSE(mResDir.empty());

  windowkit::resetDirector(mResDir, mDataDir);
  fz::HttpClient::getInstance()->setSynchronous(true);
  fz::HttpClient::getInstance()->setTransport(nullptr);
  windowkit::startProfile(mDataDir, &mHost);
  MainScene::resetForTests();
  windowkit::countEvents(mEventCount, kEvents);
  fz::Audio::getInstance()->takePlayedEffects();
  mHost.takeCalls();
}

void ScreensTest::TearDown() {
  windowkit::endProfile();
  HostBridge::setGrantListener(nullptr);
  fz::HttpClient::getInstance()->setTransport(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(mDir, ec);
}

void ScreensTest::restartStore() { windowkit::restartStore(mDataDir); }

void ScreensTest::run(float seconds) { windowkit::runFor(seconds); }

void ScreensTest::tap(const fz::Vec2& point) { windowkit::tap(point); }

void ScreensTest::swipe(const fz::Vec2& from, const fz::Vec2& delta) { windowkit::swipe(from, delta); }

void ScreensTest::tapNode(fz::Node* node) { windowkit::tapNode(node); }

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

void ScreensTest::runScene(fz::Scene* scene) { windowkit::runScene(scene); }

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
