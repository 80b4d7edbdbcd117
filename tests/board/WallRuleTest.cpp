// Which steps between cells the walls allow: orthogonal steps across a wall, and diagonal steps
// across a corner, which two wall halves close when they form a line or bound the start or the
// target cell, but not when they bound one of the two other cells.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "BoardTestSupport.h"
#include "board/GameMap.h"

namespace {

// Walls as (row, col, dir): dir 0 = top edge, dir 2 = right edge.
using Walls = std::set<std::tuple<int, int, int>>;

bool canStep(const Walls& walls, int row, int col, int dir) {
  auto has = [&walls](int r, int c, int d) { return walls.count({r, c, d}) > 0; };
  return GameMap::isCanLinkInDirection(has, row, col, dir);
}

constexpr int kUp = 0, kUpLeft = 1, kLeft = 2, kDownLeft = 3, kDown = 4, kDownRight = 5, kRight = 6,
              kUpRight = 7;

// The direction back from the target of a step.
int reverse(int dir) { return (dir + 4) % 8; }

}  // namespace

TEST(WallRule, DirectionTable) {
  const int expected[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int d = 0; d < 8; ++d) {
    EXPECT_EQ(GameMap::mDirectionArr[d][0], expected[d][0]) << d;
    EXPECT_EQ(GameMap::mDirectionArr[d][1], expected[d][1]) << d;
  }
  EXPECT_EQ(GameMap::mFourDirection[0], 0);
  EXPECT_EQ(GameMap::mFourDirection[1], 4);
  EXPECT_EQ(GameMap::mFourDirection[2], 2);
  EXPECT_EQ(GameMap::mFourDirection[3], 6);
}

TEST(WallRule, TopWallBlocksOnlyItsOwnEdgeBothWays) {
  Walls walls = {{2, 3, 0}};
  EXPECT_FALSE(canStep(walls, 2, 3, kUp));
  EXPECT_FALSE(canStep(walls, 3, 3, kDown));
  EXPECT_TRUE(canStep(walls, 2, 4, kUp));
  EXPECT_TRUE(canStep(walls, 3, 4, kDown));
  EXPECT_TRUE(canStep(walls, 2, 3, kLeft));
  EXPECT_TRUE(canStep(walls, 2, 3, kRight));
}

TEST(WallRule, RightWallBlocksOnlyItsOwnEdgeBothWays) {
  Walls walls = {{2, 3, 2}};
  EXPECT_FALSE(canStep(walls, 2, 3, kRight));
  EXPECT_FALSE(canStep(walls, 2, 4, kLeft));
  EXPECT_TRUE(canStep(walls, 2, 2, kRight));
  EXPECT_TRUE(canStep(walls, 3, 3, kRight));
  EXPECT_TRUE(canStep(walls, 2, 3, kUp));
  EXPECT_TRUE(canStep(walls, 2, 3, kDown));
}

TEST(WallRule, DiagonalUpRightFromTwoThree) {
  struct Case { const char* what; Walls walls; bool open; };
  const Case cases[] = {
      {"no wall", {}, true},
      {"top of (2,3) alone", {{2, 3, 0}}, true},
      {"right of (2,3) alone", {{2, 3, 2}}, true},
      {"tops of (2,3) and (2,4): horizontal line", {{2, 3, 0}, {2, 4, 0}}, false},
      {"rights of (2,3) and (3,3): vertical line", {{2, 3, 2}, {3, 3, 2}}, false},
      {"top and right of (2,3): bound the start", {{2, 3, 0}, {2, 3, 2}}, false},
      {"right of (3,3) and top of (2,4): bound the target", {{3, 3, 2}, {2, 4, 0}}, false},
      {"top of (2,3) and right of (3,3): bound (3,3)", {{2, 3, 0}, {3, 3, 2}}, true},
      {"right of (2,3) and top of (2,4): bound (2,4)", {{2, 3, 2}, {2, 4, 0}}, true},
      {"walls of other corners", {{2, 2, 0}, {1, 3, 2}, {3, 4, 0}, {3, 4, 2}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canStep(c.walls, 2, 3, kUpRight), c.open) << c.what;
    // The same corner crossed the other way.
    EXPECT_EQ(canStep(c.walls, 3, 4, kDownLeft), c.open) << c.what << " (back)";
  }
}

TEST(WallRule, DiagonalUpLeftAndDownRightUseTheirOwnCorner) {
  // Stepping up-left from (2,4) to (3,3) crosses the same corner as above, with the start in the
  // lower-right cell and the target in the upper-left one.
  struct Case { const char* what; Walls walls; bool open; };
  const Case cases[] = {
      {"horizontal line", {{2, 3, 0}, {2, 4, 0}}, false},
      {"vertical line", {{2, 3, 2}, {3, 3, 2}}, false},
      {"bound the start (2,4): its top and its left", {{2, 4, 0}, {2, 3, 2}}, false},
      {"bound the target (3,3): its bottom and its right", {{2, 3, 0}, {3, 3, 2}}, false},
      {"bound (2,3)", {{2, 3, 0}, {2, 3, 2}}, true},
      {"bound (3,4)", {{2, 4, 0}, {3, 3, 2}}, true},
      {"one half", {{3, 3, 2}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canStep(c.walls, 2, 4, kUpLeft), c.open) << c.what;
    EXPECT_EQ(canStep(c.walls, 3, 3, kDownRight), c.open) << c.what << " (back)";
  }
}

TEST(WallRule, EveryStepIsAllowedOrRefusedTheSameBothWays) {
  // All pairs of the four halves around the corner of (2,3)-(3,4), in all four diagonals.
  const std::tuple<int, int, int> halves[4] = {{2, 3, 0}, {2, 4, 0}, {2, 3, 2}, {3, 3, 2}};
  for (int mask = 0; mask < 16; ++mask) {
    Walls walls;
    for (int i = 0; i < 4; ++i)
      if (mask & (1 << i)) walls.insert(halves[i]);
    EXPECT_EQ(canStep(walls, 2, 3, kUpRight), canStep(walls, 3, 4, reverse(kUpRight))) << mask;
    EXPECT_EQ(canStep(walls, 2, 4, kUpLeft), canStep(walls, 3, 3, reverse(kUpLeft))) << mask;
    // Three or four halves always close the corner for every crossing.
    if (__builtin_popcount(unsigned(mask)) >= 3) {
      EXPECT_FALSE(canStep(walls, 2, 3, kUpRight)) << mask;
      EXPECT_FALSE(canStep(walls, 2, 4, kUpLeft)) << mask;
    }
  }
}

class WallBoard : public boardtest::BoardTest {};

TEST_F(WallBoard, WallsReadFromTheMapDecideTheSteps) {
  // Top wall on (2,3) and right wall on (3,3): only the corner's own two cells are bounded.
  openBoard(writeMap("walls.tmx", 6, 6, {{71, 2, 3, ""}, {70, 3, 3, ""}, {72, 0, 0, ""}}));
  GameMap* map = GameMap::getGameMap();
  EXPECT_FALSE(map->isCanLinkInDirection(fz::Vec2(2, 3), kUp));
  EXPECT_FALSE(map->isCanLinkInDirection(fz::Vec2(3, 3), kRight));
  EXPECT_TRUE(map->isCanLinkInDirection(fz::Vec2(2, 3), kUpRight));
  EXPECT_FALSE(map->isCanLinkInDirection(fz::Vec2(2, 4), kUpLeft));  // bounds the target (3,3)
  EXPECT_FALSE(map->isCanLinkInDirection(fz::Vec2(0, 0), kRight));   // a double wall counts too
  EXPECT_TRUE(map->isCanLinkInDirection(fz::Vec2(0, 0), kUp));
}
