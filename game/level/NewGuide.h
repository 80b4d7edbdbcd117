// The tutorial overlay of a level: it dims the screen, lifts the elements of one prescribed path
// above the dimming, runs a pointing finger along that path again and again and shows a word
// balloon. One step per guide path of the level; a step ends with the balloon's next button, the
// guided link's removal or the guided booster being picked or used. It registers no touch
// listener, so the board and the booster bar below it still hear every touch.
#pragma once
#include <string>
#include <vector>

#include "board/BoardStage.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "values/Coord.h"

namespace fz {
class Label;
class Sprite;
}  // namespace fz

class NewGuide : public fz::LayerColor {
 public:
  /// The overlay for the current level; nullptr when the level has no guide path or a guide type
  /// no step machinery knows (the level then plays without a tutorial).
  static NewGuide* create();
  bool init() override;
  ~NewGuide() override;
  void initUI();

  /// True from the creation of an overlay until its last step has ended.
  static bool getIsHaveGuide() { return mIsHaveGuide; }
  /// The overlay that is up now, else nullptr.
  static NewGuide* getLiveGuide() { return sLiveGuide; }
  /// Puts the tutorial into the level: the level scene's overlay factory and the booster bar's
  /// step hook. Safe to call again.
  static void installHooks();

  // ----- the steps
  void showGuidePath();
  void showLinkGuide();
  void showPropGuide();
  void moveFinger();
  /// Ends the current step: the next path, or after the last one "clearNewGuide".
  void nextStep();
  /// A link released without being accepted: the same step again, without its words.
  void recoverFinger();
  /// The flash that runs back along a refused link (the link's cells as they were released).
  void showRefusedLink();
  /// Stops and hides the pointing finger (a link has started).
  void hideFinger();
  /// The balloon's next button.
  void clickCallBcak1(fz::Ref* sender);
  void showOrder(int step);
  void showWordGuide(int level, int k);
  /// The booster a booster guide teaches: type 2 the glass jar (0), 3 the donut (1), 4 the ice
  /// (2); -1 for a link guide.
  int getPropId() const;

  // ----- read-outs (harness, tests)
  /// Index of the next guide path (the step on screen is getStep() - 1).
  int getStep() const { return mStep; }
  int getShowStep() const { return mShowStep; }
  int getGuideType() const { return mGuideType; }
  int getLevel() const { return mLevel; }
  bool getIsFinished() const { return mIsFinished; }
  const std::vector<std::vector<Coord>>& getGuidePathArr() const { return mGuidePathArr; }
  /// The path of the step on screen (empty before the first and after the last).
  std::vector<Coord> getCurrentPath() const;
  const std::vector<fz::Vec2>& getFingerPointArr() const { return mFingerPointArr; }
  fz::Sprite* getFinger() const { return mFinger; }
  fz::Sprite* getWordBG() const { return mWordBG; }
  fz::Label* getWordLabel() const { return mWordLabel; }
  /// The second balloon's label while level 3's second step shows it, else nullptr.
  fz::Label* getSecondLabel() const { return mSecondLabel; }
  fz::Sprite* getGuideProp() const { return mGuideProp; }
  /// The next button on screen (on the balloon or the second balloon), else nullptr.
  fz::Node* getNextButton() const;
  /// How many times a step's words have been laid out.
  int getWordsShownCount() const { return mWordsShownCount; }

 private:
  /// Everything this tutorial lifted goes back under the board's normal drawing order.
  void lowerAll();
  void applyAction(int action);
  void addPortrait(fz::Node* balloon, const fz::Vec2& at, const char* picture);
  fz::Node* addNextButton(fz::Node* balloon, const fz::Vec2& at);
  fz::Label* createWordLabel(const std::string& text);
  void addSecondBalloon(const char* text, const char* picture);
  fz::Vec2 screenToLocal(const fz::Vec2& screen) const;
  fz::Node* getGoalPanel() const;

  static bool mIsHaveGuide;
  static NewGuide* sLiveGuide;

  fz::Sprite* mFinger = nullptr;     // child of the overlay
  fz::Sprite* mGuideProp = nullptr;  // the booster bar's picture of the taught booster
  fz::Sprite* mWordBG = nullptr;     // child of the overlay
  fz::Label* mWordLabel = nullptr;   // child of the overlay
  fz::Label* mSecondLabel = nullptr;  // child of the second balloon
  fz::Sprite* mPointer = nullptr;    // level 1's finger at the goal panel, child of the overlay
  std::vector<std::vector<Coord>> mGuidePathArr;
  std::vector<fz::Vec2> mFingerPointArr;  // screen points
  int mStep = 0;
  int mGuideType = 0;
  int mShowStep = -1;
  int mLevel = 0;
  bool mIsFinished = false;
  int mWordsShownCount = 0;

  // What was lifted, so that the end of the tutorial can put it back: the board's cells and
  // covers, and the goal display's own nodes.
  boardstage::GuideLift mBoardLift;
  std::vector<fz::RefPtr<fz::Node>> mRaisedNodeArr;
};
