// The end of a level as the goal display drives it: the win test, the three end windows and what
// they report, the jam banked in the event mode, and the move rewards that turn spare moves into
// line elements before the win dialog.
#include <gtest/gtest.h>

#include <set>

#include "GoalsTestSupport.h"
#include "level/BoardHost.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/FileUtils.h"
#include "level/GameInfo.h"
#include "level/LevelCommon.h"
#include "level/WinDialog.h"
#include "player/PlayerInfo.h"

using goalstest::GoalsTest;

class Verdict : public GoalsTest {
 protected:
  void SetUp() override {
    GoalsTest::SetUp();
    if (IsSkipped()) return;
    mListener.test = this;
    BoardHost::setPlainListener(&mListener);
  }
  // The windows the goal display asks the level for, counted instead of opened.
  struct Listener : BoardHost::PlainListener {
    Verdict* test = nullptr;
    bool openCompleteBanner() override {
      ++test->mComplete;
      return true;
    }
    bool openMovesOffer() override {
      ++test->mMoves;
      return true;
    }
    bool openFailedWindow() override {
      ++test->mFailed;
      return true;
    }
    bool nextEventBoard() override {
      ++test->mNextBoard;
      return true;
    }
  };
  Listener mListener;
  int mComplete = 0, mMoves = 0, mFailed = 0, mNextBoard = 0;
};

TEST_F(Verdict, WinNeedsEveryGoalsBoardProgress) {
  openBoard(writeBoard("v.tmx", {"r r r", "r r r"}), {{18, 3}, {25, 1}}, 5);
  GameInfo* info = GameInfo::getGameInfo();
  info->addTempTargetScore(18, 5);
  EXPECT_FALSE(info->isGameWin());
  info->addTempTargetScore(25, 1);  // counted by the board, label not yet
  EXPECT_EQ(info->getTargetScore(1), 0);
  EXPECT_TRUE(info->isGameWin());
  EXPECT_EQ(mNextBoard, 0);
}

TEST_F(Verdict, EndHooksReportTheOutcomeAndBoughtMovesReopenPlay) {
  openBoard(writeBoard("v.tmx", {"r r r"}), {{18, 3}}, 1);
  GameInfo* info = GameInfo::getGameInfo();
  EXPECT_EQ(info->getOutcome(), "");
  info->showMovesDialog();
  EXPECT_EQ(mMoves, 1);
  EXPECT_EQ(info->getOutcome(), "moves");
  info->refreshMove(5);
  EXPECT_EQ(info->getOutcome(), "");
  EXPECT_EQ(info->getMovesLabel()->getString(), "6");
  mHost.takeCalls();
  info->showFailed();
  EXPECT_EQ(mFailed, 1);
  EXPECT_EQ(info->getOutcome(), "failed");
  bool reported = false;
  for (const auto& call : mHost.takeCalls())
    if (call.method == "DialogTount" && !call.args.empty()) reported = true;
  EXPECT_TRUE(reported);
  info->showComplete();
  EXPECT_EQ(mComplete, 1);
  EXPECT_EQ(info->getOutcome(), "complete");
}

TEST_F(Verdict, EventModeCoveredBoardAsksForTheNextBoardAndFailureBanksTheJam) {
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->setBool("isNewYearLayer", true);
  store->setInt("GuoJiangNumber", 10);
  store->setInt("GuoJiangNumberBest", 5);
  store->setInt("GuoJiangNumberlocal", 1);
  openBoard(writeBoard("jam.tmx", {"r+J r+J", "# r+J"}), {{3, 50}}, 5);
  GameInfo* info = GameInfo::getGameInfo();
  EXPECT_EQ(info->getTargetProgressArr()[0], 3);
  EXPECT_FALSE(info->isGameWin());
  EXPECT_EQ(mNextBoard, 1);
  info->showFailed();
  EXPECT_EQ(store->getInt("GuoJiangNumber", 0), 13);
  EXPECT_EQ(store->getInt("GuoJiangNumberBest", 0), 5);
  EXPECT_EQ(store->getInt("GuoJiangNumberlocal", 0), 4);
  store->setBool("isNewYearLayer", false);
  // Outside the event mode a covered board is just a board.
  info->isGameWin();
  EXPECT_EQ(mNextBoard, 1);
}

class MoveRewards : public GoalsTest {
 protected:
  void SetUp() override {
    GoalsTest::SetUp();
    if (IsSkipped()) return;
    mListener.test = this;
    BoardHost::setPlainListener(&mListener);
    countEvent("showWinDialog");
  }
  // The rewards' cycle as the board reports its start; its set is the goal display's rewards.
  struct Listener : BoardHost::PlainListener {
    MoveRewards* test = nullptr;
    void cycleStarted() override {
      ++test->mStarted;
      test->mMovesAtStart = GameInfo::getGameInfo()->getMoves();
    }
    void fillMoveRewards() override { GameInfo::getGameInfo()->setMoveRewards(); }
  };
  Listener mListener;
  int mStarted = 0;
  int mMovesAtStart = -1;
};

TEST_F(MoveRewards, ThreeMovesLeftGiveThreeLineElementsMarkedTwoTenthsApart) {
  openBoard(writeBoard("r.tmx", {"r r r", "r r r", "r r r"}), {{18, 1}}, 3);
  GameInfo* info = GameInfo::getGameInfo();
  info->showMoveRewards();
  EXPECT_FALSE(KernelGame::getInstance()->getIsCanTouch());
  EXPECT_TRUE(info->getIsRewards());
  std::vector<Box*> rewards = info->getRewardsBoxArr();
  ASSERT_EQ(rewards.size(), 3u);
  GameMap* map = GameMap::getGameMap();
  for (Box* box : rewards) {
    EXPECT_TRUE(box->getBoxEffect() == 1 || box->getBoxEffect() == 2);
    EXPECT_EQ(map->getBox(box->getBoxRow(), box->getBoxCol()), box);
    EXPECT_FALSE(box->isVisible());
  }
  // The label counts 2, 1, 0 as each mark leaves, 0.2 s apart.
  std::vector<std::string> shown;
  for (int step = 0; step < 3; ++step) {
    tick(1.0f / 30);
    shown.push_back(info->getMovesLabel()->getString());
    tick(0.2f - 1.0f / 30);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
  // The last mark leaves at 0.4 s and lands 0.3 s later; its burst lasts 0.5 s.
  tick(1.1f - 0.6f);
  EXPECT_EQ(mStarted, 0);
  EXPECT_TRUE(rewards[0]->isVisible());
  tick(0.2f);
  EXPECT_EQ(mStarted, 1);
  EXPECT_EQ(mMovesAtStart, 3);
  EXPECT_EQ(info->getMoves(), 3);
  EXPECT_TRUE(rewards[2]->isVisible());
  tick(1);
  EXPECT_EQ(mStarted, 1);
}

TEST_F(MoveRewards, NoMovesLeftGoesStraightToTheWinDialog) {
  openBoard(writeBoard("r.tmx", {"r r r"}), {{18, 1}}, 0);
  GameInfo* info = GameInfo::getGameInfo();
  info->showMoveRewards();
  EXPECT_EQ(eventCount("showWinDialog"), 1);
  EXPECT_TRUE(info->getIsWinDialogSent());
  EXPECT_FALSE(info->getIsRewards());
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
  tick(2);
  EXPECT_EQ(mStarted, 0);
}

TEST_F(MoveRewards, FewerJellyCellsThanMovesRewardEveryOneAndStartAfterTheLast) {
  // Two plain jelly cells; bears, covered jelly and holes are not eligible.
  openBoard(writeBoard("few.tmx", {"r R3 #", "b+C y+K g"}), {{18, 1}}, 6);
  GameInfo* info = GameInfo::getGameInfo();
  info->showMoveRewards();
  std::vector<Box*> rewards = info->getRewardsBoxArr();
  ASSERT_EQ(rewards.size(), 2u);
  std::set<std::pair<int, int>> cells;
  for (Box* box : rewards) cells.insert({box->getBoxRow(), box->getBoxCol()});
  EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{1, 0}, {0, 2}}));
  tick(0.2f + 0.8f + 0.1f);
  EXPECT_EQ(mStarted, 1);
  EXPECT_EQ(info->getMoves(), 6);
}

TEST_F(MoveRewards, BoardWithoutJellyOpensTheWinDialogInsteadOfWaitingForever) {
  openBoard(writeBoard("none.tmx", {"R2 #", "# Y1"}), {{8, 1}}, 4);
  GameInfo* info = GameInfo::getGameInfo();
  info->showMoveRewards();
  EXPECT_TRUE(info->getRewardsBoxArr().empty());
  EXPECT_EQ(eventCount("showWinDialog"), 1);
  EXPECT_TRUE(KernelGame::getInstance()->getIsCanTouch());
}

// What the win dialog stores (the stars, the life given back, the attempt and frontier counters)
// is one save: a process killed in between used to leave 2 stars and 2 lives of 3.
TEST_F(Verdict, TheWinDialogStoresTheWinInOneSave) {
  openBoard(writeBoard("won.tmx", {"r r r"}), {{18, 3}}, 10);
  PlayerInfo* player = PlayerInfo::getInstance();
  player->setCurLevel(1);
  const int livesBefore = player->getLifeNum();
  const std::string storePath = fz::KeyValueStore::getInstance()->getFilePath();
  int writes = 0;
  fz::FileUtils::setWrittenHook([&](const std::string& path) { writes += path == storePath; });
  WinDialog* dialog = WinDialog::create();
  fz::FileUtils::setWrittenHook(nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(player->getLifeNum(), std::min(livesBefore + 1, PlayerInfo::kMaxLife));
  EXPECT_GT(player->getStarNumByLevel(0), 0) << "the stars were stored";
}

// The win is stored the moment the goals are met, in one save, before the banner: a process
// killed during the banner, the move rewards or the win dialog (a browser tab closed) keeps the
// stars, the life given back and the next level opened; what follows stores nothing more.
TEST_F(Verdict, MeetingTheGoalsStoresTheWholeWinInOneSave) {
  PlayerInfo* player = PlayerInfo::getInstance();
  player->init();  // the profile of this test's fresh store, not what earlier wins left in memory
  openBoard(writeBoard("won.tmx", {"r r r"}), {{18, 3}}, 10);
  player->setCurLevel(1);
  ASSERT_EQ(player->getMaxLevel(), 1) << "level 1 is the highest level reached";
  player->addLife(-2);  // room for the life the win gives back
  const int livesBefore = player->getLifeNum();
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  const std::string storePath = store->getFilePath();
  int writes = 0;
  fz::FileUtils::setWrittenHook([&](const std::string& path) { writes += path == storePath; });
  GameInfo* info = GameInfo::getGameInfo();
  info->showComplete();
  EXPECT_EQ(mComplete, 1);
  EXPECT_EQ(writes, 1) << "the goals met store the win in one save";
  info->showMoveRewards();  // no jelly: straight on to the win dialog
  ASSERT_NE(WinDialog::create(), nullptr);
  EXPECT_EQ(writes, 1) << "the celebration and the win dialog store nothing more";
  fz::FileUtils::setWrittenHook(nullptr);
  // The next start reads the file that one write left.
  store->closeForTests();
  ASSERT_TRUE(store->open(storePath));
  player->init();
  EXPECT_EQ(player->getStarNumByLevel(0), 3) << "10 moves left give three stars";
  EXPECT_EQ(player->getLifeNum(), livesBefore + 1);
  EXPECT_EQ(player->getMaxLevel(), 2) << "the win opens the next level";
  EXPECT_TRUE(LevelCommon::getStoredBool("IsHaveGuide1", false));
}
