// The level's play state at the top of the level scene: moves left, the goals and the two
// progress counts of each (the board's, counted the moment an item is collected, and the shown
// one, counted when its flying picture lands), the star bar's fill and the peanut supply.
#pragma once
#include <array>
#include <vector>

#include "engine/scene/Scene.h"
#include "level/Target.h"

class GameInfo : public fz::Layer {
 public:
  static constexpr size_t kMaxTargets = 5;

  /// Reads the moves and goals of the current level's record; nullptr when no record is current.
  static GameInfo* create();
  bool init() override;
  ~GameInfo() override;

  /// The live level's play state (set when one is initialised, cleared when it is destroyed).
  static GameInfo* mGameInfo;
  static GameInfo* getGameInfo() { return mGameInfo; }

  virtual int getMoves() const { return mMoves; }
  /// Moves left += delta (-1 for a released link, more for bought moves).
  void refreshMove(int delta);

  /// The goals in catalogue order (a copy).
  std::vector<Target> getTargetArr() const { return mTargetArr; }
  /// The board's progress of each goal (a copy).
  std::vector<int> getTargetProgressArr() const { return mTargetProgressArr; }
  /// The shown progress of goal `index` (0 for an index without a goal).
  int getTargetScore(size_t index) const { return index < kMaxTargets ? mTargetScore[index] : 0; }

  /// An item of `type` was collected: every goal of that type counts it; the star bar follows.
  void addTempTargetScore(int type, int n);
  /// A collected item reached its goal icon: the first goal of that type shows it.
  void addTargetScore(int type, int n);
  bool isTargetType(int type) const;

  /// Some goal asks for peanuts.
  bool isHaveHuaSheng() const;
  /// The board may make another peanut: at most one is on the board and those on the board plus
  /// those collected stay below the goal.
  bool isAddHuaSheng() const;
  int getHuaShengNum() const { return mHuaShengNum; }
  void setHuaShengNum(int n) { mHuaShengNum = n; }

  /// The star bar's fill in percent (it only grows).
  float getProgressPercent() const { return mProgressPercent; }
  /// Whether star marker i (0..2) has been earned during this level.
  bool getIsStarShown(int i) const { return i >= 0 && i < 3 && mIsStarShown[size_t(i)]; }
  /// The bar's percentage for collected / needed = x, and the marker band x lies in (-1: none).
  static float getStarBarPercent(float x, int* band = nullptr);

  bool getIsRewards() const { return mIsRewards; }

 protected:
  void refreshProgressTimer(float x);
  void refreshTargets();

  int mMoves = 0;
  std::vector<Target> mTargetArr;
  std::vector<int> mTargetProgressArr;
  std::array<int, kMaxTargets> mTargetScore{};
  std::array<int, kMaxTargets> mLastTargetScore{};
  bool mIsRewards = false;
  int mHuaShengNum = 0;
  std::array<bool, 3> mIsStarShown{};
  float mProgressPercent = 0;
};
