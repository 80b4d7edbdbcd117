// The level's side of the board's listener: a plain board's (the player's switches and stock, the
// goals and moves, the host) with the live booster bar and tutorial, the goal display's verdict
// and flying pictures, the move rewards, the shuffle and the level scene's windows.
// Each method reaches the part that is live now (the level scene's accessors), never one fixed at
// construction, so nothing it names can be outlived. The level scene gives one to its board; tests
// derive from it to record the windows the goal display asks for.
#pragma once

#include "level/BoardHost.h"

class LevelListener : public BoardHost::PlainListener {
 public:
  int selectedBooster() override;
  bool boosterMayFire() override;
  void boosterApplied() override;

  bool guideRunning() override;
  void hideGuideFinger() override;
  void showGuideFinger() override;
  void hideGuide() override;
  void guideStepDone() override;

  bool goalsMet() override;
  void goalsComplete() override;
  void movesUsedUp() override;
  void collected(const fz::Vec2& world, int type) override;
  void fillMoveRewards() override;
  bool shuffleWhenStuck() override { return true; }

  bool openCompleteBanner() override;
  bool openMovesOffer() override;
  bool openFailedWindow() override;
  bool openPause() override;
  bool nextEventBoard() override;
};
