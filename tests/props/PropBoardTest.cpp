// The boosters on the board, aimed and fired through the board layer's touch handlers with a
// stand-in booster bar: the donut's square, the glass jar's colour, the ice's freeze and thaw,
// payment, and that none of them spends a move.
#include <algorithm>

#include "PropsTestSupport.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "board/PropLogic.h"
#include "level/GameInfo.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"

using propstest::PropsTest;

namespace {

PropLogic* prop() { return KernelGame::getInstance()->getPropLogic(); }

// The 3 is what a player has before anything is stored, so a fresh store reads as three boosters.
// A check for 3 therefore means that nothing was spent.
int owned(const char* key) { return SdStore::getIntegerDataFromSD(key, 3); }

// The goals and their progress are parallel arrays, matched by position. A type that is no goal of
// the level gives -1, which can't be taken for a goal with no progress.
int progressOf(int type) {
  GameInfo* info = GameInfo::getGameInfo();
  const std::vector<Target> targets = info->getTargetArr();
  const std::vector<int> progress = info->getTargetProgressArr();
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].type == type) return progress[i];
  return -1;
}

bool played(const std::vector<std::string>& sounds, const std::string& name) {
  return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// Turns the cells into plain pairs so that they can be compared with a literal list. The order is
// kept, so a comparison also fixes the order in which the cells were collected.
std::vector<std::pair<int, int>> cellsOf(const std::vector<Coord>& coords) {
  std::vector<std::pair<int, int>> out;
  for (const Coord& c : coords) out.emplace_back(c.row, c.col);
  return out;
}

}  // namespace

// ----------------------------------------------------------------------------- donut

TEST_F(PropsTest, DonutInTheCornerClearsOnlyTheFourCellsThere) {
  // The goals are pairs of type and amount, followed by the moves. 99 is far more than a test
  // pops, so the goals serve as counters and are not reached.
  openFixture("donut_corner", {{18, 99}, {19, 99}, {20, 99}, {21, 99}}, 20);
  aim(PropLogic::kDonut, 0, 0);
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch()) << "the board is busy from the release";
  EXPECT_TRUE(played(sounds(), "donut.mp3"));
  ASSERT_TRUE(settle());
  // One copy supplies both ends of the range for count, which must belong to the same vector.
  const std::vector<std::string> cycleSounds = sounds();
  EXPECT_EQ(std::count(cycleSounds.begin(), cycleSounds.end(), "eliminate.mp3"), 1)
      << "the square pops at once, not one element after another";
  EXPECT_EQ(progressOf(21), 4) << "the four green cells of the corner";
  EXPECT_EQ(progressOf(19), 0) << "nothing outside the square pops";
  EXPECT_EQ(progressOf(20), 0);
  EXPECT_EQ(moves(), 20) << "a booster spends no move";
  EXPECT_EQ(mSelectedId, -1) << "the cycle clears the bar's selection";
  EXPECT_EQ(mClearCount, 1);
  // The stock pays first: 3 becomes 2 and the 100 coins stay untouched.
  EXPECT_EQ(owned("prop_donut"), 2) << "one donut from stock";
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 100);
}

TEST_F(PropsTest, DonutSquareLeavesOutHolesAndTheEdgeOfTheBoard) {
  openFixture("donut_hole", {{18, 99}}, 20);
  // Only the choice of cells is tested here, so the booster is selected directly and never fired.
  // The board stays the same for all cases.
  mSelectedId = PropLogic::kDonut;
  struct Case {
    int row, col;
    std::vector<std::pair<int, int>> cells;
  };
  // (2,1) is a hole, (1,2) a pass-through hole; the board is 3 x 4.
  const Case cases[] = {
      {1, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 2}}},
      {0, 3, {{0, 2}, {0, 3}, {1, 3}}},
      {2, 3, {{1, 3}, {2, 2}, {2, 3}}},
  };
  for (const Case& c : cases) {
    // The check also records the aimed cell and its square, which the two getters below return. It
    // has to succeed before they are read.
    ASSERT_TRUE(prop()->isCanUseProp(GameMap::getGridPoint(c.row, c.col))) << c.row << "," << c.col;
    EXPECT_EQ(prop()->getUsePropCoord(), Coord(c.row, c.col));
    EXPECT_EQ(cellsOf(prop()->getPropSelectArr()), c.cells) << c.row << "," << c.col;
  }
  // Neither kind of hole, nor a point off the board, takes the donut.
  EXPECT_FALSE(prop()->isCanUseProp(GameMap::getGridPoint(2, 1)));
  EXPECT_FALSE(prop()->isCanUseProp(GameMap::getGridPoint(1, 2)));
  EXPECT_FALSE(prop()->isCanUseProp(GameMap::getGridPoint(-1, 0)));
}

TEST_F(PropsTest, DonutAimedAtAHoleFiresNothingAndCostsNothing) {
  openFixture("donut_hole", {{18, 99}}, 20);
  aim(PropLogic::kDonut, 2, 1);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_FALSE(KernelGame::getInstance()->getEliminateLogic()->isCycleRunning());
  EXPECT_EQ(mSelectedId, PropLogic::kDonut) << "a missed aim leaves the selection for the next touch to clear";
  EXPECT_EQ(owned("prop_donut"), 3);
  // The next touch, once the bar has let go of the booster, is a link again.
  mSelectedId = -1;
  // An ordinary link of three costs a move, so 20 becomes 19. This proves that the missed aim has
  // not left the board stuck in aiming.
  drag({{0, 0}, {1, 1}, {2, 0}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(moves(), 19);
}

TEST_F(PropsTest, DonutHitsTheCoversInItsSquareAsAnEffect) {
  openFixture("donut_covers", {{20, 99}}, 20);
  aim(PropLogic::kDonut, 1, 1);
  ASSERT_TRUE(settle());
  // Sugar survives the hit with one layer left, while the package below is gone after a single
  // one.
  EXPECT_EQ(grid(1, 1)->getSugarLife(), 1) << "sugar loses one layer";
  EXPECT_EQ(grid(1, 2)->getPackage(), nullptr) << "an effect removes a package";
  // The element under it was not popped; freed, it falls into the emptied cell below.
  ASSERT_NE(box(0, 2), nullptr);
  // Row 0 is the bottom row, so the freed element falls from (1,2) to (0,2). Its type and the
  // unchanged progress together show that it moved and was not popped.
  EXPECT_EQ(box(0, 2)->getBoxType(), 20);
  EXPECT_EQ(progressOf(20), 0);
  EXPECT_EQ(moves(), 20);
}

TEST_F(PropsTest, AnAimTheBarRefusesFiresNothing) {
  openFixture("donut_corner", {{21, 99}}, 20);
  mBarAllows = false;
  aim(PropLogic::kDonut, 1, 1);
  // A fixed second instead of settle, as no cycle is expected: it gives an effect started by
  // mistake time to show.
  tick(1);
  EXPECT_EQ(progressOf(21), 0);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_EQ(owned("prop_donut"), 3);
}

TEST_F(PropsTest, ABoosterOwnedOutIsPaidWithCoins) {
  // Must be stored before the booster is used; without it the stock would read as 3 and no coins
  // would be taken.
  SdStore::saveIntegerDataToSD("prop_donut", 0);
  openFixture("donut_corner", {{21, 99}}, 20);
  aim(PropLogic::kDonut, 0, 0);
  ASSERT_TRUE(settle());
  // 100 - 70 = 30. The stock stays at 0 and doesn't go negative.
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 30) << "70 coins for the donut";
  EXPECT_EQ(owned("prop_donut"), 0);
  EXPECT_EQ(progressOf(21), 4);
}

TEST_F(PropsTest, SpecialElementsInTheSquareChain) {
  openFixture("donut_corner", {{19, 99}, {20, 99}, {21, 99}}, 20);
  placeSpecial(1, 1, 2);  // a green column element inside the square
  aim(PropLogic::kDonut, 0, 0);
  ASSERT_TRUE(settle());
  // The special element counts as one of the four in the square. Its effect adds the two cells of
  // its column above the square, one of each other colour.
  EXPECT_EQ(progressOf(21), 4);
  EXPECT_EQ(progressOf(19), 1) << "the column above the square goes too";
  EXPECT_EQ(progressOf(20), 1);
}

// ----------------------------------------------------------------------------- glass jar

TEST_F(PropsTest, JarOnARedBearTakesEveryLinkableRedElement) {
  openFixture("jar_bear", {{18, 99}, {30, 9}, {8, 9}}, 20);
  ASSERT_NE(box(0, 0), nullptr);
  // The bear's starting number is checked first, because the result below is a difference from it.
  ASSERT_EQ(box(0, 0)->getBearNum(), 9);
  aim(PropLogic::kBottle, 0, 0);
  EXPECT_TRUE(played(sounds(), "bottle.mp3"));
  // The jar flies for 0.8 s and its collection plays for 1.3 s before anything pops.
  tick(1.5f);
  EXPECT_FALSE(KernelGame::getInstance()->getEliminateLogic()->isCycleRunning());
  EXPECT_NE(box(0, 2), nullptr);
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch());
  ASSERT_TRUE(settle());
  // Four red jelly counted: the bear loses four. The one under cowhide only loses the cowhide,
  // the one under the package is not taken.
  ASSERT_NE(box(0, 0), nullptr);
  // 9 - 4 = 5. The bear counts the jelly under cowhide too, but the goal below counts only what
  // popped, so it stands at 3.
  EXPECT_EQ(box(0, 0)->getBearNum(), 5);
  EXPECT_EQ(progressOf(18), 3);
  EXPECT_EQ(progressOf(30), 1);
  // The cover is gone and the jelly below it is still there: one hit takes the cover or the
  // element, not both.
  EXPECT_EQ(grid(1, 1)->getCowhide(), nullptr);
  ASSERT_NE(box(1, 1), nullptr);
  EXPECT_EQ(box(1, 1)->getBoxType(), 18);
  EXPECT_NE(grid(1, 3)->getPackage(), nullptr);
  ASSERT_NE(box(1, 3), nullptr);
  EXPECT_EQ(box(1, 3)->getBoxType(), 18);
  EXPECT_EQ(moves(), 20);
  EXPECT_EQ(mSelectedId, -1);
  EXPECT_EQ(owned("prop_bottle"), 2);
}

TEST_F(PropsTest, JarFiresTheEffectsOfTheElementsItCollects) {
  openFixture("jar_chain", {{18, 99}, {19, 99}, {20, 99}}, 20);
  placeSpecial(1, 1, 1);  // a red row element
  aim(PropLogic::kBottle, 0, 0);
  ASSERT_TRUE(settle());
  // The jar itself takes only the two red elements. The three of the other colour come from the
  // row effect that the collected one sets off.
  EXPECT_EQ(progressOf(18), 2);
  EXPECT_EQ(progressOf(19), 3) << "the row of the collected row element";
  EXPECT_EQ(progressOf(20), 0);
}

TEST_F(PropsTest, JarNeverTakesOrAimsAtAPeanut) {
  openFixture("jar_jam", {{18, 99}, {3, 99}}, 20);
  mSelectedId = PropLogic::kBottle;
  // The point lies 10 units off the centre of the cell, still aimed at the peanut, so the refusal
  // doesn't depend on a perfect hit.
  EXPECT_FALSE(prop()->isCanUseProp(GameMap::getGridPoint(2, 3) + fz::Vec2(0, 10))) << "aimed at the peanut";
  ASSERT_TRUE(prop()->isCanUseProp(GameMap::getGridPoint(1, 0)));
  // The cells come row by row, and the aimed cell (1,0) is among them, not added in front.
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 1}};
  EXPECT_EQ(cellsOf(prop()->getPropSelectArr()), expected) << "red jelly only, the peanut left out";
}

TEST_F(PropsTest, JarThroughJamSpreadsItToTheCollectedCells) {
  openFixture("jar_jam", {{18, 99}, {3, 99}, {4, 9}}, 20);
  aim(PropLogic::kBottle, 1, 0);
  ASSERT_TRUE(settle());
  // All five red cells of the aim test pop, the one with syrup included.
  EXPECT_EQ(progressOf(18), 5);
  // (1,0) had jam from the start and the other three receive it, which makes the four covered
  // cells counted below.
  for (auto [r, c] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 1}, {1, 0}})
    EXPECT_NE(grid(r, c)->getGuoJiang(), nullptr) << r << "," << c;
  EXPECT_EQ(grid(0, 2)->getGuoJiang(), nullptr) << "a cell with syrup receives no jam";
  EXPECT_EQ(grid(0, 2)->getSyrup(), nullptr) << "the pop wears the syrup away";
  EXPECT_EQ(progressOf(3), 4) << "the jam goal counts covered cells: one at the start, three more";
  ASSERT_NE(box(2, 3), nullptr);
  EXPECT_EQ(box(2, 3)->getBoxType(), 23) << "the peanut stays";
}

// ----------------------------------------------------------------------------- ice

TEST_F(PropsTest, IceAimedWhereThereIsNoMonsterIsRefused) {
  openFixture("ice_monster", {{7, 5}}, 20);
  aim(PropLogic::kIce, 1, 1);
  // A refused aim must leave no trace: no freeze, no ice on the monster at (3,0), no blocked
  // touch, no booster spent and no sound.
  EXPECT_FALSE(KernelGame::getInstance()->getIsHaveIce());
  EXPECT_EQ(grid(3, 0)->getIce(), nullptr);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_EQ(owned("prop_ice"), 3);
  EXPECT_FALSE(played(sounds(), "ice_frost.mp3"));
}

TEST_F(PropsTest, WithoutIceTheMonsterSpreadsAfterAMove) {
  // The fixture's monster can spread: what the ice holds back.
  openFixture("ice_monster", {{7, 5}}, 20);
  // The same link is used in the next test with ice, so that the ice is the only difference
  // between the two.
  drag({{0, 1}, {0, 2}, {0, 3}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(monsterCount(), 2);
}

TEST_F(PropsTest, IceHoldsTheMonstersForThreeMovesThenThaws) {
  openFixture("ice_monster", {{7, 5}}, 20);
  // A reference, not a copy, so the check further down sees the count as the listener has changed
  // it by then.
  const int& guideSteps = mListener.guideSteps;
  mListener.guide = true;
  aim(PropLogic::kIce, 3, 0);
  EXPECT_TRUE(played(sounds(), "ice_frost.mp3"));
  EXPECT_TRUE(KernelGame::getInstance()->getIsHaveIce());
  EXPECT_NE(grid(3, 0)->getIce(), nullptr);
  // One monster is frozen, for three moves. The two numbers are separate: one counts the monsters
  // under ice, the other the moves left.
  EXPECT_EQ(prop()->getIceCount(), 1);
  EXPECT_EQ(prop()->getIceTurn(), 3);
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch()) << "no touch while the frost forms";
  // Long enough for the frost to form. Touch returns when it has, as no cycle follows that could
  // give it back.
  tick(0.7f);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_FALSE(KernelGame::getInstance()->getEliminateLogic()->isCycleRunning()) << "the ice runs no cycle";
  EXPECT_EQ(guideSteps, 1) << "the tutorial moves on when the frost has formed";
  EXPECT_EQ(moves(), 20);
  EXPECT_EQ(owned("prop_ice"), 2);
  EXPECT_EQ(mSelectedId, PropLogic::kIce) << "no cycle clears the ice's selection";

  mListener.guide = false;
  mSelectedId = -1;  // what the bar does when the next touch begins
  for (int move = 1; move <= 3; ++move) {
    drag({{0, 1}, {0, 2}, {0, 3}});
    ASSERT_TRUE(settle()) << "move " << move;
    EXPECT_EQ(monsterCount(), 1) << "no monster spreads under ice, move " << move;
    // Each move takes one turn off: 2, 1, then 0 after the third, and only then does the thaw
    // come.
    EXPECT_EQ(prop()->getIceTurn(), 3 - move);
    if (move < 3) {
      EXPECT_NE(grid(3, 0)->getIce(), nullptr) << "move " << move;
      EXPECT_FALSE(played(sounds(), "ice_thaw.mp3"));
    }
  }
  EXPECT_TRUE(played(sounds(), "ice_thaw.mp3"));
  EXPECT_EQ(grid(3, 0)->getIce(), nullptr);
  EXPECT_FALSE(KernelGame::getInstance()->getIsHaveIce());
  // 20 - 3 = 17: the three links cost moves, the ice did not.
  EXPECT_EQ(moves(), 17);

  drag({{0, 1}, {0, 2}, {0, 3}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(monsterCount(), 2) << "the fourth move lets a monster spread again";
}

TEST_F(PropsTest, AFrozenMonsterHitLosesItsIceAndIsCaught) {
  openFixture("ice_catch", {{7, 5}}, 20);
  aim(PropLogic::kIce, 2, 2);
  // No cycle runs for the ice, but the frost has to finish before the next drag is accepted.
  ASSERT_TRUE(settle());
  ASSERT_TRUE(KernelGame::getInstance()->getIsHaveIce());
  mSelectedId = -1;
  // The link passes next to the monster at (2,2). That hit removes ice and monster together, where
  // a move elsewhere would only use up a turn.
  drag({{1, 1}, {1, 2}, {1, 3}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(monsterCount(), 0);
  EXPECT_EQ(progressOf(7), 1);
  // The ice count has to go down with the monster. Here it reaches 0 with turns still left, and
  // that alone ends the freeze.
  EXPECT_EQ(prop()->getIceCount(), 0);
  EXPECT_FALSE(KernelGame::getInstance()->getIsHaveIce()) << "the last frozen monster is gone";
}

TEST_F(PropsTest, IceLaidAgainReplacesTheOldIce) {
  openFixture("ice_monster", {{7, 5}}, 20);
  aim(PropLogic::kIce, 3, 0);
  ASSERT_TRUE(settle());
  // Holding a reference keeps the old sprite alive after it leaves the board. Its parent can then
  // still be asked for, and the new sprite can't be given the same address, which would spoil the
  // comparison below.
  fz::RefPtr<fz::Sprite> first(grid(3, 0)->getIce());
  ASSERT_TRUE(first);
  aim(PropLogic::kIce, 3, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(first->getParent(), nullptr) << "no old ice left on the board";
  EXPECT_NE(grid(3, 0)->getIce(), nullptr);
  EXPECT_NE(grid(3, 0)->getIce(), first.get());
  EXPECT_EQ(prop()->getIceCount(), 1);
  // The turns start again at 3; they are not added to those left. Both uses are paid, so the stock
  // goes from 3 to 1.
  EXPECT_EQ(prop()->getIceTurn(), 3);
  EXPECT_EQ(owned("prop_ice"), 1);
}

TEST_F(PropsTest, IceWithNothingToFreezeGivesTheBoardBack) {
  openFixture("ice_package", {{7, 5}}, 20);
  aim(PropLogic::kIce, 2, 0);
  // Checked straight after the aim with no time passed, because touch must not wait for a frost
  // that never forms.
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch()) << "no frost to wait for";
  EXPECT_FALSE(KernelGame::getInstance()->getIsHaveIce());
  EXPECT_EQ(grid(2, 0)->getIce(), nullptr);
}

TEST_F(PropsTest, TheThawNeverGivesTouchBackInTheMiddleOfACycle) {
  openFixture("ice_peanut", {{7, 5}}, 20);
  aim(PropLogic::kIce, 3, 3);
  ASSERT_TRUE(settle());
  mSelectedId = -1;
  // Two moves use up two of the three turns. Both links stay out of column 0, so the peanut there
  // doesn't come down early.
  for (int move = 1; move <= 2; ++move) {
    drag({{0, 1}, {0, 2}, {0, 3}});
    ASSERT_TRUE(settle());
  }
  ASSERT_NE(box(1, 0), nullptr);
  ASSERT_EQ(box(1, 0)->getBoxType(), 23);
  // The third move thaws the ice and brings the peanut down: its cycle follows at once.
  drag({{0, 0}, {0, 1}, {0, 2}});
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  bool peanutCycle = false;
  // The board is stepped frame by frame and checked at each one, as touch given back for a single
  // frame would be missed by a check after settle.
  for (float t = 0; t < 10; t += 1.0f / 60) {
    // No turns left means that the third move has been counted, so a cycle running from here on
    // overlaps with the thaw or follows it.
    if (prop()->getIceTurn() == 0 && logic->isCycleRunning()) {
      peanutCycle = true;
      ASSERT_FALSE(KernelGame::getInstance()->getIsCanTouch()) << "touch came back at " << t << " s";
    }
    tick(1.0f / 60);
  }
  // Makes sure that the check in the loop was reached at all; otherwise the test would pass
  // without having looked at anything.
  EXPECT_TRUE(peanutCycle);
  EXPECT_TRUE(settle());
  EXPECT_EQ(grid(3, 3)->getIce(), nullptr);
}
