// Goals and creatures through real moves on small boards: bears wearing down by the colours in
// the set, peanuts leaving at the bottom, jam spread only by a link that touches it, and the end
// of a level through the cycle (the verdict, the move rewards and the win dialog).
#include <gtest/gtest.h>

#include "GoalsTestSupport.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/SpecialLogic.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameInfo.h"
#include "level/LevelListener.h"

using goalstest::GoalsTest;

namespace {

// Replaces the element at (row, col) by a special of the same type carrying `effect`.
Box* makeSpecial(int row, int col, int effect) {
  GameMap* map = GameMap::getGameMap();
  Box* old = map->getBox(row, col);
  Box* special = SpecialLogic::createSpecialBox(row, col, old->getBoxType(), effect);
  if (!special) return nullptr;
  special->setPosition(GameMap::getBoxPoint(row, col));
  map->getMapNode()->addChild(special, special->getLocalZOrder());
  old->removeFromParent();
  map->setBox(row, col, special);
  return special;
}

}  // namespace

class Moves : public GoalsTest {};

TEST_F(Moves, ABearLosesOnePerElementOfItsColourAndOnePerTwoOfTheOthers) {
  struct Case { const char* name; std::vector<std::string> rows; std::vector<std::pair<int, int>> link; int left; };
  const Case cases[] = {
      // Two red linked (the last a column element) and two yellow in its column: 5 - (2 + 2 / 2).
      {"two red, two yellow", {"p p y", "p p y", "R5 r r"}, {{0, 0}, {0, 1}, {0, 2}}, 2},
      // Three red linked and a red and a yellow in the column: 5 - (4 + 1 / 2).
      {"four red, one yellow", {"p p p r", "p p p y", "R5 r r r"}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 1},
  };
  for (const Case& c : cases) {
    openBoard(writeBoard("bear.tmx", c.rows), {{8, 1}}, 5, {{22, 1}});
    ASSERT_NE(makeSpecial(c.link.back().first, c.link.back().second, 2), nullptr);
    Box* bear = GameMap::getGameMap()->getBox(0, 0);
    drag(c.link, false);
    EXPECT_EQ(bear->getBearLabelText(), std::to_string(c.left)) << c.name << ": the preview";
    drag({c.link.back()}, true);
    ASSERT_TRUE(settle()) << c.name;
    EXPECT_EQ(bear->getBearNum(), c.left) << c.name;
    EXPECT_EQ(bear->getBearLabelText(), std::to_string(c.left)) << c.name;
    EXPECT_EQ(GameMap::getGameMap()->getBox(0, 0), bear) << c.name;
    EXPECT_EQ(GameInfo::getGameInfo()->getTargetProgressArr()[0], 0) << c.name;
  }
}

TEST_F(Moves, ABearAtZeroIsCollectedAndItsCellRefills) {
  openBoard(writeBoard("free.tmx", {"r r r", "R2 r r"}), {{8, 1}}, 5);
  Box* bear = GameMap::getGameMap()->getBox(0, 0);
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(GameInfo::getGameInfo()->getTargetProgressArr()[0], 1);
  EXPECT_EQ(GameInfo::getGameInfo()->getTargetScore(0), 1);
  Box* now = GameMap::getGameMap()->getBox(0, 0);
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, bear);
  EXPECT_TRUE(GameMap::getGameMap()->getGrid(0, 0)->getIsCanMove());
}

TEST_F(Moves, APeanutAboveAPassThroughHoleStaysAboveAPlainHoleItGoes) {
  openBoard(writeBoard("peanut.tmx", {"n n r r r", "o # r r r", "R3 R3 r r r"}), {{23, 2}}, 5);
  GameMap* map = GameMap::getGameMap();
  GameInfo* info = GameInfo::getGameInfo();
  ASSERT_EQ(info->getHuaShengNum(), 2);
  Box* kept = map->getBox(2, 0);
  drag({{0, 2}, {0, 3}, {0, 4}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(map->getBox(2, 0), kept);
  EXPECT_EQ(map->getBox(2, 1) ? map->getBox(2, 1)->getBoxType() : -1, 18);  // the refill after it left
  EXPECT_EQ(info->getTargetProgressArr()[0], 1);
  EXPECT_EQ(info->getMoves(), 4);  // collecting spends no move
}

TEST_F(Moves, PeanutsLeavingTogetherEarnNoSpecialHoweverManyTheyAre) {
  // Seven peanuts reach their exits in the same move: they leave in a cycle of their own, which
  // is no link the player drew, so no special element is made in their place.
  openBoard(writeBoard("exits.tmx", {"y y y b b b y", "r r r y y y b", "n n n n n n n"}), {{23, 9}}, 5);
  GameMap* map = GameMap::getGameMap();
  drag({{1, 0}, {1, 1}, {1, 2}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(GameInfo::getGameInfo()->getTargetProgressArr()[0], 7);
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      Box* box = map->getBox(r, c);
      EXPECT_TRUE(!box || box->getBoxEffect() == 0) << "a special at (" << r << ", " << c << ")";
    }
  }
  EXPECT_EQ(KernelGame::getInstance()->getEliminateLogic()->getUnplannedSteps(), 0);
}

TEST_F(Moves, ANewPeanutWithoutAPictureIsNotCountedAsOnTheBoard) {
  // The supply sends peanuts while at most one is on the board: one counted but never shown
  // would hold the goal back for good.
  openBoard(writeBoard("supply.tmx", {"r", "r", "r"}), {{18, 99}, {23, 3}}, 20);
  GameMap* map = GameMap::getGameMap();
  GameInfo* info = GameInfo::getGameInfo();
  const std::string picture = KernelGame::getImageNameByType(23);
  fz::SpriteFrameCache::getInstance()->removeSpriteFrameByName(picture);
  int unshown = 0;
  fz::setLogSink([&](const std::string& line) {
    if (line.find("type 23") != std::string::npos && line.find("has no picture") != std::string::npos) ++unshown;
    else if (line.find("missing resource") != std::string::npos && line.find(picture) == std::string::npos)
      mMissingArr.push_back(line);
  });
  for (int refill = 0; refill < 40; ++refill) {
    // A bottom cell the last refill could not show has nothing to take away.
    if (Box* bottom = map->getBox(0, 0)) {
      bottom->removeFromParent();
      map->setBox(0, 0, nullptr);
    }
    KernelGame::getInstance()->findNeedToFill();
    int shown = 0;
    for (int r = 0; r < 3; ++r) shown += map->getBox(r, 0) && map->getBox(r, 0)->getBoxType() == 23 ? 1 : 0;
    ASSERT_EQ(info->getHuaShengNum(), shown) << "refill " << refill;
    tick(2);
  }
  EXPECT_GT(unshown, 0) << "no peanut was drawn: the case did not arise";
}

TEST_F(Moves, JamSpreadsFromALinkOnlyWhenALinkedElementStandsOnJam) {
  // A red link over jam covers its cells, but not the syrup cell.
  openBoard(writeBoard("jam.tmx", {"y y y y", "r+J r r+s1 r"}), {{3, 10}}, 5, {{19, 1}});
  GameMap* map = GameMap::getGameMap();
  ASSERT_EQ(GameInfo::getGameInfo()->getTargetProgressArr()[0], 1);
  drag({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
  ASSERT_TRUE(settle());
  EXPECT_NE(map->getGrid(0, 1)->getGuoJiang(), nullptr);
  EXPECT_NE(map->getGrid(0, 3)->getGuoJiang(), nullptr);
  EXPECT_EQ(map->getGrid(0, 2)->getGuoJiang(), nullptr);
  EXPECT_EQ(GameInfo::getGameInfo()->getTargetProgressArr()[0], 3);

  // A link off the jam spreads none, though its row element sweeps across a jam cell.
  openBoard(writeBoard("nojam.tmx", {"y y y y", "r r r y+J"}), {{3, 10}}, 5, {{19, 1}});
  map = GameMap::getGameMap();
  ASSERT_NE(makeSpecial(0, 2, 1), nullptr);
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(map->getGrid(0, c)->getGuoJiang(), nullptr) << c;
  EXPECT_EQ(GameInfo::getGameInfo()->getTargetProgressArr()[0], 1);
}

class LevelEnd : public GoalsTest {
 protected:
  void SetUp() override {
    GoalsTest::SetUp();
    if (IsSkipped()) return;
    mListener.test = this;
    countEvent("showWinDialog");
  }
  void open(int moves, int goal) {
    openBoard(writeBoard("end.tmx", {"r r r", "r r r", "r r r"}), {{18, goal}}, moves);
    // The level's own listener (verdict, flying pictures, rewards, shuffle) with the extra-moves
    // offer counted instead of opened.
    KernelGame::getInstance()->setListener(&mListener);
  }
  struct Listener : LevelListener {
    LevelEnd* test = nullptr;
    bool openMovesOffer() override {
      ++test->mOffers;
      return true;
    }
  };
  Listener mListener;
  int mOffers = 0;
};

TEST_F(LevelEnd, ThreeMovesLeftBecomeLineElementsFiredBeforeTheWinDialog) {
  open(4, 3);
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  GameInfo* info = GameInfo::getGameInfo();
  EXPECT_EQ(info->getOutcome(), "complete");
  EXPECT_EQ(info->getMoves(), 3);
  tick(1.6f);  // the banner's stay
  ASSERT_TRUE(info->getIsRewards());
  EXPECT_EQ(info->getRewardsBoxArr().size(), 3u);
  EXPECT_EQ(eventCount("showWinDialog"), 0);
  ASSERT_TRUE(settle());
  for (float t = 0; t < 30 && eventCount("showWinDialog") == 0; t += 0.1f) tick(0.1f);
  EXPECT_EQ(eventCount("showWinDialog"), 1);
  EXPECT_EQ(info->getMoves(), 3);  // the stars read the moves left before the rewards
  EXPECT_EQ(mOffers, 0);
}

TEST_F(LevelEnd, NoMovesLeftAtTheWinGoesStraightToTheWinDialog) {
  open(1, 3);
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  GameInfo* info = GameInfo::getGameInfo();
  EXPECT_EQ(info->getOutcome(), "complete");
  tick(1.6f);
  EXPECT_EQ(eventCount("showWinDialog"), 1);
  EXPECT_FALSE(info->getIsRewards());
  EXPECT_EQ(mOffers, 0);
}

TEST_F(LevelEnd, OutOfMovesWithGoalsOpenOffersMovesAndWithMovesLeftNothing) {
  open(2, 50);
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(GameInfo::getGameInfo()->getOutcome(), "");
  EXPECT_EQ(mOffers, 0);
  drag({{1, 0}, {1, 1}, {1, 2}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(GameInfo::getGameInfo()->getOutcome(), "moves");
  EXPECT_EQ(mOffers, 1);
  EXPECT_EQ(eventCount("showWinDialog"), 0);
}

TEST_F(Moves, AMoveWithoutACatchLetsOneMonsterSpreadWithoutCountingWhatItAte) {
  openBoard(writeBoard("spread.tmx", {"M r r r", "r r r M", "r r r r"}), {{7, 2}, {18, 50}}, 5);
  GameMap* map = GameMap::getGameMap();
  GameInfo* info = GameInfo::getGameInfo();
  drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(map->getMonsterArr().size(), 3u);
  EXPECT_EQ(info->getTargetArr()[0].count, 3);
  EXPECT_EQ(info->getTargetProgressArr(), (std::vector<int>{0, 3}));  // only the linked three
  // The new monster's cell holds no element and takes no link.
  int monsterCells = 0;
  for (int r = 0; r < map->getMapRow(); ++r)
    for (int c = 0; c < map->getMapCol(); ++c)
      if (map->getGrid(r, c)->getMonster()) {
        ++monsterCells;
        EXPECT_EQ(map->getBox(r, c), nullptr);
        EXPECT_FALSE(map->getGrid(r, c)->getIsCanLink());
      }
  EXPECT_EQ(monsterCells, 3);
}

TEST_F(Moves, AMoveThatCatchesAMonsterLetsNoneSpread) {
  openBoard(writeBoard("catch.tmx", {"M r r r r", "r r r r r", "r r r r M"}), {{7, 2}}, 5);
  GameMap* map = GameMap::getGameMap();
  GameInfo* info = GameInfo::getGameInfo();
  drag({{0, 1}, {0, 2}, {0, 3}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(map->getMonsterArr().size(), 1u);
  EXPECT_NE(map->getGrid(2, 0)->getMonster(), nullptr);
  EXPECT_EQ(map->getGrid(0, 4)->getMonster(), nullptr);
  EXPECT_NE(map->getBox(0, 4), nullptr);  // the caught monster's cell refilled
  EXPECT_EQ(info->getTargetArr()[0].count, 2);
  EXPECT_EQ(info->getTargetProgressArr()[0], 1);
  // The next move catches nothing: now one spreads.
  drag({{0, 1}, {0, 2}, {0, 3}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(map->getMonsterArr().size(), 2u);
  EXPECT_EQ(info->getTargetArr()[0].count, 3);
}
