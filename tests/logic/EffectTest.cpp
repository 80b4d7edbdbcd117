// Special effects: the areas the walks select (with chains and turned lines), what they leave
// out, the preview shadows of a drawn link and the visuals and sounds when they fire.
#include "LogicTestSupport.h"

#include <algorithm>
#include <set>

#include "board/BoardCheck.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"

using namespace logictest;

namespace {

class EffectTest : public LogicTest {
 protected:
  static EliminateLogic* logic() { return KernelGame::getInstance()->getEliminateLogic(); }
  static bool inArea(int row, int col) {
    const Box* b = box(row, col);
    return b && logic()->getEffectsSelectBoxArr().contains(b);
  }
  static bool shadowShown(int row, int col) {
    const Grid* g = map()->getGrid(row, col);
    return g && g->getBoxShadow() && g->getBoxShadow()->isVisible();
  }
  static size_t count(const std::vector<std::string>& names, const std::string& name) {
    return size_t(std::count(names.begin(), names.end(), name));
  }
};

TEST_F(EffectTest, ARowWalkTurnsACrossedRowElementIntoAColumn) {
  openMap(5, 5);
  placeSpecial(0, 2, 1);
  Box* crossed = placeSpecial(0, 4, 1);
  drag({{0, 0}, {0, 1}, {0, 2}}, false);
  EXPECT_EQ(crossed->getTempBoxEffect(), 2);
  EXPECT_TRUE(crossed->getIsIconTurned());  // the preview turns its icon too
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(logic()->isSelected(r, 4)) << r;
  EXPECT_TRUE(shadowShown(4, 4));
  EXPECT_FALSE(logic()->isSelected(4, 3));
  sounds();
  lift({0, 2});
  ASSERT_TRUE(settle());
  // One row sweep from the link, one column sweep from the crossed element.
  EXPECT_EQ(count(sounds(), "row_col.mp3"), 2u);
  EXPECT_EQ(findBoardFault(map()), "");
}

TEST_F(EffectTest, AChainedElementIsWalkedOnceHoweverManyAreasReachIt) {
  openMap(5, 5);
  placeSpecial(0, 2, 3);  // fires from the link's last cell
  placeSpecial(1, 3, 3);  // in the first square
  placeSpecial(1, 2, 2);  // in both squares
  drag({{0, 0}, {0, 1}, {0, 2}}, false);
  const auto& area = logic()->getEffectsSelectBoxArr();
  std::set<const Box*> distinct(area.begin(), area.end());
  EXPECT_EQ(distinct.size(), area.size());
  for (const Box* linked : logic()->getEliminateBoxArr()) EXPECT_FALSE(distinct.count(linked));
  // Every selected element is one removal to wait for, the linked ones too.
  EXPECT_EQ(logic()->getRemovalNum(), int(area.size() + 3));
  // The column special's column is cleared once, from top to bottom.
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(logic()->isSelected(r, 2)) << r;
  lift({0, 2});
  ASSERT_TRUE(settle());
  EXPECT_EQ(findBoardFault(map()), "");
}

TEST_F(EffectTest, ADiagonalWalkAddsSixteenElementsAndNoBarrier) {
  openMap(9, 9, {{30, 7, 7, ""}, {30, 6, 2, ""}});
  logic()->setEliminateBox();  // an empty set: nothing linked
  logic()->walkSet([](model::EliminationSet& set, model::BoardState& s) { set.walkDiagonals(s, 4, 4); });
  EXPECT_EQ(logic()->getEffectsSelectBoxArr().size(), 14u);  // 16 cells, two of them sugar
  EXPECT_TRUE(logic()->getEffectsSelectBarrierArr().empty());
  EXPECT_TRUE(inArea(0, 0));
  EXPECT_TRUE(inArea(8, 8));
  EXPECT_TRUE(inArea(8, 0));
  EXPECT_TRUE(inArea(0, 8));
  EXPECT_FALSE(inArea(4, 5));
}

TEST_F(EffectTest, ThreeLinkedLinesClearRowColumnDiagonalsAndTheHiddenSquare) {
  openMap(9, 9, {{30, 7, 7, ""}, {30, 4, 8, ""}});
  placeSpecial(4, 2, 1);
  placeSpecial(4, 3, 2);
  placeSpecial(4, 4, 1);
  drag({{4, 2}, {4, 3}, {4, 4}}, false);
  ASSERT_EQ(box(4, 4)->getTempBoxEffect(), 9);
  EXPECT_TRUE(inArea(8, 4));
  EXPECT_TRUE(inArea(0, 0));
  EXPECT_TRUE(inArea(3, 5));  // the square nobody shows
  EXPECT_TRUE(inArea(5, 3));
  EXPECT_FALSE(inArea(6, 5));
  // The sugar in the row is a barrier of the row walk; the one on the diagonal is not.
  const auto& barriers = logic()->getEffectsSelectBarrierArr();
  EXPECT_TRUE(barriers.contains(map()->getGrid(4, 8)));
  EXPECT_FALSE(barriers.contains(map()->getGrid(7, 7)));
  // The preview shows the row, the column and the square, never the diagonals.
  EXPECT_TRUE(shadowShown(4, 0));
  EXPECT_TRUE(shadowShown(0, 4));
  EXPECT_TRUE(shadowShown(3, 5));
  EXPECT_FALSE(shadowShown(8, 8));
  EXPECT_FALSE(shadowShown(6, 6));
  sounds();
  lift({4, 4});
  ASSERT_TRUE(settle());
  // Row, column and both diagonals: four sweeps.
  EXPECT_EQ(count(sounds(), "row_col.mp3"), 4u);
  EXPECT_EQ(map()->getGrid(7, 7)->getSugarLife(), 1);
  EXPECT_EQ(map()->getGrid(4, 8)->getSugar(), nullptr);
}

TEST_F(EffectTest, TwoLinkedLinesAlsoClearTheSquareThatNobodyShows) {
  openMap(9, 9);
  placeSpecial(4, 2, 1);
  placeSpecial(4, 3, 1);
  drag({{4, 2}, {4, 3}, {4, 4}}, false);
  ASSERT_EQ(box(4, 4)->getTempBoxEffect(), 5);
  EXPECT_TRUE(inArea(3, 5));
  EXPECT_TRUE(inArea(5, 3));
  EXPECT_TRUE(inArea(0, 4));
  EXPECT_FALSE(inArea(6, 6));
  EXPECT_TRUE(shadowShown(0, 4));
  EXPECT_FALSE(shadowShown(3, 5));
  sounds();
  lift({4, 4});
  ASSERT_TRUE(settle());
  const std::vector<std::string> played = sounds();
  EXPECT_EQ(count(played, "row_col.mp3"), 2u);
  EXPECT_EQ(count(played, "bomb.mp3"), 0u);
  EXPECT_EQ(findBoardFault(map()), "");
}

TEST_F(EffectTest, TwoLinkedBombsMakeAFiveByFiveSquare) {
  openMap(9, 9);
  placeSpecial(4, 2, 3);
  placeSpecial(4, 3, 3);
  drag({{4, 2}, {4, 3}, {4, 4}}, false);
  EXPECT_EQ(box(4, 4)->getTempBoxEffect(), 3);
  EXPECT_TRUE(inArea(2, 6));
  EXPECT_TRUE(inArea(6, 2));
  EXPECT_FALSE(inArea(1, 4));
  EXPECT_FALSE(inArea(4, 7));
  EXPECT_TRUE(shadowShown(2, 6));
  EXPECT_FALSE(shadowShown(4, 7));
  sounds();
  lift({4, 4});
  ASSERT_TRUE(settle());
  EXPECT_EQ(count(sounds(), "bomb.mp3"), 1u);
}

TEST_F(EffectTest, AreasSkipPeanutsAndSelectButKeepElementsUnderPackages) {
  openMap(5, 1, {{101, 0, 3, ""}, {50, 0, 1, ""}});
  Box* peanut = box(0, 3);
  Box* wrapped = box(0, 1);
  placeSpecial(0, 4, 1);
  logic()->setEliminateBox();  // an empty set: nothing linked
  logic()->setEffectsSelectBoxArr(0, 4, model::kEffectRow, 1);
  EXPECT_FALSE(logic()->getEffectsSelectBoxArr().contains(peanut));
  EXPECT_TRUE(logic()->getEffectsSelectBoxArr().contains(wrapped));
  EXPECT_TRUE(logic()->isSelected(0, 1));
  EXPECT_TRUE(logic()->getEffectsSelectBarrierArr().contains(map()->getGrid(0, 1)));
  // Counted: the two plain elements and the special; not the wrapped one, not the peanut.
  EXPECT_EQ(logic()->getRemovalNum(), 3);
}

}  // namespace
