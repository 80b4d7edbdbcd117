// Every level the content ships builds its board headless from the real catalogue, maps and
// pictures, with no missing resource. Skipped until the build has produced the level files.
#include <gtest/gtest.h>

#include <filesystem>

#include "BoardTestSupport.h"
#include "level/BoardHost.h"
#include "board/GameMap.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameData.h"
#include "level/GameInfo.h"
#include "player/PlayerInfo.h"

#include "RealLevelsFixture.h"

TEST_F(RealLevels, EveryLevelBuildsItsBoard) {
  boardtest::LogCapture log;
  int opened = 0;
  for (int level = 1; level <= GameData::kLevelCount; ++level) {
    std::string map = "level" + std::to_string(level) + ".tmx";
    if (!fz::FileUtils::getInstance()->isFileExist(map)) continue;  // the event record has no board
    ASSERT_NE(GameData::getInstance()->getLevelDataByLevel(level - 1), nullptr)
        << "level " << level << ": " << GameData::getInstance()->getRefusal(level - 1);
    std::string error;
    ASSERT_TRUE(BoardHost::openLevel(level, {}, &error)) << "level " << level << ": " << error;
    GameMap* board = GameMap::getGameMap();
    ASSERT_NE(board, nullptr);
    int playable = 0;
    for (int r = 0; r < board->getMapRow(); ++r) {
      for (int c = 0; c < board->getMapCol(); ++c) {
        Grid* grid = board->getGrid(r, c);
        ASSERT_NE(grid, nullptr) << "level " << level << " cell " << r << "," << c;
        // A cell that takes a random element has one: the record's draw and the pictures work.
        if (grid->getIsCanAddBox()) {
          EXPECT_NE(board->getBox(r, c), nullptr) << "level " << level;
        }
        if (board->getBox(r, c)) ++playable;
      }
    }
    EXPECT_GT(playable, 2) << "level " << level;
    EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), GameData::getInstance()->getLevelDataByLevel(level - 1)->getMoveNum());
    fz::Director::getInstance()->tick(1.0f / 60);  // the previous level's scene goes
    ++opened;
  }
  EXPECT_GE(opened, 120);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("missing resource"), std::string::npos) << line;
}
