// Whom the board tells while level scenes come and go: the running level scene's listener, kept
// when a level that cannot be built is refused, and taken off the board when the scene goes, so
// no board report reaches a scene that no longer exists. An event's next board that cannot be
// made leaves the board in play whole.
#include <string>
#include <vector>

#include "GuideTestSupport.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/LevelListener.h"

namespace guidetest {

TEST_F(GuideTest, TheBoardHearsTheRunningLevelSceneAndNothingOnceItHasGone) {
  KernelGame* kernel = KernelGame::getInstance();
  ASSERT_TRUE(openLevel(5));
  BoardListener* first = kernel->getListener();
  ASSERT_NE(dynamic_cast<LevelListener*>(first), nullptr) << "the level scene gives its own listener";
  // It speaks for the level: the goals are the goal display's.
  ASSERT_NE(first->goals(), nullptr);
  EXPECT_EQ(first->goals(), &GameInfo::getGameInfo()->getGoals());
  EXPECT_TRUE(first->shuffleWhenStuck());

  // A level whose board cannot be built is refused and leaves the running one's listener.
  EXPECT_EQ(GameScene::create("no_such_board.tmx", false), nullptr);
  EXPECT_EQ(kernel->getListener(), first);
  EXPECT_NE(GameScene::getGameMap(), nullptr) << "the running level's board stays";
  tick(2.0f / 60);
  EXPECT_EQ(kernel->getListener(), first);
  mLog.emplace();  // the refused board's missing file was logged on purpose

  // A second level replaces the first: the board hears the new scene only.
  ASSERT_TRUE(openLevel(6));
  BoardListener* second = kernel->getListener();
  ASSERT_NE(dynamic_cast<LevelListener*>(second), nullptr);
  EXPECT_NE(second, first);

  // The level scene leaves for a plain screen: its listener leaves the board with it.
  fz::Director::getInstance()->replaceScene(fz::Scene::create());
  tick(3.0f / 60);
  EXPECT_EQ(kernel->getListener(), nullptr);
}

TEST_F(GuideTest, AnEventBoardThatCannotBeMadeLeavesTheBoardInPlayWhole) {
  ASSERT_TRUE(openLevel(5));
  ASSERT_TRUE(settle());
  GameMap* board = GameScene::getGameMap();
  ASSERT_NE(board, nullptr);
  std::vector<Box*> pieces;
  for (int r = 0; r < board->getMapRow(); ++r)
    for (int c = 0; c < board->getMapCol(); ++c)
      if (Box* box = board->getBox(r, c)) pieces.push_back(box);
  ASSERT_FALSE(pieces.empty());

  // The boards' folder is out of reach: the next board's map cannot be read.
  fz::FileUtils* files = fz::FileUtils::getInstance();
  const std::vector<std::string> paths = files->getSearchPaths();
  files->setSearchPaths({"other"});
  ASSERT_TRUE(KernelGame::getInstance()->getListener()->nextEventBoard());
  files->setSearchPaths(paths);
  mLog.emplace();  // the unreadable map was logged on purpose
  tick(3.5f);

  EXPECT_EQ(GameScene::getGameMap(), board) << "the board in play stays the live one";
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  size_t k = 0;
  for (int r = 0; r < board->getMapRow(); ++r) {
    for (int c = 0; c < board->getMapCol(); ++c) {
      Box* box = board->getBox(r, c);
      if (!box) continue;
      ASSERT_LT(k, pieces.size());
      EXPECT_EQ(box, pieces[k]) << "(" << r << ", " << c << ")";
      EXPECT_NE(box->getParent(), nullptr) << "(" << r << ", " << c << ")";
      EXPECT_TRUE(box->isVisible() && box->getOpacity() == 255) << "(" << r << ", " << c << ")";
      ++k;
    }
  }
  EXPECT_EQ(k, pieces.size()) << "every element still stands in its cell";
}

}  // namespace guidetest
