// Touch comes back 0.2 s after the shuffle while its pieces still slide to their new cells (for
// 0.5 s). A link started on a sliding piece stops the piece's actions for its linked look; the
// piece must then stand on its cell, not stay where the slide was cut off.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/ResetLogic.h"

class ShuffleSlide : public boardtest::BoardTest {};

TEST_F(ShuffleSlide, APieceLinkedWhileItSlidesStandsOnItsCell) {
  setRecord({{18, 1}, {19, 1}, {20, 1}});
  openBoard(writeMap("slide.tmx", 5, 5, {}, false));
  KernelGame::setSrand(3);
  GameMap* map = GameMap::getGameMap();
  KernelGame::getInstance()->getResetLogic()->resetGame();
  tick(0.2f);
  int sliding = 0;
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      Box* box = map->getBox(r, c);
      if (!box || box->getPosition() == GameMap::getBoxPoint(r, c)) continue;
      ++sliding;
      box->showBoxLinked();
      tick(0.6f);
      EXPECT_EQ(box->getPosition(), GameMap::getBoxPoint(r, c)) << "linked while sliding at " << r << "," << c;
      box->hideBoxLinked();
    }
  }
  EXPECT_GT(sliding, 0) << "the shuffle moved nothing; the case needs another seed";
}
