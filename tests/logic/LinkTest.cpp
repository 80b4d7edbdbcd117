// Linking by touch: growing, stepping back, the wall and colour rules, the combined effect of the
// specials in a link, the link tone and what a release does.
#include "LogicTestSupport.h"

#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameInfo.h"

using namespace logictest;

namespace {

class LinkTest : public LogicTest {
 protected:
  static void moveTo(int row, int col) {
    fz::Director::getInstance()->queueTouchMoved(cellPoint(row, col));
    tick(1.0f / 60);
  }
  static size_t linkSize() { return map()->getLinkBoxArr().size(); }
};

TEST_F(LinkTest, SteppingBackRemovesTheLastElementItsLineAndItsEffect) {
  openMap(3, 3);
  Box* special = placeSpecial(0, 2, 1);
  drag({{0, 0}, {0, 1}, {0, 2}}, false);
  ASSERT_EQ(linkSize(), 3u);
  EXPECT_EQ(map()->getLinkLineCount(), 2u);
  EXPECT_EQ(map()->getEffectsBoxArr().size(), 1u);
  EXPECT_EQ(special->getTempBoxEffect(), 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"connect_1.mp3", "connect_2.mp3", "connect_3.mp3"}));

  moveTo(0, 1);
  ASSERT_EQ(linkSize(), 2u);
  EXPECT_EQ(map()->getLastBox(), box(0, 1));
  EXPECT_EQ(map()->getLinkLineCount(), 1u);
  EXPECT_TRUE(map()->getEffectsBoxArr().empty());
  EXPECT_EQ(box(0, 1)->getTempBoxEffect(), 0);
  EXPECT_EQ(box(0, 1)->getTempSpecialIcon(), nullptr);
  // The special is out of the link again: its own effect and icon are back.
  EXPECT_EQ(special->getTempBoxEffect(), 1);
  EXPECT_TRUE(special->getSpecialIcon()->isVisible());
  // The tone of the length before the step back.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"connect_3.mp3"}));
  lift({0, 1});
}

TEST_F(LinkTest, PassingOverAnElementAlreadyLinkedChangesNothing) {
  openMap(3, 3);
  drag({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false);
  ASSERT_EQ(linkSize(), 4u);
  moveTo(0, 0);  // the first element, not the last but one
  EXPECT_EQ(linkSize(), 4u);
  EXPECT_EQ(map()->getLastBox(), box(1, 0));
  lift({0, 0});
}

struct CompoundCase {
  std::vector<int> effects;  // carried by the first elements of the link, in order
  int expected;
  int bombNum;
};

class CompoundTest : public LinkTest, public ::testing::WithParamInterface<CompoundCase> {};

TEST_P(CompoundTest, TheLastElementPreviewsTheCombination) {
  const CompoundCase& c = GetParam();
  openMap(6, 1);
  std::vector<Cell> path;
  for (size_t i = 0; i < c.effects.size(); ++i) {
    placeSpecial(0, int(i), c.effects[i]);
    path.push_back({0, int(i)});
  }
  path.push_back({0, int(c.effects.size())});
  drag(path, false);
  ASSERT_EQ(linkSize(), path.size());
  Box* last = map()->getLastBox();
  EXPECT_EQ(last->getTempBoxEffect(), c.expected);
  EXPECT_EQ(last->getBombNum(), c.bombNum);
  EXPECT_EQ(last->getTempSpecialIcon() != nullptr, c.expected != 0);
  // Only the last element fires; the others carry nothing while linked.
  for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_EQ(box(0, int(i))->getTempBoxEffect(), 0) << i;
  lift(path.back());
}

INSTANTIATE_TEST_SUITE_P(Table, CompoundTest,
                         ::testing::Values(CompoundCase{{}, 0, 1}, CompoundCase{{1}, 1, 1}, CompoundCase{{2}, 2, 1},
                                           CompoundCase{{3}, 3, 1}, CompoundCase{{1, 1}, 5, 1},
                                           CompoundCase{{2, 2}, 5, 1}, CompoundCase{{1, 3}, 8, 1},
                                           CompoundCase{{3, 3}, 3, 2}, CompoundCase{{3, 3, 3, 2}, 8, 3},
                                           CompoundCase{{1, 2, 1}, 9, 1}, CompoundCase{{3, 1, 2, 2}, 10, 1}));

TEST_F(LinkTest, ACancelledLinkRestoresIconsEffectsAndBombStrength) {
  openMap(4, 1);
  Box* a = placeSpecial(0, 0, 3);
  Box* b = placeSpecial(0, 1, 3);
  drag({{0, 0}, {0, 1}}, false);
  ASSERT_EQ(b->getBombNum(), 2);
  lift({0, 1});  // two elements: not a move
  EXPECT_TRUE(map()->getLinkBoxArr().empty());
  EXPECT_EQ(map()->getLinkLineCount(), 0u);
  for (Box* s : {a, b}) {
    EXPECT_EQ(s->getTempBoxEffect(), 3);
    EXPECT_EQ(s->getBombNum(), 1);
    EXPECT_EQ(s->getTempSpecialIcon(), nullptr);
    EXPECT_TRUE(s->getSpecialIcon()->isVisible());
  }
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 20);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_FALSE(KernelGame::getInstance()->getEliminateLogic()->isCycleRunning());
}

TEST_F(LinkTest, AReleasedLinkOfThreeUsesOneMoveAndStartsTheCycle) {
  openMap(3, 3);
  drag({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 19);
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_TRUE(KernelGame::getInstance()->getEliminateLogic()->isCycleRunning());
  EXPECT_TRUE(map()->getLinkBoxArr().empty());
  EXPECT_EQ(map()->getLinkLineCount(), 0u);
  // The board is busy: a new gesture is refused as a whole.
  EXPECT_FALSE(map()->touchBeganAt(GameMap::getGridPoint(1, 1)));
  ASSERT_TRUE(settle());
}

TEST_F(LinkTest, ASecondFingerIsRefusedWhileLinking) {
  openMap(3, 3);
  drag({{0, 0}, {0, 1}}, false);
  EXPECT_FALSE(map()->touchBeganAt(GameMap::getGridPoint(2, 2)));
  lift({0, 1});
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
}

TEST_F(LinkTest, APeanutStartsNothingButJoinsARedLinkWithItsOwnPicture) {
  openMap(3, 1, {{101, 0, 1, ""}, {12, 0, 2, ""}});
  drag({{0, 1}}, false);
  EXPECT_TRUE(map()->getLinkBoxArr().empty());
  lift({0, 1});
  drag({{0, 0}, {0, 1}, {0, 2}}, false);
  ASSERT_EQ(linkSize(), 2u);  // the yellow one does not match
  Box* peanut = box(0, 1);
  EXPECT_EQ(peanut->getSpriteFrame(), fz::SpriteFrameCache::getInstance()->getSpriteFrameByName("qh_huasheng.png"));
  EXPECT_EQ(box(0, 0)->getSpriteFrame(), fz::SpriteFrameCache::getInstance()->getSpriteFrameByName("red2.png"));
  lift({0, 2});
  EXPECT_EQ(box(0, 0)->getSpriteFrame(), fz::SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"));
}

TEST_F(LinkTest, ADiagonalThroughAClosedCornerIsNotTaken) {
  // Top walls on (0, 0) and (0, 1): the whole horizontal line through the corner.
  openMap(3, 3, {{71, 0, 0, ""}, {71, 0, 1, ""}});
  drag({{0, 0}, {1, 1}}, false);
  EXPECT_EQ(linkSize(), 1u);
  lift({1, 1});
  // Half of the line alone leaves the corner open.
  openMap(3, 3, {{71, 0, 0, ""}});
  drag({{0, 0}, {1, 1}}, false);
  EXPECT_EQ(linkSize(), 2u);
  lift({1, 1});
}

TEST_F(LinkTest, ATutorialPathRestrictsWhereALinkMayGoAndWhatCountsAsAMove) {
  openMap(4, 2);
  map()->setGuidePath({{0, 0}, {0, 1}, {0, 2}});
  // Off the path nothing starts.
  drag({{1, 0}, {1, 1}, {1, 2}}, false);
  EXPECT_TRUE(map()->getLinkBoxArr().empty());
  lift({1, 2});
  // On the path but shorter than it: dropped, no move.
  drag({{0, 0}, {0, 1}, {0, 2}, {0, 3}}, false);
  EXPECT_EQ(linkSize(), 3u);  // (0, 3) is off the path
  moveTo(0, 1);
  lift({0, 1});
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 20);
  // The path itself, from its first cell to its last: a move, and the path is cleared.
  drag({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), 19);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(map()->getGuidePath().empty());
}

TEST(LinkToneTest, RisesToFifteenThenFallsAndNeverNamesAMissingTone) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {15, 15}, {16, 14}, {20, 10}, {29, 1}, {30, 1}, {31, 1}, {81, 1}};
  for (auto [length, tone] : cases)
    EXPECT_EQ(GameMap::getLinkSoundName(length), "connect_" + std::to_string(tone) + ".mp3") << length;
}

TEST_F(LinkTest, TheToneFollowsTheLengthOfALongLink) {
  openMap(9, 3);
  std::vector<Cell> snake;
  for (int c = 0; c < 9; ++c) snake.push_back({0, c});
  for (int c = 8; c >= 0; --c) snake.push_back({1, c});
  snake.push_back({2, 0});
  snake.push_back({2, 1});
  drag(snake, false);
  ASSERT_EQ(linkSize(), 20u);
  std::vector<std::string> expected;
  for (int n = 1; n <= 20; ++n) expected.push_back(GameMap::getLinkSoundName(n));
  EXPECT_EQ(sounds(), expected);
  EXPECT_EQ(expected[14], "connect_15.mp3");
  EXPECT_EQ(expected[15], "connect_14.mp3");
  EXPECT_EQ(expected[19], "connect_10.mp3");
  lift({2, 1});
  ASSERT_TRUE(settle());
}

}  // namespace
