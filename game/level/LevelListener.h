// The level's side of the board's listener: the player's switches, the live booster bar and
// tutorial, the live goal display's verdict and pictures, the host, and the level scene's windows.
// Each method reaches the part that is live now (the level scene's accessors), never one fixed at
// construction, so nothing it names can be outlived. The level scene gives one to its board; tests
// derive from it to record the windows the goal display asks for.
#pragma once

#include "board/BoardListener.h"

class LevelListener : public BoardListener {
 public:
  bool soundEffectsOn() override;
  bool reducedMotion() override;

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
  void reportHost(int message) override;
  bool shuffleWhenStuck() override { return true; }

  bool openCompleteBanner() override;
  bool openMovesOffer() override;
  bool openFailedWindow() override;
  bool openPause() override;
  bool nextEventBoard() override;
};
