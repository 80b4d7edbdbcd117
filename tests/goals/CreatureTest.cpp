// Monsters spreading after a move and where jam may spread, on small boards: which neighbour a
// monster may take, the pick and the growing (the element eaten without counting, the monster goal
// raised, touch back after 0.9 s), the turns no monster moves, and the runs and squares that bound
// jam.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GoalsTestSupport.h"
#include "board/BoardSnapshot.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/EliminateLogic.h"
#include "board/KernelGame.h"
#include "board/MonsterLogic.h"
#include "board/model/BoardRules.h"
#include "level/GameInfo.h"

using goalstest::GoalsTest;

class Monsters : public GoalsTest {
 protected:
  /// The end of a move, as the cycle reaches it once the board has settled.
  static void endMove() { KernelGame::getInstance()->getEliminateLogic()->finishEliminate(); }
};

TEST_F(Monsters, WhichNeighbourAMonsterMayTake) {
  struct Case { const char* cells; bool can; };
  const Case cases[] = {{"M r", true},      {"M r+s1", true}, {"M #", false},   {"M o", false},
                        {"M M", false},     {"M r+K", false}, {"M r+C", false}, {"M n", false},
                        {"M S1", false},    {"M R2", false},  {"M+w r", false}, {"M+W r", false}};
  for (const Case& c : cases) {
    openBoard(writeBoard("m.tmx", {c.cells}), {{7, 1}}, 5);
    EXPECT_EQ(model::monsterCanStep(snapshotBoard(), 0, 0, 3), c.can) << c.cells;  // to the right
    EXPECT_EQ(model::monsterCanStepAny(snapshotBoard(), 0, 0), c.can) << c.cells;
    EXPECT_FALSE(model::monsterCanStep(snapshotBoard(), 0, 0, 2)) << c.cells;  // left: off the board
  }
  // A top wall keeps a monster from the cell above.
  openBoard(writeBoard("m.tmx", {"r", "M+t"}), {{7, 1}}, 5);
  EXPECT_FALSE(model::monsterCanStep(snapshotBoard(), 0, 0, 0));
  openBoard(writeBoard("m.tmx", {"r", "M"}), {{7, 1}}, 5);
  EXPECT_TRUE(model::monsterCanStep(snapshotBoard(), 0, 0, 0));
}

TEST_F(Monsters, ASpreadingMonsterEatsTheElementWithoutCountingItAndRaisesTheGoal) {
  openBoard(writeBoard("s.tmx", {"# # #", "M r #", "# # #"}), {{7, 3}, {18, 5}}, 5);
  GameMap* map = GameMap::getGameMap();
  GameInfo* info = GameInfo::getGameInfo();
  KernelGame::getInstance()->setIsCanTouch(false);  // as at the end of a move
  Box* eaten = map->getBox(1, 1);
  ASSERT_NE(eaten, nullptr);
  endMove();
  EXPECT_EQ(info->getTargetArr()[0].count, 4);
  Grid* target = map->getGrid(1, 1);
  ASSERT_NE(target->getMonster(), nullptr);
  EXPECT_FALSE(target->getIsCanLink());
  EXPECT_FALSE(target->getIsCanMove());
  EXPECT_EQ(map->getMonsterArr().size(), 2u);
  EXPECT_NE(map->getGrid(1, 0)->getMonster(), nullptr);  // the source stays
  tick(0.85f);
  EXPECT_EQ(map->getBox(1, 1), eaten);
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch());
  tick(0.1f);
  EXPECT_EQ(map->getBox(1, 1), nullptr);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_EQ(info->getTargetProgressArr(), (std::vector<int>{0, 0}));
  tick(2);
  EXPECT_EQ(target->getMonster()->getPosition(), GameMap::getGridPoint(1, 1));
  EXPECT_FLOAT_EQ(target->getMonster()->getScale(), 1.0f);
}

TEST_F(Monsters, ASpreadWhoseSourceHasNoMonsterGivesTouchBack) {
  // The end of a move asks the board to grow a monster the board does not have (or into a cell
  // off the board): nothing grows, and the player is not left without touch.
  openBoard(writeBoard("s.tmx", {"# # #", "r r #", "# # #"}), {{7, 3}}, 5);
  GameMap* map = GameMap::getGameMap();
  struct Case { const char* name; Grid* source; int row, col; };
  const Case cases[] = {{"no monster in the source", map->getGrid(1, 0), 1, 1},
                        {"no source cell", nullptr, 1, 1}};
  for (const Case& c : cases) {
    KernelGame::getInstance()->setIsCanTouch(false);
    MonsterLogic::growMonster(c.source, c.row, c.col);
    EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch()) << c.name;
    EXPECT_TRUE(map->getMonsterArr().empty()) << c.name;
    EXPECT_NE(map->getBox(1, 1), nullptr) << c.name;
  }
  openBoard(writeBoard("m.tmx", {"M r"}), {{7, 1}}, 5);
  KernelGame::getInstance()->setIsCanTouch(false);
  MonsterLogic::growMonster(GameMap::getGameMap()->getGrid(0, 0), 5, 5);  // off the board
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_EQ(GameMap::getGameMap()->getMonsterArr().size(), 1u);
}

TEST_F(Monsters, NoMonsterSpreadsAfterACatchUnderIceOrWhenBlocked) {
  struct Case { const char* name; std::vector<std::string> rows; bool caught, ice, frozenMonster; };
  const Case cases[] = {
      {"a monster was caught this move", {"M r r"}, true, false, false},
      {"ice lies on the board", {"M r r"}, false, true, false},
      {"the only monster is frozen", {"M r r"}, false, false, true},
      {"every neighbour is blocked", {"# n #", "r+C M S2", "# r+K #"}, false, false, false},
  };
  for (const Case& c : cases) {
    openBoard(writeBoard("b.tmx", c.rows), {{7, 1}}, 5);
    GameMap* map = GameMap::getGameMap();
    KernelGame* kernel = KernelGame::getInstance();
    kernel->setIsCanTouch(false);
    kernel->setIsEliminateMonster(c.caught);
    kernel->setIsHaveIce(c.ice);
    if (c.frozenMonster) map->getMonsterArr()[0]->setIce(createBoardSprite("ice.png"));
    const size_t monsters = map->getMonsterArr().size();
    endMove();
    EXPECT_TRUE(kernel->getIsCanTouch()) << c.name;  // at once
    EXPECT_EQ(map->getMonsterArr().size(), monsters) << c.name;
    EXPECT_EQ(GameInfo::getGameInfo()->getTargetArr()[0].count, 1) << c.name;
    kernel->setIsEliminateMonster(false);
    kernel->setIsHaveIce(false);
  }
}

TEST_F(Monsters, ThePickFollowsTheGeneratorAndOnlyFreeMonstersAreCandidates) {
  openBoard(writeBoard("p.tmx", {"M r M", "r+K M #"}), {{7, 1}}, 5);
  // (1,0): right (1,1) red; (1,2): left (1,1) red; (0,1): up (1,1) red. All three may spread,
  // each only into (1,1).
  EXPECT_EQ(model::spreadingMonsters(snapshotBoard()).size(), 3u);
  GameMap::getGameMap()->getGrid(0, 1)->setPackage(createBoardSprite("package.png"));
  EXPECT_EQ(model::spreadingMonsters(snapshotBoard()).size(), 2u);
  endMove();
  EXPECT_EQ(GameMap::getGameMap()->getMonsterArr().size(), 4u);
  EXPECT_NE(GameMap::getGameMap()->getGrid(1, 1)->getMonster(), nullptr);
  tick(1);
  EXPECT_TRUE(model::spreadingMonsters(snapshotBoard()).empty());
}

class Jam : public GoalsTest {
 protected:
  using Cells = std::vector<std::pair<int, int>>;
  static EliminateLogic* logic() { return KernelGame::getInstance()->getEliminateLogic(); }
  /// A clean set (no link) on the board as it stands, then `walk` on it: what the set would give
  /// jam, as cells in order, and whether the walk spreads jam without a link.
  static std::pair<Cells, bool> jamOf(const std::function<void(model::EliminationSet&, model::BoardState&)>& walk) {
    logic()->setEliminateBox();
    logic()->walkSet(walk);
    const model::EliminationSet& set = logic()->getSet();
    Cells out;
    for (int i = 0; i < model::kMaxCells; ++i)
      if (set.jamPiece[size_t(i)] != 0) out.emplace_back(i / model::kMaxCols, i % model::kMaxCols);
    return {out, set.addJam};
  }
  static std::pair<Cells, bool> lineJam(int row, int col, bool horizontal) {
    return jamOf([=](model::EliminationSet& set, model::BoardState& s) { set.collectLineJam(s, row, col, horizontal); });
  }
  static std::pair<Cells, bool> bombJam(int row, int col, int n, std::pair<int, int> inSet = {-1, -1}) {
    return jamOf([=](model::EliminationSet& set, model::BoardState& s) {
      if (inSet.first >= 0) set.pushArea(s, inSet.first, inSet.second);
      set.walkBomb(s, row, col, n);
    });
  }
};

TEST_F(Jam, LineRunsStopAtCoversAndWallsAndSkipPassThroughHoles) {
  // The elements of the run a line walk from (row, col) gives jam.
  struct Case { std::vector<std::string> rows; int row, col; bool horizontal; Cells run; };
  const Case cases[] = {
      {{"r r r r"}, 0, 1, true, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {{"r r+w r r"}, 0, 0, true, {{0, 0}, {0, 1}}},  // going right a right wall is the last
      {{"r r+w r r"}, 0, 3, true, {{0, 2}, {0, 3}}},  // going left it ends the run before its cell
      {{"r+w r r"}, 0, 0, true, {{0, 0}}},
      {{"r r+K r"}, 0, 0, true, {{0, 0}}},
      {{"r S2 r M r"}, 0, 2, true, {{0, 2}}},
      {{"r r+s1 r+C r"}, 0, 0, true, {{0, 0}}},
      {{"r o r # r"}, 0, 0, true, {{0, 0}, {0, 2}, {0, 4}}},  // a plain hole has no element to take it
      {{"r", "r+t", "r"}, 0, 0, false, {{0, 0}, {1, 0}}},  // going up a top wall is the last
      {{"r", "r+t", "r"}, 2, 0, false, {{2, 0}}},          // going down it ends the run before it
      {{"r", "r+K", "r", "r"}, 0, 0, false, {{0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    openBoard(writeBoard("run.tmx", c.rows), {{3, 9}}, 5);
    EXPECT_EQ(lineJam(c.row, c.col, c.horizontal).first, c.run) << c.rows[0] << " from " << c.row << "," << c.col;
  }
}

TEST_F(Jam, RunCandidatesAreElementsWithoutSugarOrJam) {
  openBoard(writeBoard("c.tmx", {"r+J y r #"}), {{3, 9}}, 5);
  const auto [cells, spreads] = lineJam(0, 1, true);
  EXPECT_TRUE(spreads) << "without a link a run through jam spreads it";
  EXPECT_EQ(cells, (Cells{{0, 1}, {0, 2}}));
  openBoard(writeBoard("c2.tmx", {"r y r #"}), {{3, 9}}, 5);
  EXPECT_FALSE(lineJam(0, 1, true).second);
}

TEST_F(Jam, BombSquaresLoseOnlyTheCellsAWholeWallLineCutsOff) {
  // The centre (1,1) of a 3 x 3 board; walls named by the cell they belong to.
  struct Case { const char* name; std::vector<std::string> rows; int row, col; bool cut; };
  const Case cases[] = {
      {"no walls", {"r r r", "r r r", "r r r"}, 2, 2, false},
      {"right wall between centre and right", {"r r r", "r r+w r", "r r r"}, 1, 2, true},
      {"right wall of the left cell", {"r r r", "r+w r r", "r r r"}, 1, 0, true},
      {"top wall of the centre", {"r r r", "r r+t r", "r r r"}, 2, 1, true},
      {"top wall of the cell below", {"r r r", "r r r", "r r+t r"}, 0, 1, true},
      {"a far wall does not cut", {"r r+w r", "r r r", "r r r"}, 1, 2, false},
      {"corner: one top wall is not a line", {"r r r", "r r+t r", "r r r"}, 2, 2, false},
      {"corner: a whole horizontal line", {"r r r", "r r+t r+t", "r r r"}, 2, 2, true},
      {"corner: a whole vertical line", {"r r+w r", "r r+w r", "r r r"}, 2, 2, true},
      {"corner: two halves of different lines", {"r r r", "r r+t+w r", "r r r"}, 2, 2, false},
      {"corner below left: horizontal line", {"r r r", "r r r", "r+t r+t r"}, 0, 0, true},
  };
  for (const Case& c : cases) {
    openBoard(writeBoard("bomb.tmx", c.rows), {{3, 9}}, 5);
    const Cells cells = bombJam(1, 1, 1).first;
    const bool listed = std::find(cells.begin(), cells.end(), std::make_pair(c.row, c.col)) != cells.end();
    EXPECT_EQ(listed, !c.cut) << c.name;
  }
}

TEST_F(Jam, BombCandidatesSkipCoveredCellsAndElementsAlreadyInTheSet) {
  openBoard(writeBoard("sq.tmx", {"r+J r+s1 S1", "r r r+C", "o r y"}), {{3, 9}}, 5);
  // (2,0) jam, (2,1) syrup, (2,2) sugar (no element), (0,0) pass-through hole, (0,2) in the set.
  // The cowhide cell (1,2) has an element and no sugar, syrup or jam: it takes jam.
  const auto [cells, spreads] = bombJam(1, 1, 1, {0, 2});
  EXPECT_EQ(cells, (Cells{{0, 1}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_TRUE(spreads) << "the square reaches an element on jam";
  EXPECT_FALSE(bombJam(0, 1, 0, {0, 2}).second);
  // A centre under cowhide gives none.
  EXPECT_TRUE(bombJam(1, 2, 0).first.empty());
}
