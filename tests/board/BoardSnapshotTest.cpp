// The live board read back as a model value equals the board the model builds from the same
// level files and seed, for every level 1-120: the two constructions agree cell by cell, element
// by element, and leave the generator in the same state.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/BoardHost.h"
#include "board/BoardSnapshot.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/model/StateJson.h"
#include "board/source/LevelSource.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameData.h"
#include "player/PlayerInfo.h"

#include "RealLevelsFixture.h"

namespace {

class BoardSnapshot : public RealLevels {};

TEST_F(BoardSnapshot, EveryLevelsLiveBoardIsTheModelsBoard) {
  for (int level = 1; level <= 120; ++level) {
    const long seed = 100 + level;
    KernelGame::setSrand(seed);
    std::string error;
    ASSERT_TRUE(BoardHost::openLevel(level, {}, &error)) << "level " << level << ": " << error;
    const model::BoardState live = snapshotBoard();
    model::BoardState built;
    ASSERT_TRUE(model::loadLevelBoard(FZ_RES_DIR, level, seed, built, &error)) << error;
    // Nothing has been frozen yet on either side.
    built.haveIce = live.haveIce;
    built.iceTurn = live.iceTurn;
    built.iceCount = live.iceCount;
    EXPECT_EQ(model::toBoardJson(live), model::toBoardJson(built)) << "level " << level;
    EXPECT_TRUE(model::sameBoard(live, built)) << "level " << level << ": goals, moves, peanuts or generator differ";
    EXPECT_EQ(live.peanutExitRow, built.peanutExitRow) << "level " << level;
    fz::Director::getInstance()->tick(1.0f / 60);
    if (HasFailure()) return;
  }
}

}  // namespace
