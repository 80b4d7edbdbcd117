/*
 * Sets up and clears away the surroundings in which the event windows are tested. SetUp() makes a
 * temporary data directory, points the director at generated placeholder resources, starts a
 * profile with a recording host, and then empties the records. Tests change the store, run scenes
 * and send taps through thin wrappers over windowkit. What happened is read back through the take
 * methods, which hand over the events, effects or host calls gathered since the last take, so each
 * check should take once and keep the result. TearDown() ends the profile before deleting its
 * directory.
 */
#include "EventsTestEnv.h"

#include <filesystem>
#include <fstream>

#include "../support/WindowTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/base/WallClock.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "events/EventWindows.h"
#include "player/HostBridge.h"
#include "screens/FrontLinks.h"

// Static because the tests share one set of generated files; SetUp() assigns it again for each
// test.
std::string EventsTest::sResDir;

namespace {
// The events SetUp() asks windowkit to count. A test that wants to check another event through
// takeEvents() has to add its name here.
const std::vector<std::string> kEvents = {"refreshLevelCoin", "refreshGameCoin", "refreshLife", "refreshProp"};

// Pictures whose size the layouts depend on; every other picture is a 60 x 60 square.
struct Sized {
  const char* name;
  int w, h;
};
// A picture whose size starts to matter to a layout or a tap position belongs in this table,
// otherwise it stays a small square.
const Sized kSized[] = {{"win_frame.png", 660, 830},        {"dayLoadBG.png", 580, 150},
                        {"dayLoadRect1BG.png", 146, 146},   {"dayLoadRect2BG.png", 466, 146},
                        {"Spring_Rank_BG.png", 680, 1040},  {"Spring_DH_BG.png", 690, 640},
                        {"Spring_BG_DH.png", 600, 520},     {"Spring_Play.png", 290, 112},
                        {"Package_PropBg.png", 136, 136},   {"Package_Message.png", 300, 210},
                        {"jiemian.png", 480, 540},          {"Spring_DH_Box1.png", 100, 100},
                        {"Spring_DH_Box4.png", 100, 100},   {"coin_frame.png", 560, 90},
                        {"MoonkeepIconBG.png", 450, 120},   {"level_coin_frame.png", 200, 60},
                        {"map1.jpg", 800, 1280}};

// The characters the event windows write: digits, '*', 'x', ':' and '/'.
const char* const kFontChars = "0123456789*x:/";

using windowkit::pngBytes;
using windowkit::writeFile;
}  // namespace

// Passed to resourceDirOnce() as a plain function, so it can use only the directory it is given
// and no state of a test.
void EventsTest::buildResources(const std::string& dir) {
  std::vector<std::string> pictures;
  // If the list can't be opened, the loop simply runs zero times and no error is raised; the fixed
  // names below then supply the pictures.
  std::ifstream names(std::string(FZ_SOURCE_DIR) + "/content/art/resource-names.txt");
  for (std::string line; std::getline(names, line);) {
    if (line.ends_with(".png") || line.ends_with(".jpg")) pictures.push_back(line);
    if (line.ends_with(".mp3")) writeFile(dir + "/" + line, "sound");
  }
  // What these tests touch, for a checkout without the shared list next to it.
  for (const char* n : {"dayLoadLife.png", "dayLoadgold.png", "dayLoadP.png", "dayLoadY.png", "dayLoadF.png",
                        "dayLoadAddMove5.png", "dayLoadReceive1.png", "dayLoadReceive2.png", "dayLoadReceiveIcon.png",
                        "dayLoadReceiveIcon2.png", "btn_coin_close1.png", "btn_coin_close2.png", "dayLoadWord.png",
                        "dayLoadCloseIcon.png", "dayLoadCloseIcon2.png", "Package_Txt.png", "X.png", "X2.png",
                        "Good.png", "Good2.png", "Bad.png", "Bad2.png", "Spring_BG.jpg", "Spring_Number0.png",
                        "Spring_Number1.png", "Spring_Number2.png", "btn_move_close.png", "Spring_word2.png",
                        "Spring_DH_Box2.png", "Spring_DH_Box3.png", "Spring_DH_Box5.png", "Spring_share_button.png",
                        "Spring_bug_button.png", "Spring_Close_button.png", "spring_X.png", "x.png",
                        // the map's buttons and badge
                        "RedPoint.png", "dayLoadIcon.png", "Package_Icon.png", "spring_icon.png", "shop_tubiao.png",
                        "MoonkeepIcon.png"})
    pictures.push_back(n);
  for (const std::string& n : pictures) writeFile(dir + "/" + n, pngBytes(60, 60));
  // Has to follow the squares, because names such as "map1.jpg" may be in the list too and the
  // sized picture must be the one that remains.
  for (const Sized& s : kSized) writeFile(dir + "/" + s.name, pngBytes(s.w, s.h));
  writeFile(dir + "/digits.png", pngBytes(256, 16));
  for (const char* fnt : {"day_load.fnt", "level_scene.fnt", "game_moves.fnt", "game_level.fnt"})
    writeFile(dir + "/" + fnt, windowkit::bitmapFontText(kFontChars));
  for (const char* sound : {"button.mp3", "replace_scene.mp3", "main_scene.mp3"}) writeFile(dir + "/" + sound, "sound");
  // The first font found on the machine is copied under the three names and the search stops. If
  // none is installed, no TTF is written and nothing fails here.
  for (const char* ttf : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                          "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"}) {
    if (std::filesystem::exists(ttf)) {
      std::filesystem::copy_file(ttf, dir + "/w9_BG.TTF", std::filesystem::copy_options::overwrite_existing);
      std::filesystem::copy_file(ttf, dir + "/Marker Felt.ttf", std::filesystem::copy_options::overwrite_existing);
      // copy_file() doesn't create missing directories, so this one must exist before the copy
      // into it.
      std::filesystem::create_directories(dir + "/fonts");
      std::filesystem::copy_file(ttf, dir + "/fonts/Marker Felt.ttf", std::filesystem::copy_options::overwrite_existing);
      break;
    }
  }
}

// The order matters: both directories must exist before the director and the profile are given
// their paths. A failed ASSERT_ here makes gtest skip the test body, but TearDown() still runs.
void EventsTest::SetUp() {
  mDir = windowkit::makeTempDir("events");
  ASSERT_FALSE(mDir.empty());
  mDataDir = mDir + "/data";
  std::filesystem::create_directories(mDataDir);
  sResDir = windowkit::resourceDirOnce("events", buildResources);
  ASSERT_FALSE(sResDir.empty());

  windowkit::resetDirector(sResDir, mDataDir);
  windowkit::startProfile(mDataDir, &mHost);
  EventWindows::install();
  windowkit::countEvents(mEventCount, kEvents);
  // Effects, host calls and the bridge's journal are three separate records. Each is emptied last,
  // so that nothing from the start-up above shows up in a test's first take.
  fz::Audio::getInstance()->takePlayedEffects();
  mHost.takeCalls();
  HostBridge::takeCallJournal();
}

void EventsTest::TearDown() {
  windowkit::endProfile();
  // The scene factory and the clock are shared by the whole process, so a factory or a frozen time
  // left by one test would carry over into the next.
  FrontLinks::setLevelSceneFactory(nullptr);
  fz::WallClock::unfreeze();
  // With an error_code, remove_all() reports a failed deletion there instead of throwing out of
  // TearDown().
  std::error_code ec;
  std::filesystem::remove_all(mDir, ec);
}

// Uses the same data directory again, so only what reached the disk is there afterwards.
void EventsTest::restartStore() { windowkit::restartStore(mDataDir); }

// Flushed at once, so the value is already on disk if the test restarts the store.
void EventsTest::setPlain(const std::string& key, int value) {
  fz::KeyValueStore::getInstance()->setInt(key, value);
  fz::KeyValueStore::getInstance()->flush();
}

void EventsTest::setFlag(const std::string& key, bool value) {
  fz::KeyValueStore::getInstance()->setBool(key, value);
  fz::KeyValueStore::getInstance()->flush();
}

void EventsTest::run(float seconds) { windowkit::runFor(seconds); }

void EventsTest::tap(const fz::Vec2& point) { windowkit::tap(point); }

void EventsTest::tapNode(fz::Node* node) { windowkit::tapNode(node); }

// The bare scene lets a test add a single layer with no map behind it.
fz::Scene* EventsTest::runEmptyScene() {
  fz::Scene* scene = fz::Scene::create();
  runScene(scene);
  return scene;
}

void EventsTest::runScene(fz::Scene* scene) { windowkit::runScene(scene); }

std::map<std::string, int> EventsTest::takeEvents() {
  std::map<std::string, int> out;
  // Swapping with an empty map returns the counts and resets them in one step, while mEventCount
  // stays the same object that was given to countEvents().
  out.swap(mEventCount);
  return out;
}

std::vector<std::string> EventsTest::takeEffects() { return fz::Audio::getInstance()->takePlayedEffects(); }

// Turns each recorded call into one line of text: the method GameExtraBonus with the ints 1, 7 and
// 10 becomes "GameExtraBonus(1,7,10)", and a call without arguments ends in "()". Tests compare
// against this exact form, so a change here means changing their expected strings.
std::vector<std::string> EventsTest::takeHostCalls() {
  std::vector<std::string> out;
  for (const auto& c : mHost.takeCalls()) {
    std::string text = c.method + "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
      if (i) text += ",";
      // get_if() gives null when the argument holds another type, so int and bool are tried first.
      // What remains must be a string, as std::get would throw on anything else; it is added
      // without quotes.
      if (const int* v = std::get_if<int>(&c.args[i])) text += std::to_string(*v);
      else if (const bool* b = std::get_if<bool>(&c.args[i])) text += *b ? "true" : "false";
      else text += std::get<std::string>(c.args[i]);
    }
    out.push_back(text + ")");
  }
  return out;
}
