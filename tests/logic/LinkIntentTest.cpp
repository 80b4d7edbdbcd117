// The link's intents, called with cells as any input other than a finger would: they obey the same
// rules as the finger (where a link starts, which cell it may grow into, when a release is a move)
// and leave the board as the finger's gesture does.
#include "LogicTestSupport.h"

#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "level/GameInfo.h"

using namespace logictest;

namespace {

class LinkIntentTest : public LogicTest {
 protected:
  static size_t linkSize() { return map()->getLinkBoxArr().size(); }
  static bool cycleRunning() { return KernelGame::getInstance()->getEliminateLogic()->isCycleRunning(); }
};

}  // namespace

TEST_F(LinkIntentTest, CellsBuildAMoveStepByStep) {
  openMap(3, 3);
  EXPECT_FALSE(map()->growLinkInto(0, 1)) << "no link to grow";
  ASSERT_TRUE(map()->startLinkAt(0, 0));
  EXPECT_FALSE(map()->startLinkAt(1, 1)) << "a link is drawn already";
  EXPECT_FALSE(map()->growLinkInto(0, 2)) << "not a neighbour of the last cell";
  EXPECT_EQ(linkSize(), 1u);
  EXPECT_TRUE(map()->growLinkInto(0, 1));
  EXPECT_TRUE(map()->growLinkInto(0, 0)) << "back onto the last-but-one cell";
  EXPECT_EQ(linkSize(), 1u);
  EXPECT_TRUE(map()->growLinkInto(0, 1));
  EXPECT_TRUE(map()->growLinkInto(1, 1));
  EXPECT_TRUE(map()->growLinkInto(0, 0)) << "already linked, not the last-but-one: a step, nothing joins";
  EXPECT_EQ(linkSize(), 3u);
  map()->takeBackLastCell();
  EXPECT_EQ(map()->currentLink(), (model::Link{{0, 0}, {0, 1}}));
  EXPECT_TRUE(map()->growLinkInto(0, 2));
  EXPECT_EQ(map()->currentLink(), (model::Link{{0, 0}, {0, 1}, {0, 2}}));
  ASSERT_TRUE(map()->releaseLink());
  EXPECT_FALSE(map()->isLinkStateHeld()) << "the next link reads the board again";
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 19);
  EXPECT_TRUE(cycleRunning());
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_TRUE(map()->getLinkBoxArr().empty());
  ASSERT_TRUE(settle());
}

TEST_F(LinkIntentTest, TheRulesRefuseWhatTheFingerCannotDo) {
  // A peanut at (0, 1), a yellow jelly at (0, 2), a top wall on (1, 0) and (1, 1) over row 1.
  openMap(3, 3, {{101, 0, 1, ""}, {12, 0, 2, ""}, {71, 1, 0, ""}, {71, 1, 1, ""}});
  EXPECT_FALSE(map()->startLinkAt(0, 1)) << "a peanut starts nothing";
  EXPECT_FALSE(map()->isLinkStateHeld()) << "a refused start holds no reading of the board";
  EXPECT_FALSE(map()->startLinkAt(-1, 0)) << "outside the board";
  ASSERT_TRUE(map()->startLinkAt(1, 0));
  EXPECT_FALSE(map()->growLinkInto(2, 0)) << "through a wall";
  EXPECT_FALSE(map()->growLinkInto(2, 1)) << "through the wall line's corner";
  EXPECT_TRUE(map()->growLinkInto(0, 1)) << "a peanut joins a red link";
  EXPECT_FALSE(map()->growLinkInto(0, 2)) << "another colour";
  // Two cells are no move: the release drops the link and spends nothing.
  EXPECT_FALSE(map()->releaseLink());
  EXPECT_EQ(linkSize(), 2u);
  map()->cancelLink();
  EXPECT_FALSE(map()->isLinkStateHeld());
  EXPECT_TRUE(map()->getLinkBoxArr().empty());
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 20);
  EXPECT_FALSE(cycleRunning());
}

TEST_F(LinkIntentTest, NoMoveLeftTakesNoLink) {
  openMap(3, 1);
  GameInfo::getGameInfo()->refreshMove(-20);
  ASSERT_EQ(GameInfo::getGameInfo()->getMoves(), 0);
  ASSERT_TRUE(map()->startLinkAt(0, 0));
  ASSERT_TRUE(map()->growLinkInto(0, 1));
  ASSERT_TRUE(map()->growLinkInto(0, 2));
  EXPECT_FALSE(map()->releaseLink());
  map()->cancelLink();
  EXPECT_FALSE(cycleRunning());
}
