// Where the board's rules reach parts of the level that are built elsewhere: the booster bar, the
// tutorial, the verdict dialogs, the goal display's flying pictures and the shuffle. Each hook has
// a plain default (the profile's sound switch, no booster selected, no tutorial, no dialogs, goal
// counts shown at once, the host told through the bridge), so the board plays on its own in
// tests and custom maps; the level scene and its parts set the hooks they provide and put the
// defaults back (reset) when the level ends.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

class BoardHooks {
 public:
  /// Sound effects are switched on (default: the player's setting).
  static std::function<bool()> isEffectOn;
  /// The player's "Reduced motion" switch: pieces land and unlink without squashing.
  static bool isReducedMotion();
  /// The booster selected on the booster bar, -1 when none.
  static std::function<int()> getSelectPropId;
  /// A booster aimed at this board point may be used now (target and bar agree).
  static std::function<bool(const fz::Vec2&)> isCanUseProp;
  /// Fires the selected booster at the cell chosen by isCanUseProp.
  static std::function<void()> useProp;
  /// A booster cycle: fill the elimination set from the booster's cells (state 1 of the cycle).
  static std::function<void()> useBoardProp;
  /// The move-rewards cycle at the end of a won level: fill the elimination set.
  static std::function<void()> setMoveRewards;

  /// A tutorial overlay is running.
  static std::function<bool()> isGuideRunning;
  static std::function<void()> hideFinger;
  static std::function<void()> recoverFinger;
  static std::function<void()> hideGuide;
  static std::function<void()> nextGuideStep;

  /// The goals of the level are met.
  static std::function<bool()> isGameWin;
  /// The goals-complete banner (goals met).
  static std::function<void()> showComplete;
  /// The extra-moves offer (moves used up, goals open).
  static std::function<void()> showMovesDialog;
  /// Flies the picture of a collected item of `type` from a world point to its goal.
  static std::function<void(const fz::Vec2&, int)> showCollectTarget;
  /// Reports a numbered event to the host.
  static std::function<void(int)> reportHost;

  /// Checks the settled board for a possible link and shuffles it when there is none.
  static std::function<void()> isResetGame;
  /// Counts the ice booster's turns down at the end of a move.
  static std::function<void()> showThawAnimation;

  /// Plays a sound effect when sound effects are on.
  static void playEffect(const std::string& name);
  /// Every hook back to its default.
  static void reset();
};
