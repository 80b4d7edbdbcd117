// What the board tells the level it plays in, and the few things it asks of it: the sound and
// motion switches, the booster bar, the tutorial, the verdict and the goal display's pictures,
// and the level's windows that the goal display opens. One listener is given to the board when it
// opens (KernelGame::initMap); every method has a plain default (sounds on, full motion, no
// booster selected, no tutorial, no verdict, no windows), so a board opened on its own plays in
// tests and tools without a level around it. The level scene gives its own; tests give one that
// records what it hears.
#pragma once

#include "engine/base/Geometry.h"
#include "values/Goals.h"
#include "values/LevelData.h"

namespace fz {
class Node;
}

class BoardListener {
 public:
  virtual ~BoardListener() = default;

  // ----- switches
  /// Sound effects are switched on.
  virtual bool soundEffectsOn() { return true; }
  /// The "Reduced motion" switch: pieces land and unlink without squashing.
  virtual bool reducedMotion() { return false; }

  // ----- the booster bar
  /// The booster selected on the bar, -1 when none.
  virtual int selectedBooster() { return -1; }
  /// The selected booster may fire on the touch that just ended (aimed, affordable); the board
  /// checks its own side (a target under the finger) besides.
  virtual bool boosterMayFire() { return true; }
  /// The booster's cycle has applied it: the bar drops its selection.
  virtual void boosterApplied() {}

  // ----- the tutorial
  /// A tutorial overlay is running.
  virtual bool guideRunning() { return false; }
  /// A link started under the tutorial: its pointing finger hides...
  virtual void hideGuideFinger() {}
  /// ...and comes back when the link is dropped.
  virtual void showGuideFinger() {}
  /// A move of the tutorial's path is being resolved: the overlay hides.
  virtual void hideGuide() {}
  /// The tutorial's step is done (its move resolved, its booster fired).
  virtual void guideStepDone() {}

  // ----- the level's state, and what the board changes in it
  /// The level's goals and moves; nullptr for a board played without them (no goal counts, no
  /// verdict, moves never run out).
  virtual const Goals* goals() { return nullptr; }
  /// The level's record (the refill's shown elements); nullptr without one.
  virtual const LevelData* levelRecord() { return nullptr; }
  /// The level's move rewards are being played (their cycle ends in the win dialog).
  virtual bool rewardsRunning() { return false; }
  /// Where the board's flights to the goals and its notices draw (the goal display); nullptr
  /// without one.
  virtual fz::Node* goalDisplay() { return nullptr; }
  /// A released link spent a move.
  virtual void moveSpent() {}
  /// The board's count of every goal of `type` rises by `n`.
  virtual void goalProgress(int type, int n) { (void)type, (void)n; }
  /// The shown count of the goal of `type` rises by `n` at once (nothing flies to it).
  virtual void goalShown(int type, int n) { (void)type, (void)n; }
  /// A monster spread: the monster goal asks for one more.
  virtual void monsterSpread() {}
  /// The peanuts standing on the board now.
  virtual void peanutsOnBoard(int n) { (void)n; }
  /// A booster was fired on the board: the player's stock pays for it.
  virtual void boosterSpent(int id) { (void)id; }

  // ----- goals and verdict
  /// Every goal of the level is met.
  virtual bool goalsMet() { return false; }
  /// The settled board met the goals with moves left or none.
  virtual void goalsComplete() {}
  /// The settled board used the last move with goals open.
  virtual void movesUsedUp() {}
  /// An item of `type` left the board at `world` (screen point) towards its goal.
  virtual void collected(const fz::Vec2& world, int type) { (void)world, (void)type; }
  /// State 1 of the move-rewards cycle: the rewards join the elimination set.
  virtual void fillMoveRewards() {}
  /// A numbered event for the host.
  virtual void reportHost(int message) { (void)message; }
  /// A board left without a possible link is shuffled (a level in play); a board opened on its
  /// own for inspection stays as built.
  virtual bool shuffleWhenStuck() { return false; }
  /// An elimination cycle starts (a released link, a booster, the move rewards).
  virtual void cycleStarted() {}

  // ----- the level's windows, asked for by the goal display; each answers whether it opened
  /// The goals-complete banner (its stay ends in the move rewards).
  virtual bool openCompleteBanner() { return false; }
  /// The extra-moves offer.
  virtual bool openMovesOffer() { return false; }
  /// The failure window.
  virtual bool openFailedWindow() { return false; }
  /// The pause dialog.
  virtual bool openPause() { return false; }
  /// The event mode's next board, once this one's board goal is covered.
  virtual bool nextEventBoard() { return false; }
};

/// The listener of the board now open (a default one when none was given).
BoardListener& boardListener();

/// The peanuts on the board changed by `delta` (nothing without goals to count them).
inline void addPeanutsOnBoard(int delta) {
  BoardListener& listener = boardListener();
  if (const Goals* goals = listener.goals()) listener.peanutsOnBoard(goals->peanutsOnBoard + delta);
}
