// The sound levels: music and effects each a volume of 0-100 %, stored as the level while on beside
// the on/off switch. A store from before the levels (the switch alone) reads as 100 % or 0 %; a
// build that knows only the switches may switch them and the level follows; switching off and on
// again, even after a restart, gives back the level the player had; every level written leaves
// the switch a build without levels reads right.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/ScriptPipe.h"
#include "PlayerTestEnv.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"

namespace {

struct Stored {
  const char* what;
  int musicSwitch, musicVolume;  // -1: not in the store
  int expectMusic;
};

}  // namespace

TEST_F(PlayerTest, OldAndNewStoresReadAsLevels) {
  const Stored cases[] = {
      {"a fresh store", -1, -1, 100},
      {"an old store, music on", 1, -1, 100},
      {"an old store, music off", 0, -1, 0},
      {"a level", 1, 40, 40},
      {"a level, then an old build switched off", 0, 40, 0},
      {"a level switched off, then an old build switched on", 1, 40, 40},
      {"a level past 100", 1, 250, 100},
      {"a level below 0", 1, -7, 100},
  };
  for (const Stored& c : cases) {
    restart();
    SdStore::saveIntegerDataToSD("is_play_effect", 0);  // the effects read on their own
    if (c.musicSwitch >= 0) SdStore::saveIntegerDataToSD("is_play_music", c.musicSwitch);
    if (c.musicVolume != -1) SdStore::saveIntegerDataToSD("music_volume", c.musicVolume);
    PlayerInfo* p = PlayerInfo::getInstance();
    p->init();
    EXPECT_EQ(p->getMusicVolume(), c.expectMusic) << c.what;
    EXPECT_EQ(p->getMusicEnabled(), c.expectMusic > 0 ? 1 : 0) << c.what;
    EXPECT_EQ(p->getEffectVolume(), 0) << c.what;
    // Back to a clean store for the next case.
    p->saveMusicVolume(100);
    p->saveEffectVolume(100);
    SdStore::saveIntegerDataToSD("music_volume", -1);
  }
}

TEST_F(PlayerTest, LevelsAreStoredWithTheirSwitch) {
  PlayerInfo* p = PlayerInfo::getInstance();
  p->saveMusicVolume(35);
  p->saveEffectVolume(120);
  restart();
  EXPECT_EQ(p->getMusicVolume(), 35);
  EXPECT_EQ(p->getEffectVolume(), 100) << "a level is kept within 0-100";
  EXPECT_EQ(SdStore::getIntegerDataFromSD("is_play_music", -1), 1);

  p->saveMusicEnabled(false);
  EXPECT_EQ(p->getMusicVolume(), 0);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("is_play_music", -1), 0) << "an older build reads the music as off";
  restart();
  EXPECT_EQ(p->getMusicVolume(), 0);
  p->saveMusicEnabled(true);
  EXPECT_EQ(p->getMusicVolume(), 35) << "switching on after a restart gives back the level";

  p->saveEffectVolume(60);
  p->saveEffectEnabled(false);
  p->saveEffectEnabled(true);
  EXPECT_EQ(p->getEffectVolume(), 60) << "switching on gives back the level the player had";
  p->saveEffectVolume(0);
  EXPECT_EQ(p->getEffectEnabled(), 0);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("is_play_effect", -1), 0);
  p->saveEffectEnabled(true);
  EXPECT_EQ(p->getEffectVolume(), 60) << "level 0 is the switch off: the level before it comes back";
}

// The title's switches choose the level: each click a quarter down, to off, then back to full.
TEST(TitleSoundSwitches, StepTheLevels) {
  const std::string program = std::string(FZ_BIN_DIR) + "/fizzlemoor";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
  char tmpl[] = "/tmp/fz-volume-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  ASSERT_NE(dir, nullptr);
  scriptpipe::ScriptPipe pipe;
  ASSERT_TRUE(pipe.start(program, {"--headless", "--script", "-", "--data-dir", std::string(dir) + "/data", "--res",
                                   FZ_RES_DIR},
                         std::string(dir) + "/err.txt"));
  pipe.send("wait 3");
  pipe.send("press btn_setting.png");
  pipe.send("wait 1");
  std::vector<std::string> seen;
  for (int click = 0; click < 6; ++click) {
    pipe.send("press btn_music.png");
    pipe.send("store music_volume");
    pipe.send("store is_play_music");
    std::string volume, on;
    ASSERT_TRUE(pipe.readLine(volume) && pipe.readLine(on));
    auto value = [](const std::string& line) {
      rapidjson::Document doc;
      doc.Parse(line.c_str());
      return !doc.HasParseError() && doc.HasMember("value") && doc["value"].IsInt() ? std::to_string(doc["value"].GetInt())
                                                                                    : "?";
    };
    seen.push_back(value(volume) + "/" + value(on));
  }
  pipe.send("quit");
  EXPECT_EQ(pipe.finish(), 0);
  // The stored level while on stays 25 through off; the switch says off.
  EXPECT_EQ(seen, (std::vector<std::string>{"75/1", "50/1", "25/1", "25/0", "100/1", "75/1"}));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
