// The tokens the elimination cycle waits on: each animation hands its token back once, a dropped
// cycle's late callbacks change nothing of the next one, and the watchdog's give-up still lets
// them act on the board.
#include <gtest/gtest.h>

#include "board/CycleWait.h"

namespace {

using What = CycleWait::What;

TEST(CycleWaitTest, EachKindCountsItsOwnTokensAndATokenComesBackOnce) {
  CycleWait wait;
  const CycleWait::Token a = wait.take(What::kRemoval);
  const CycleWait::Token b = wait.take(What::kRemoval);
  const CycleWait::Token fall = wait.take(What::kFall);
  EXPECT_EQ(wait.pending(What::kRemoval), 2);
  EXPECT_EQ(wait.pending(What::kFall), 1);
  EXPECT_EQ(wait.pending(What::kEffects), 0);
  EXPECT_TRUE(a.giveBack());
  // A callback that runs twice (or a copy of the token) must not stand in for the other removal.
  const CycleWait::Token copy = a;
  EXPECT_TRUE(copy.giveBack());
  EXPECT_EQ(wait.pending(What::kRemoval), 1);
  EXPECT_TRUE(b.isOut());
  EXPECT_FALSE(a.isOut());
  EXPECT_TRUE(b.giveBack());
  EXPECT_FALSE(wait.atRest());
  EXPECT_TRUE(fall.giveBack());
  EXPECT_TRUE(wait.atRest());
}

TEST(CycleWaitTest, ADroppedCycleForgetsItsTokensAndTheirCallbacksStayOffTheBoard) {
  CycleWait wait;
  const CycleWait::Token old = wait.take(What::kRemoval);
  wait.drop();
  EXPECT_TRUE(wait.atRest());
  EXPECT_FALSE(old.isCurrent());
  const CycleWait::Token next = wait.take(What::kRemoval);
  EXPECT_FALSE(old.giveBack()) << "the late callback must leave the board alone";
  EXPECT_EQ(wait.pending(What::kRemoval), 1) << "and must not count for the next cycle";
  EXPECT_TRUE(next.giveBack());
}

TEST(CycleWaitTest, TheWatchdogStopsWaitingButLateCallbacksStillAct) {
  CycleWait wait;
  const CycleWait::Token lost = wait.take(What::kFall);
  wait.forgetAll();
  EXPECT_TRUE(wait.atRest());
  EXPECT_TRUE(lost.isCurrent());
  EXPECT_TRUE(lost.giveBack());
  EXPECT_EQ(wait.pending(What::kFall), 0) << "a late one cannot drive the count below zero";
}

TEST(CycleWaitTest, TokensThatOutliveTheirCycleOrWereNeverTakenAreHarmless) {
  CycleWait::Token orphan;
  {
    CycleWait wait;
    orphan = wait.take(What::kLinkedPop);
  }
  EXPECT_FALSE(orphan.isCurrent());
  EXPECT_FALSE(orphan.giveBack());
  const CycleWait::Token none;
  EXPECT_FALSE(none.isOut());
  EXPECT_FALSE(none.giveBack());
}

}  // namespace
