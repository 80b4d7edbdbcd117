/*
 * Runs a level's tutorial as a chain of steps, one per guide path. init() reads the paths and the
 * guide type and shows the first step at once; each showing lifts the path's cells, starts the
 * finger's loop and applies the matching script row, after which mStep already points at the next
 * path. nextStep() goes forward or finishes, while recoverFinger() goes back by one and replays.
 * mShowStep remembers the furthest step whose words were shown, so a replay does not lay them out
 * again. What is lifted on the board and goal display is recorded, and lowerAll() undoes it at the
 * end or when the overlay is destroyed early.
 */
#include "level/NewGuide.h"

#include <algorithm>

#include "board/BoardStage.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "level/GameInfo.h"
#include "level/GameProp.h"
#include "level/GameScene.h"
#include "level/TouchArea.h"
#include "values/LevelData.h"
#include "level/NewGuideSteps.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"
#include "player/Utiles.h"

// The two statics end at different moments: this flag drops when the last step has finished, while
// sLiveGuide stays set until the overlay is destroyed. A finished overlay can therefore still be
// called, which is why the step methods test mIsFinished.
bool NewGuide::mIsHaveGuide = false;
NewGuide* NewGuide::sLiveGuide = nullptr;

namespace {

// Global drawing orders: above 0 a node is drawn over the dimming, whatever its place in the tree.
// The finger at 4 passes over a lifted booster at 2, a highlighted cover at 5 is drawn over the
// finger, and the goal panel's pointer at 10 lies above them.
constexpr float kFingerZ = 4;
constexpr float kLiftedZ = 2;
constexpr float kHighlightZ = 5;
constexpr float kGuidePropZ = 2;
constexpr float kPointerZ = 10;
constexpr float kStepTime = 0.5f;
// Local orders among the overlay's children. The label is the balloon's sibling, not its child, so
// it needs the higher order to be seen, and it survives when the balloon's children are removed.
constexpr int kWordZ = 2;
constexpr int kLabelZ = 3;
constexpr int kFingerLocalZ = 5;
constexpr int kPeanutExitCol = 3;
const char* const kAutoNextKey = "guideAutoNext";
// The words are drawn solid in a deep orange: over the bubble's cream they read at better than
// 6:1 (a pale fill inside a thin outline read at under 4:1 and looked hollow).
const fz::Color4B kWordColour(166, 60, 14, 255);
// Large enough to read at the window's default size: 34 units are 22.5 px at 477 x 848.
constexpr float kWordSize = 34;

// Asked again at each use instead of being stored, so a step works on the board that is current at
// that moment.
GameMap* liveMap() {
  if (GameMap* map = GameScene::getGameMap()) return map;
  return boardstage::liveBoard();
}

/// A picture from the loaded sheets or its own file; an empty sprite of `fallback` size when
/// neither has it (the missing name is logged by the engine), so the layout still holds.
fz::Sprite* makeSprite(const std::string& name, const fz::Size& fallback) {
  if (fz::Sprite* s = BaseDialog::createSprite(name)) return s;
  fz::Sprite* s = fz::Sprite::create();
  s->setContentSize(fallback);
  return s;
}

// A new guide type has to be added here, in showGuidePath() and, if it teaches a booster, in
// getPropId().
bool isKnownGuideType(int type) { return type >= 1 && type <= 4; }

}  // namespace

// ---------------------------------------------------------------- creation

NewGuide* NewGuide::create() { return fz::createAuto<NewGuide>(); }

bool NewGuide::init() {
  const fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  if (!fz::LayerColor::initWithColor(fz::Color4B(0, 0, 0, 100), visible.width, visible.height)) return false;
  // The dimming's alpha is the layer's own; the balloon, words and finger on it are drawn solid.
  setCascadeOpacityEnabled(false);
  PlayerInfo* player = PlayerInfo::getInstance();
  LevelData* data = player->getCurLevelData();
  if (!data) {
    fz::logDebug("NewGuide: no current level; no tutorial");
    return false;
  }
  mLevel = player->getCurLevel();
  mGuidePathArr = data->getGuidePath();
  mGuideType = data->getGuideType();
  // Without a path, or with a kind of tutorial nothing here can run, the overlay would dim the
  // board for good with no step that could ever end: the level plays without it instead.
  if (mGuidePathArr.empty() || !isKnownGuideType(mGuideType)) {
    fz::logDebug("NewGuide: level %d has %zu guide paths of type %d; no tutorial", mLevel, mGuidePathArr.size(),
                 mGuideType);
    return false;
  }
  // Published only after the last check that can refuse the tutorial, so a failed init() leaves
  // both statics as they were.
  mIsHaveGuide = true;
  sLiveGuide = this;
  // The back key opens no pause dialog over a tutorial; "clearNewGuide" gives it back.
  KernelGame::getInstance()->setIsKeyboard(false);

  // Balloon and label must exist before initUI(), because that already shows the first step and
  // its words.
  mWordBG = makeSprite("GuideWordBG.png", fz::Size(520, 220));
  mWordBG->setVisible(false);
  addChild(mWordBG, kWordZ);
  mWordLabel = createWordLabel("");
  if (mWordLabel) {
    mWordLabel->setVisible(false);
    addChild(mWordLabel, kLabelZ);
  }
  initUI();
  return true;
}

NewGuide::~NewGuide() {
  // An overlay that was refused, or has been replaced by a newer one, must not clear the statics
  // that belong to another.
  if (sLiveGuide != this) return;
  // Left before its last step (the level closed): nothing of it may stay lifted or gate the game.
  if (!mIsFinished) lowerAll();
  sLiveGuide = nullptr;
  mIsHaveGuide = false;
}

void NewGuide::initUI() {
  mFinger = makeSprite("finger.png", fz::Size(80, 100));
  // The picture's top left corner is the point that lands on each stop of the route.
  mFinger->setAnchorPoint(fz::Vec2(0, 1));
  mFinger->setGlobalZOrder(kFingerZ);
  addChild(mFinger, kFingerLocalZ);
  showGuidePath();
}

fz::Label* NewGuide::createWordLabel(const std::string& text) {
  fz::Label* label = fz::Label::createWithTTF(Utiles::gbk_2_utf8(text), "w9_BG.TTF", kWordSize, fz::Size(450, 0),
                                              fz::TextHAlignment::Center, fz::TextVAlignment::Center);
  if (!label) return nullptr;
  label->setTextColor(kWordColour);
  label->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  return label;
}

void NewGuide::installHooks() {
  GameScene::setNewGuideFactory([]() -> fz::Node* { return NewGuide::create(); });
  GameProp::setGuideNextStep([] {
    // The overlay is looked up when the hook fires, not when it is installed, so the hook does
    // nothing while no tutorial is up.
    if (sLiveGuide) sLiveGuide->nextStep();
  });
}

// ---------------------------------------------------------------- the steps

int NewGuide::getPropId() const {
  switch (mGuideType) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    default: return -1;
  }
}

void NewGuide::showGuidePath() {
  // moveFinger() only appends points, so the old route has to be emptied here before each showing.
  mFingerPointArr.clear();
  if (mGuideType == 1) showLinkGuide();
  else if (mGuideType >= 2 && mGuideType <= 4) showPropGuide();
}

void NewGuide::showLinkGuide() { moveFinger(); }

void NewGuide::showPropGuide() {
  GameProp* bar = GameScene::getGameProp();
  fz::Sprite* prop = bar ? bar->getPropById(getPropId()) : nullptr;
  if (prop) {
    mGuideProp = prop;
    prop->setGlobalZOrder(kGuidePropZ);
    const fz::Size s = prop->getContentSize();
    // The booster's centre goes in first, so the finger starts at the bar and then moves on to the
    // path's cells.
    mFingerPointArr.push_back(prop->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f)));
  } else {
    fz::logDebug("NewGuide: no booster bar picture for booster %d", getPropId());
  }
  moveFinger();
}

// Shows path number mStep and advances the counter. Past the last path it does nothing.
void NewGuide::moveFinger() {
  if (mStep < 0 || mStep >= int(mGuidePathArr.size())) return;
  const std::vector<Coord>& path = mGuidePathArr[size_t(mStep)];
  GameMap* map = liveMap();
  boardstage::setGuidePath(map, path);
  for (const Coord& cell : path) {
    // A cell for which the lift returns no point is left out of the route, and the finger goes
    // straight to the next one.
    if (std::optional<fz::Vec2> point = mBoardLift.liftCell(map, cell.row, cell.col)) mFingerPointArr.push_back(*point);
  }

  if (mFinger) {
    // The previous step's endless loop must stop first, or two loops would move the same finger.
    mFinger->stopAllActions();
    mFinger->setVisible(true);
    if (!mFingerPointArr.empty()) {
      const fz::Vec2 first = screenToLocal(mFingerPointArr.front());
      mFinger->setPosition(first);
      mFinger->setOpacity(0);
      std::vector<fz::FiniteTimeAction*> route;
      route.push_back(fz::FadeIn::create(kStepTime));
      // The first move goes to where the finger already stands, so it rests there for one step
      // time. With three points a round takes 0.5 s fading in, 1.5 s moving and 0.5 s fading out,
      // 2.5 s in all; the jump back to the start happens while the finger is invisible.
      for (const fz::Vec2& p : mFingerPointArr) route.push_back(fz::MoveTo::create(kStepTime, screenToLocal(p)));
      route.push_back(fz::FadeOut::create(kStepTime));
      route.push_back(fz::Place::create(first));
      mFinger->runAction(fz::RepeatForever::create(fz::Sequence::create(route)));
    }
  }
  // The script row is looked up with the index of the path just shown, so this comes before the
  // increment. It also comes after the finger has started, since the row may hide it again.
  showOrder(mStep);
  ++mStep;
}

void NewGuide::nextStep() {
  if (mIsFinished) return;
  // With two paths, mStep is 1 after the first showing and 2 after the second, so the next call
  // after that falls through to the end of the tutorial.
  if (mStep < int(mGuidePathArr.size())) {
    // Undoes the hiding of the whole overlay that may have happened during the step.
    setVisible(true);
    showGuidePath();
    return;
  }
  // Set before the clean-up and the event, so a call that comes back here meanwhile returns at
  // once.
  mIsFinished = true;
  unschedule(kAutoNextKey);
  hideFinger();
  lowerAll();
  // The booster's picture is not in mRaisedNodeArr, so lowerAll() does not reach it and its order
  // is reset separately.
  if (mGuideProp) mGuideProp->setGlobalZOrder(0);
  // The level scene removes this overlay while handling the event.
  fz::RefPtr<NewGuide> keep(this);
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("clearNewGuide");
  // Dropped only after the event has been handled, so a handler that asks still finds a tutorial
  // running.
  mIsHaveGuide = false;
}

void NewGuide::recoverFinger() {
  if (mIsFinished) return;
  showRefusedLink();
  // While step 1 is on screen mStep is 2; it drops to 1, path 1 is shown again and mStep returns
  // to 2.
  if (mStep > 0) --mStep;
  showGuidePath();
}

void NewGuide::showRefusedLink() {
  // The finger's route starts again from the first cell while the flash runs back along the link.
  boardstage::flashReleasedLink(liveMap());
}

void NewGuide::hideFinger() {
  if (!mFinger) return;
  // The loop is dropped, not paused; moveFinger() builds a fresh one when the finger is next
  // shown.
  mFinger->stopAllActions();
  mFinger->setVisible(false);
}

void NewGuide::clickCallBcak1(fz::Ref*) {
  BaseDialog::playButtonSound();
  if (mIsFinished) return;
  // Ends highlights tied to the words being dismissed: the goal panel on level 1 and the jam of
  // cell (3, 3) on level 5.
  if (mLevel == 1) GameInfo::hideGuideState(getGoalPanel());
  if (mLevel == 5) boardstage::GuideLift::setPartOrder(liveMap(), 3, 3, boardstage::GuideLift::Part::Jam, 0);
  // The button goes with the portrait: it runs no more code after this handler returns.
  if (mWordBG) mWordBG->removeAllChildren();
  // The label sat inside the balloon's children that were just removed, so the pointer may not be
  // kept.
  mSecondLabel = nullptr;
  nextStep();
}

void NewGuide::showOrder(int step) {
  const GuideStep* row = NewGuideSteps::find(mLevel, step);
  // A step without a script row still has its finger and lifted cells, just no words or extras.
  if (!row) return;
  // True the first time a step is shown. After step 1 mShowStep is 1, so a replay of step 1 gives
  // false.
  const bool first = step > mShowStep;
  if (first) {
    mShowStep = step;
    showWordGuide(mLevel, step);
  }
  // moveFinger() has just lifted the whole path, so the piece has to be put back on each showing.
  // The exception is a row marked for repeats only, which leaves it lifted the first time. A
  // negative row number means there is no such piece.
  if (row->lowerRow >= 0 && (first ? !row->lowerOnRepeatOnly : true))
    boardstage::GuideLift::lowerPiece(liveMap(), row->lowerRow, row->lowerCol);
  if (row->hideFinger) hideFinger();
  // A replay stops here: the highlights are already up, and the timer must not be started a second
  // time.
  if (!first) return;
  applyAction(int(row->action));
  if (row->autoNext > 0) scheduleOnce([this](float) { nextStep(); }, row->autoNext, kAutoNextKey);
}

void NewGuide::showWordGuide(int level, int k) {
  const GuideStep* row = NewGuideSteps::find(level, k);
  if (!row || !mWordBG) return;
  ++mWordsShownCount;
  // A step without a next button leaves its portrait behind; the new words bring their own.
  mWordBG->removeAllChildren();
  mSecondLabel = nullptr;
  const fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  const fz::Vec2 at(visible.width * 0.5f + 50, visible.height * 0.5f + row->dy);
  mWordBG->setPosition(at);
  mWordBG->setVisible(true);
  if (mWordLabel) {
    mWordLabel->setString(Utiles::gbk_2_utf8(row->text));
    // The label belongs to the overlay, so it is placed from the same point as the balloon and not
    // in the balloon's own coordinates.
    mWordLabel->setPosition(at + fz::Vec2(row->labelDx, row->labelDy));
    mWordLabel->setVisible(true);
  }
  const fz::Size size = mWordBG->getContentSize();
  if (row->picture) addPortrait(mWordBG, fz::Vec2(0, size.height * 0.5f), row->picture);
  if (row->next) addNextButton(mWordBG, fz::Vec2(size.width - 50, 0));
  if (row->action == GuideAction::SecondBalloon) addSecondBalloon(row->secondText, row->secondPicture);
}

void NewGuide::addPortrait(fz::Node* balloon, const fz::Vec2& at, const char* picture) {
  fz::Sprite* frame = makeSprite("newGuide_yingdao_kuang.png", fz::Size(150, 150));
  frame->setPosition(at);
  balloon->addChild(frame, 1);
  if (fz::Sprite* face = BaseDialog::createSprite(picture)) {
    const fz::Size s = frame->getContentSize();
    face->setPosition(s.width * 0.5f, s.height * 0.5f);
    frame->addChild(face, 1);
  }
}

fz::Node* NewGuide::addNextButton(fz::Node* balloon, const fz::Vec2& at) {
  fz::Button* next = UIManager::getInstance()->createButton("btn_next1.png", [this](fz::Ref* sender) {
    clickCallBcak1(sender);
  });
  if (!next) return nullptr;
  next->setScale(0.7f);
  touch_area::grow(next);
  next->setPosition(at);
  balloon->addChild(next, 2);
  return next;
}

void NewGuide::addSecondBalloon(const char* text, const char* picture) {
  fz::Sprite* second = makeSprite("GuideWordBG.png", fz::Size(520, 220));
  const fz::Size first = mWordBG->getContentSize();
  // The first balloon stands 50 units right of the screen's middle; taking 50 off its own centre
  // puts this one back on the middle, 500 units lower.
  second->setPosition(first.width * 0.5f - 50, first.height * 0.5f - 500);
  // As a child of the first balloon it disappears with the portrait and button when the words
  // change.
  mWordBG->addChild(second, 3);
  const fz::Size size = second->getContentSize();
  if ((mSecondLabel = createWordLabel(text ? text : ""))) {
    mSecondLabel->setPosition(size.width * 0.5f, size.height * 0.5f);
    second->addChild(mSecondLabel, 2);
  }
  // On the right edge, opposite the first balloon's portrait on the left.
  if (picture) addPortrait(second, fz::Vec2(size.width, size.height * 0.5f), picture);
  addNextButton(second, fz::Vec2(size.width - 50, -100));
}

void NewGuide::applyAction(int action) {
  using Part = boardstage::GuideLift::Part;
  GameMap* map = liveMap();
  // Serves both raising and lowering: order 5 lifts the two cells of row 5, order 0 puts them
  // back.
  auto sugar = [this, map](float z) {
    for (int c : {3, 4}) mBoardLift.raisePart(map, 5, c, Part::Sugar, z, true);
  };
  switch (GuideAction(action)) {
    case GuideAction::None:
    case GuideAction::SecondBalloon: break;
    case GuideAction::RaiseGoalCounters: {
      GameInfo* info = GameScene::getGameInfo();
      fz::Sprite* icon = info ? info->getTargetIconAt(0) : nullptr;
      if (icon && icon->getParent()) {
        GameInfo::showGuideState(icon->getParent());
        // The list holds a reference to each raised node, so it can still be lowered at the end
        // even if the display has let go of it.
        mRaisedNodeArr.emplace_back(icon->getParent());
      }
      break;
    }
    case GuideAction::PointAtGoalPanel: {
      if (!mPointer) {
        mPointer = makeSprite("finger.png", fz::Size(80, 100));
        // A fixed screen point, converted because the pointer is a child of the overlay.
        mPointer->setPosition(screenToLocal(fz::Vec2(220, 1140)));
        mPointer->setGlobalZOrder(kPointerZ);
        addChild(mPointer, kFingerLocalZ);
      }
      if (fz::Node* panel = getGoalPanel()) {
        GameInfo::showGuideState(panel);
        mRaisedNodeArr.emplace_back(panel);
      }
      break;
    }
    case GuideAction::RaiseJam33: mBoardLift.raisePart(map, 3, 3, Part::Jam, kHighlightZ, false); break;
    case GuideAction::RaiseSyrup32: mBoardLift.raisePart(map, 3, 2, Part::Syrup, kHighlightZ, false); break;
    case GuideAction::LowerSyrup32: boardstage::GuideLift::setPartOrder(map, 3, 2, Part::Syrup, 0); break;
    case GuideAction::RaiseSugar5354: sugar(kHighlightZ); break;
    case GuideAction::LowerSugar5354: sugar(0); break;
    case GuideAction::RaisePeanutExit3: mBoardLift.raisePeanutExit(map, kPeanutExitCol, kLiftedZ); break;
  }
}

// ---------------------------------------------------------------- lifting and lowering

void NewGuide::lowerAll() {
  mBoardLift.lowerAll();
  for (const auto& n : mRaisedNodeArr) {
    // Order 0 returns the node to its normal place in the drawing sequence; the goal display's own
    // guide look is taken off separately.
    n->setGlobalZOrder(0);
    GameInfo::hideGuideState(n.get());
  }
  mRaisedNodeArr.clear();
}

// ---------------------------------------------------------------- read-outs and helpers

std::vector<Coord> NewGuide::getCurrentPath() const {
  // mStep is one ahead of the screen. Before the first showing this gives -1, and the path comes
  // back empty.
  const int shown = mStep - 1;
  if (mIsFinished || shown < 0 || shown >= int(mGuidePathArr.size())) return {};
  return mGuidePathArr[size_t(shown)];
}

fz::Node* NewGuide::getNextButton() const {
  fz::Node* found = nullptr;
  if (mWordBG) {
    // The walk goes on after a hit, so the test for an earlier find keeps the first button. Being
    // nested in the first balloon, the second balloon's button is found too.
    mWordBG->walkInDrawOrder([&found](fz::Node* n) {
      if (!found && dynamic_cast<fz::Button*>(n)) found = n;
    });
  }
  return found;
}

fz::Vec2 NewGuide::screenToLocal(const fz::Vec2& screen) const { return convertToNodeSpace(screen); }

fz::Node* NewGuide::getGoalPanel() const {
  // The goal display's top panel with everything on it: the layer that holds it.
  return GameScene::getGameInfo();
}
