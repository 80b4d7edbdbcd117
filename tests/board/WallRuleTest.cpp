// The walls of a real map reach the rules: the board's state read from the map file decides the
// steps (the step rule itself, with the diagonal corner, is tabled in tests/model).
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardStage.h"
#include "board/GameMap.h"
#include "board/model/BoardRules.h"

class WallBoard : public boardtest::BoardTest {};

TEST_F(WallBoard, WallsReadFromTheMapDecideTheSteps) {
  // Top wall on (2,3) and right wall on (3,3): only the corner's own two cells are bounded.
  openBoard(writeMap("walls.tmx", 6, 6, {{71, 2, 3, ""}, {70, 3, 3, ""}, {72, 0, 0, ""}}));
  model::BoardState s;
  ASSERT_TRUE(boardstage::readState(GameMap::getGameMap(), s));
  EXPECT_FALSE(s.canStep(2, 3, model::kDirUp));
  EXPECT_FALSE(s.canStep(3, 3, model::kDirRight));
  EXPECT_TRUE(s.canStep(2, 3, model::kDirUpRight));
  EXPECT_FALSE(s.canStep(2, 4, model::kDirUpLeft));  // bounds the target (3,3)
  EXPECT_FALSE(s.canStep(0, 0, model::kDirRight));   // a double wall counts too
  EXPECT_TRUE(s.canStep(0, 0, model::kDirUp));
}
