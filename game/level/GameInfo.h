// The level's play state at the top of the level scene: moves left, the goals and the two
// progress counts of each (the board's, counted the moment an item is collected, and the shown
// one, counted when its flying picture lands), the star bar, the peanut supply, the end-of-level
// verdict and the move rewards that turn spare moves into line elements.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardStage.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "values/Goals.h"
#include "values/Target.h"
#include "level/WinSave.h"


namespace fz {
class EventListenerCustom;
class EventListenerTouchOneByOne;
}

class GameInfo : public fz::Layer {
 public:
  static constexpr size_t kMaxTargets = 5;
  /// Drawing order of the end dialogs and the no-move notice on this layer.
  static constexpr int kZDialog = 69888;

  /// Reads the moves and goals of the current level's record; nullptr when no record is current.
  static GameInfo* create();
  bool init() override;
  ~GameInfo() override;
  void onEnter() override;
  void onExit() override;

  /// The live level's play state (set when one is initialised, cleared when it is destroyed).
  static GameInfo* mGameInfo;
  static GameInfo* getGameInfo() { return mGameInfo; }

  /// The level's goals and moves as a value (what the board reads).
  const Goals& getGoals() const { return mGoals; }

  // ----- moves
  virtual int getMoves() const { return mGoals.moves; }
  /// Moves left += delta (-1 for a released link, more for bought moves); the label follows.
  void refreshMove(int delta);

  // ----- goals
  /// The goals in catalogue order (a copy).
  std::vector<Target> getTargetArr() const { return mGoals.targets; }
  /// The board's progress of each goal (a copy).
  std::vector<int> getTargetProgressArr() const { return mGoals.progress; }
  /// The shown progress of goal `index` (0 for an index without a goal).
  int getTargetScore(size_t index) const { return index < kMaxTargets ? mTargetScore[index] : 0; }
  /// World position of each goal icon, in goal order.
  std::vector<fz::Vec2> getTargetWorldPos() const { return mTargetWorldPos; }

  /// An item of `type` was collected: every goal of that type counts it; the star bar follows.
  void addTempTargetScore(int type, int n);
  /// A collected item reached its goal icon: the first goal of that type shows it.
  void addTargetScore(int type, int n);
  bool isTargetType(int type) const;
  /// The icon of the first goal of that type; nullptr when no goal has it (or its picture is
  /// missing).
  fz::Sprite* getTargetIcon(int type) const;
  /// The first monster goal needs one monster more (a monster spread).
  void addMonsterTarget();
  /// Every goal's board progress has reached its count (no side effects; the harness reads it).
  /// False for a board without goals.
  bool isAllTargetsReached() const;

  /// Flies the goal picture of `type` from `worldPoint` to its icon; the shown count rises when
  /// it lands. Nothing flies for a type no goal has.
  void showCollectTarget(const fz::Vec2& worldPoint, int type);
  void showCollectMonster(const fz::Vec2& worldPoint);
  /// Number of pictures in flight towards the goal icons.
  int getFlyingCount() const { return mFlyingCount; }

  // ----- peanuts
  /// Some goal asks for peanuts.
  bool isHaveHuaSheng() const;
  /// The board may make another peanut: at most one is on the board and those on the board plus
  /// those collected stay below the goal.
  bool isAddHuaSheng() const;
  int getHuaShengNum() const { return mGoals.peanutsOnBoard; }
  void setHuaShengNum(int n) { mGoals.peanutsOnBoard = n; }

  // ----- star bar
  /// The star bar's fill in percent (it only grows).
  float getProgressPercent() const { return mProgressPercent; }
  /// Whether star marker i (0..2) has been earned during this level.
  bool getIsStarShown(int i) const { return i >= 0 && i < 3 && mIsStarShown[size_t(i)]; }
  /// The bar's percentage for collected / needed = x, and the marker band x lies in (-1: none).
  static float getStarBarPercent(float x, int* band = nullptr);
  fz::ProgressTimer* getProgressTimer() const { return mProgressTimer; }
  fz::Sprite* getStarMarker(int i) const { return i >= 0 && i < 3 ? mStarArr[size_t(i)] : nullptr; }

  // ----- the verdict
  /// Every goal met. When not, and in the event mode every playable cell holds jam, the level
  /// scene is first asked to switch to the next event board.
  bool isGameWin();
  /// The goals-complete banner; its leaving starts the move rewards. The windows here are asked
  /// of the board's listener (the level scene opens them); without one this layer plays the
  /// stand-ins. The win is stored here, before the banner: the celebration that follows changes
  /// nothing that is stored.
  void showComplete();
  /// Stores the win of this level (the stars of the moves left, the life back, the next level
  /// opened...) in one save; only the first call of a level stores anything.
  void storeWin();
  const WinSave& getWinSave() const { return mWinSave; }
  /// The extra-moves offer.
  void showMovesDialog();
  /// The failure screen (in the event mode: jam counted, then the event's own exit).
  void showFailed();
  /// The end dialog last asked for: "", "complete", "moves" or "failed". Bought moves clear
  /// "moves" again.
  const std::string& getOutcome() const { return mOutcome; }
  /// "showWinDialog" has been sent during this level.
  bool getIsWinDialogSent() const { return mIsWinDialogSent; }

  // ----- move rewards
  /// Turns the moves left into line elements on random jelly cells, one mark after another, and
  /// starts the last elimination cycle when the last mark lands.
  void showMoveRewards();
  bool getIsRewards() const { return mIsRewards; }
  std::vector<Box*> getRewardsBoxArr() const { return mRewardsBoxArr; }
  /// "Quick celebrations": lands every move-reward mark at once and sends the win dialog; false
  /// (nothing done) when no mark is in the air.
  bool skipRewardMarks();
  /// The angle in degrees (0 to 180) between (floor(dx), floor(dy)) and the x axis; 0 for a
  /// vector that floors to zero length.
  static float getMarkRoate(float dx, float dy);

  /// State 1 of the rewards cycle: every reward element not yet in the elimination set joins it
  /// and its line is walked with strength 1; the whole set then pops at once.
  void setMoveRewards();
  // ----- the rest of the display
  /// Makes the goal icons and labels visible (the goals dialog has flown them in).
  void showTarget();
  /// Lifts every descendant of `node` above the tutorial's dimmer, and back.
  static void showGuideState(fz::Node* node);
  static void hideGuideState(fz::Node* node);
  /// In the event mode, banks the jam of every jam goal into the stored totals.
  void addGUOjiangNumber();
  void onPauseClicked(fz::Ref* sender);

  fz::Label* getMovesLabel() const { return mMovesLabel; }
  fz::Label* getTargetLabel(size_t i) const { return i < kMaxTargets ? mTargetLabelArr[i] : nullptr; }
  fz::Sprite* getTargetCheck(size_t i) const { return i < kMaxTargets ? mTargetCheckArr[i] : nullptr; }
  fz::Sprite* getTargetIconAt(size_t i) const { return i < kMaxTargets ? mTargetIconArr[i] : nullptr; }

 protected:
  void initUI();
  void initTargets(fz::Node* bar);
  void refreshProgressTimer(float x);
  void playStarAnimation(int i);
  void refreshTargets();
  void refreshMovesLabel(int shown);
  float getIconScale(size_t i) const;
  void sendWinDialog();
  void launchRewardMark(int i, const boardstage::Reward& reward);

  static bool isEventMode();

  // The level's goals and moves, which this layer shows.
  Goals mGoals;
  std::array<int, kMaxTargets> mTargetScore{};
  std::array<int, kMaxTargets> mLastTargetScore{};
  bool mIsRewards = false;
  std::vector<Box*> mRewardsBoxArr;  // children of the board node
  std::vector<fz::Vec2> mTargetWorldPos;
  std::array<bool, 3> mIsStarShown{};
  float mProgressPercent = 0;
  std::string mOutcome;
  bool mIsWinDialogSent = false;
  WinSave mWinSave;
  int mFlyingCount = 0;
  int mRewardsMarkCount = 0;  // marks still flying
  struct RewardMark {
    fz::RefPtr<fz::Node> mark;
    boardstage::Reward reward;
  };
  std::vector<RewardMark> mRewardMarkArr;  // the marks of the running rewards, for a skip
  fz::EventListenerTouchOneByOne* mSkipListener = nullptr;

  // Display nodes, children of this layer (any may be missing when its picture is).
  fz::Sprite* mTopBar = nullptr;
  fz::Node* mMoveBox = nullptr;
  fz::Label* mMovesLabel = nullptr;
  fz::ProgressTimer* mProgressTimer = nullptr;
  std::array<fz::Sprite*, 3> mStarArr{};
  std::array<fz::Sprite*, kMaxTargets> mTargetIconArr{};
  std::array<fz::Label*, kMaxTargets> mTargetLabelArr{};
  std::array<fz::Sprite*, kMaxTargets> mTargetCheckArr{};
  fz::EventListenerCustom* mWinListener = nullptr;
};
