// The fixture of the tests that open the real levels' boards: the build's generated resources on
// the game's search path and the level catalogue read, on a director at the desktop window's size.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameData.h"
#include "player/PlayerInfo.h"

inline bool haveRealLevels() {
  return std::filesystem::exists(std::string(FZ_RES_DIR) + "/map/level1.tmx") &&
         std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist");
}

class RealLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveRealLevels()) GTEST_SKIP() << "no level files in " << FZ_RES_DIR << " yet";
    fz::Director* director = fz::Director::getInstance();
    director->reset();
    director->setFrameSize(532, 852);
    director->setDesignResolutionSize(720, 1280);
    fz::FileUtils::getInstance()->setResourceRoot(FZ_RES_DIR);
    fz::FileUtils::getInstance()->setSearchPaths({"Chinese", "plist", "communalUI", "btn", "fonts", "map",
                                                  "other", "sound", "newYear", "res", "spring",
                                                  "InvitationFriend", "element", "prop"});
    fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
    fz::TextureCache::getInstance()->removeAllTextures();
    ASSERT_TRUE(GameData::getInstance()->initData());
  }
  void TearDown() override {
    fz::Director::getInstance()->reset();
    PlayerInfo::getInstance()->setCurLevelData(nullptr);
  }
};
