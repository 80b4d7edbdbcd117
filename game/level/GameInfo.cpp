#include "level/GameInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/Animations.h"
#include "art/Pictures.h"
#include "board/BoardListener.h"
#include "board/BoardStage.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "events/SpringEvent.h"
#include "values/LevelData.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"

GameInfo* GameInfo::mGameInfo = nullptr;

namespace {

constexpr int kMonsterType = model::kMonster;
constexpr int kJamType = model::kJam;
constexpr int kPackageType = model::kPackage;
constexpr int kSyrupType = model::kSyrup1;

// Tags of actions this layer restarts.
constexpr int kPulseTag = 7001;
constexpr int kProgressTag = 7002;

// How long the stand-in for the goals-complete banner stays before the rewards start.
constexpr float kBannerStandIn = 1.5f;

std::string formatInt(int n) {
  // Room for the longest 32-bit value, "-2147483648": 11 characters and the end.
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return text;
}

// A label whose font could not be made is null; its text is dropped and the counting goes on.
void setText(fz::Label* label, const std::string& text) {
  if (label) label->setString(text);
}

fz::Sprite* makeSprite(const std::string& name) { return createBoardSprite(name); }

// The display's sounds follow the same switch as the board's.
void playBoardEffect(const std::string& name) {
  if (boardListener().soundEffectsOn()) fz::Audio::getInstance()->playEffect(name);
}

bool reducedMotion() { return PlayerInfo::getInstance()->getReducedMotion() != 0; }

// A flight to `to` in `seconds`; with reduced motion the picture waits at `to` and fades in over
// the same time instead, so it arrives (and the label counts) exactly when a flight would.
fz::FiniteTimeAction* travelTo(fz::Node* node, float seconds, const fz::Vec2& to, fz::FiniteTimeAction* flight) {
  // With reduced motion the flight goes unused, so a caller that has already checked the setting
  // may pass nullptr for it.
  if (!reducedMotion()) return flight;
  // This happens while the caller is still building its sequence, not when the step's turn comes.
  // A picture that first waits through a delay is therefore already at its goal, and has to be
  // hidden until then.
  node->setPosition(to);
  node->setRotation(0);
  node->setOpacity(0);
  return fz::FadeIn::create(seconds);
}

}  // namespace

GameInfo* GameInfo::create() { return fz::createAuto<GameInfo>(); }

bool GameInfo::init() {
  if (!fz::Layer::init()) return false;
  LevelData* data = PlayerInfo::getInstance()->getCurLevelData();
  if (!data) {
    fz::logDebug("GameInfo: no current level record: the level does not start");
    return false;
  }
  const std::vector<Target> targets = data->getTargets();
  if (targets.size() > kMaxTargets)
    fz::logDebug("GameInfo: the level has %zu goals; the first %zu are kept", targets.size(), kMaxTargets);
  // The goals are cut to kMaxTargets here, once: the later loops run over mGoals.targets and use
  // the same index for the icon, label, check and score arrays.
  mGoals = Goals::fromRecord(targets, data->getMoveNum(), kMaxTargets);
  mTargetScore.fill(0);
  mLastTargetScore.fill(0);
  mIsStarShown.fill(false);
  mProgressPercent = 0;
  mIsRewards = false;
  mRewardsBoxArr.clear();
  mOutcome.clear();
  mIsWinDialogSent = false;
  mWinSave = WinSave();
  initUI();
  // Set as the last step, so a layer whose init() failed is never reached through the pointer.
  mGameInfo = this;
  return true;
}

GameInfo::~GameInfo() {
  // A newer layer may have taken the pointer over before this one goes; then it has to stay.
  if (mGameInfo == this) mGameInfo = nullptr;
}

void GameInfo::setMoveRewards() { boardstage::addRewardsToSet(mRewardsBoxArr); }

void GameInfo::onEnter() {
  fz::Layer::onEnter();
  // Whoever sends it (the rewards, or the cycle that fired them), the win dialog is on its way.
  mWinListener = fz::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "showWinDialog", [this](fz::EventCustom*) { mIsWinDialogSent = true; });
  // A tap anywhere during the move rewards skips them when the player asked for quick
  // celebrations; every other touch passes on untouched.
  mSkipListener = fz::EventListenerTouchOneByOne::create();
  mSkipListener->setSwallowTouches(true);
  mSkipListener->onTouchBegan = [this](fz::Touch*, fz::Event*) {
    return PlayerInfo::getInstance()->getQuickCelebrations() != 0 && skipRewardMarks();
  };
  // The negative priority puts this listener ahead of the scene's own, so the tap that skips the
  // rewards is claimed before a button or the board can take it. Both closures hold `this`, which
  // is why onExit() has to remove them.
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(mSkipListener, -100);
}

void GameInfo::onExit() {
  if (mWinListener) fz::Director::getInstance()->getEventDispatcher()->removeEventListener(mWinListener);
  // Cleared so that a second exit removes nothing twice; the next onEnter() makes new listeners.
  mWinListener = nullptr;
  if (mSkipListener) fz::Director::getInstance()->getEventDispatcher()->removeEventListener(mSkipListener);
  mSkipListener = nullptr;
  fz::Layer::onExit();
}

bool GameInfo::isEventMode() { return SpringEvent::isEventMode(); }

// ----- display

void GameInfo::initUI() {
  const fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  mTopBar = makeSprite("Spring_Game_BG_Top.png");
  fz::Node* bar = mTopBar;
  if (!bar) {
    // The goals and the moves still need a place; keep the layout without the picture.
    bar = fz::Node::create();
    bar->setContentSize(fz::Size(visible.width, 180));
  }
  bar->setAnchorPoint(fz::Vec2(0.5f, 1));
  bar->setPosition(visible.width / 2, visible.height);
  addChild(bar, 1);
  const fz::Size barSize = bar->getContentSize();
  if (mTopBar && barSize.width > 0 && visible.width > barSize.width) {
    // A window wider than the design: a stretched copy behind the bar reaches both edges, while
    // the bar itself (and what sits on it) keeps its proportions.
    if (fz::Sprite* backing = makeSprite("Spring_Game_BG_Top.png")) {
      backing->setAnchorPoint(fz::Vec2(0, 1));
      backing->setPosition(0, visible.height);
      // Only the width is stretched: a bar 720 wide in a window 900 wide gives 1.25, and with the
      // anchor at the top left the copy runs from 0 to 900.
      backing->setScaleX(visible.width / barSize.width);
      addChild(backing, 0);
    }
  }

  if (fz::Button* pause = UIManager::getInstance()->createButton(
          "btn_pause.png", [this](fz::Ref* sender) { onPauseClicked(sender); })) {
    pause->setPosition(0.9f * barSize.width - 10, 0.7f * barSize.height);
    bar->addChild(pause, 2);
    pause->runAction(fz::RepeatForever::create(
        fz::Sequence::create(fz::ScaleTo::create(1, 0.99f), fz::ScaleTo::create(1, 1))));
  }

  fz::Sprite* box = makeSprite("game_movebg.png");
  mMoveBox = box;
  if (!mMoveBox) {
    mMoveBox = fz::Node::create();
    // The ring, caption, label and markers are all placed by fractions of the box's size, so the
    // empty node needs one too.
    mMoveBox->setContentSize(fz::Size(160, 160));
  }
  mMoveBox->setAnchorPoint(fz::Vec2(0, 1));
  mMoveBox->setPosition(30, barSize.height);
  bar->addChild(mMoveBox, 2);
  const fz::Size boxSize = mMoveBox->getContentSize();
  const fz::Vec2 centre(boxSize.width / 2, boxSize.height / 2);

  if (fz::Sprite* ring = makeSprite("star_progress.png")) {
    mProgressTimer = fz::ProgressTimer::create(ring);
    mProgressTimer->setType(fz::ProgressTimer::Type::Radial);
    // A radial timer starts at the top. The quarter turn back moves the start to the left, and the
    // reversed direction makes the fill run down through the bottom to the right, past the three
    // star markers in turn.
    mProgressTimer->setReverseDirection(true);
    mProgressTimer->setRotation(-90);
    mProgressTimer->setPercentage(0);
    mProgressTimer->setPosition(centre);
    mMoveBox->addChild(mProgressTimer, 1);
  }
  if (fz::Sprite* caption = makeSprite("game_moves_txt.png")) {
    caption->setPosition(centre.x, boxSize.height * 0.72f);
    mMoveBox->addChild(caption, 2);
  }
  mMovesLabel = fz::Label::createWithBMFont("game_moves.fnt", formatInt(mGoals.moves), fz::TextHAlignment::Center);
  if (mMovesLabel) {
    mMovesLabel->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
    mMovesLabel->setPosition(centre.x, boxSize.height * 0.42f);
    mMoveBox->addChild(mMovesLabel, 2);
  }
  // The markers sit on the ring at the three thresholds: left, bottom middle and right.
  const fz::Vec2 markerAt[3] = {fz::Vec2(boxSize.width * 0.08f, boxSize.height * 0.3f),
                                fz::Vec2(centre.x, boxSize.height * 0.02f),
                                fz::Vec2(boxSize.width * 0.92f, boxSize.height * 0.3f)};
  const float markerTurn[3] = {-45, 0, 45};
  for (int i = 0; i < 3; ++i) {
    fz::Sprite* star = makeSprite("game_star2.png");
    mStarArr[size_t(i)] = star;
    if (!star) continue;
    star->setRotation(markerTurn[i]);
    star->setPosition(markerAt[i]);
    mMoveBox->addChild(star, 3);
  }
  initTargets(bar);
}

void GameInfo::initTargets(fz::Node* bar) {
  const fz::Size barSize = bar->getContentSize();
  const size_t n = mGoals.targets.size();
  fz::Node* goals = fz::Node::create();
  // Slots are 85 wide with gaps of 40: three goals take 3 * 85 + 2 * 40 = 335, with centres at
  // 42.5, 167.5 and 292.5. No goals is a case of its own because n is unsigned and n - 1 would
  // wrap around.
  const float width = n ? 85.0f * float(n) + 40.0f * float(n - 1) : 0;
  goals->setContentSize(fz::Size(width, 85));
  goals->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  goals->setPosition(barSize.width / 2 + 60, barSize.height / 2 + 20);
  bar->addChild(goals, 2);
  const bool eventMode = isEventMode();
  mTargetWorldPos.clear();
  for (size_t i = 0; i < n; ++i) {
    const int type = mGoals.targets[i].type;
    const fz::Vec2 slot(125.0f * float(i) + 42.5f, 42.5f);  // the slot's centre
    if (fz::Sprite* frame = makeSprite("small_frame.png")) {
      frame->setPosition(slot);
      goals->addChild(frame, 0);
    }
    std::string image = KernelGame::getImageNameByType(type);
    if (type == kSyrupType || type == 5) image = "target_syrup.png";
    if (type == model::kPeanut) image = KernelGame::getImageOfBoxSelect(type);
    fz::Sprite* icon = makeSprite(image);
    mTargetIconArr[i] = icon;
    if (icon) {
      icon->setPosition(slot);
      icon->setScale(getIconScale(i));
      // Hidden until showTarget(); the frame and the label are there from the start.
      icon->setVisible(false);
      goals->addChild(icon, 1);
    }
    // Taken once, after the bar and the row have been placed, as the point the flying pictures aim
    // at. One entry is added per goal even when the icon is missing, so the index stays that of
    // mGoals.targets.
    mTargetWorldPos.push_back(goals->convertToWorldSpace(slot));
    const std::string text = eventMode ? "0" : "0/" + formatInt(mGoals.targets[i].count);
    fz::Label* label = fz::Label::createWithBMFont("game_target.fnt", text, fz::TextHAlignment::Center);
    mTargetLabelArr[i] = label;
    if (label) {
      label->setAnchorPoint(fz::Vec2(0.5f, 1));
      label->setPosition(slot.x, 0);
      goals->addChild(label, 2);
    }
    fz::Sprite* check = makeSprite("ok2.png");
    mTargetCheckArr[i] = check;
    if (check) {
      check->setPosition(slot.x + 30, slot.y - 25);
      check->setVisible(false);
      goals->addChild(check, 3);
    }
  }
}

float GameInfo::getIconScale(size_t i) const {
  // Also the scale at which the pulse in refreshTargets() ends, so the two have to agree or an
  // icon would change size with its first pulse.
  return i < mGoals.targets.size() && mGoals.targets[i].type == kPackageType ? 0.7f : 0.9f;
}

void GameInfo::showTarget() {
  for (size_t i = 0; i < mGoals.targets.size(); ++i) {
    if (mTargetIconArr[i]) mTargetIconArr[i]->setVisible(true);
    if (mTargetLabelArr[i]) mTargetLabelArr[i]->setVisible(true);
  }
}

namespace {
// Every node under `node` (not `node` itself) is drawn at global depth `z`.
void setDescendantsGlobalZ(fz::Node* node, float z) {
  if (!node) return;
  for (fz::Node* child : node->getChildren()) {
    child->setGlobalZOrder(z);
    setDescendantsGlobalZ(child, z);
  }
}
}  // namespace

// The global depth lifts the pictures over everything drawn at 0, wherever they hang in the tree.
// The node passed in keeps its own depth, so a picture without children is not lifted.
// hideGuideState() needs the same node to undo it, and sets 0 whatever the depth was before.
void GameInfo::showGuideState(fz::Node* node) { setDescendantsGlobalZ(node, 2); }

void GameInfo::hideGuideState(fz::Node* node) { setDescendantsGlobalZ(node, 0); }

void GameInfo::onPauseClicked(fz::Ref*) {
  // Comes before the checks, so the click is heard even when the pause is then refused.
  playBoardEffect("button.mp3");
  // A tutorial overlay or a resolving move keeps the game running.
  if (!KernelGame::getInstance()->getIsCanTouch()) return;
  if (boardListener().guideRunning()) return;
  if (boardListener().openPause()) return;
  fz::logDebug("GameInfo: pause asked for, but no level scene offers the pause dialog");
}

// ----- moves

void GameInfo::refreshMove(int delta) {
  // Added as it comes: a move spent is a negative delta, bought moves a positive one.
  mGoals.moves += delta;
  refreshMovesLabel(mGoals.moves);
  // Bought moves answer the extra-moves offer: play goes on.
  if (delta > 0 && mOutcome == "moves") mOutcome.clear();
}

// Changes only what is read, not mGoals.moves. The reward marks count down this way: with five
// moves left the label goes 4, 3, 2, 1, 0 while the model still holds five.
void GameInfo::refreshMovesLabel(int shown) { setText(mMovesLabel, formatInt(shown)); }

// ----- goals

void GameInfo::addTempTargetScore(int type, int n) {
  // Counts in the model and fills the ring without touching the labels, which wait for
  // addTargetScore().
  mGoals.collect(type, n);
  // The ring shows all goals pooled: 5 of 10 and 10 of 30 make 15 / 40 = 0.375, not the mean of
  // the two shares.
  double collected = 0, needed = 0;
  for (size_t i = 0; i < mGoals.targets.size(); ++i) {
    collected += mGoals.progress[i];
    needed += mGoals.targets[i].count;
  }
  // Goals that add up to nothing leave the bar empty rather than dividing by zero.
  if (needed > 0) refreshProgressTimer(float(collected / needed));
}

void GameInfo::addTargetScore(int type, int n) {
  for (size_t i = 0; i < mGoals.targets.size(); ++i) {
    if (mGoals.targets[i].type == type) {
      // The first goal of the type takes the whole amount. A type that is no goal changes no
      // score, and the refresh that follows then pulses nothing.
      mTargetScore[i] += n;
      break;
    }
  }
  refreshTargets();
}

void GameInfo::addMonsterTarget() {
  mGoals.raise(kMonsterType, 1);
  refreshTargets();
}

bool GameInfo::isTargetType(int type) const { return mGoals.isTarget(type); }

fz::Sprite* GameInfo::getTargetIcon(int type) const {
  for (size_t i = 0; i < mGoals.targets.size(); ++i)
    if (mGoals.targets[i].type == type) return mTargetIconArr[i];
  // nullptr is also the answer for a goal whose picture is missing, so it does not prove that the
  // type is no goal; isTargetType() does.
  return nullptr;
}

bool GameInfo::isAllTargetsReached() const { return mGoals.allReached(); }

void GameInfo::refreshTargets() {
  const bool eventMode = isEventMode();
  for (size_t i = 0; i < mGoals.targets.size(); ++i) {
    const int shown = mTargetScore[i];
    // A goal met reads "10/10", not "27/10": what was collected past it counts for nothing more.
    setText(mTargetLabelArr[i], eventMode ? formatInt(shown)
                                          : formatInt(std::min(shown, mGoals.targets[i].count)) + "/" +
                                                formatInt(mGoals.targets[i].count));
    // Goes by the count that has landed, so the check can still be missing when
    // isAllTargetsReached() already answers true from the model.
    if (mTargetCheckArr[i]) mTargetCheckArr[i]->setVisible(shown >= mGoals.targets[i].count);
    // Text and check are set on every refresh, but only a goal whose score has changed pulses;
    // otherwise each landing would set all the icons off.
    if (shown == mLastTargetScore[i]) continue;
    mLastTargetScore[i] = shown;
    if (fz::Sprite* icon = mTargetIconArr[i]) {
      // Quick landings overlap, and two pulses at once would pull at the same scale. The new one
      // ends at the icon's own scale, so a pulse broken off halfway leaves no trace.
      icon->stopAllActions();
      fz::Action* pulse = fz::Sequence::create(fz::ScaleTo::create(0.2f, 1.1f),
                                               fz::ScaleTo::create(0.2f, getIconScale(i)));
      pulse->setTag(kPulseTag);
      icon->runAction(pulse);
    }
  }
}

// ----- flying pictures

void GameInfo::showCollectTarget(const fz::Vec2& worldPoint, int type) {
  // The search for the index further down has no bound of its own; this check is what guarantees
  // that it ends.
  if (!isTargetType(type)) return;
  if (type == kMonsterType) {
    showCollectMonster(worldPoint);
    return;
  }
  size_t index = 0;
  while (mGoals.targets[index].type != type) ++index;
  // The picture lands on the icon's centre (the icon may be missing; its slot stays).
  const fz::Vec2 to = convertToNodeSpace(mTargetWorldPos[index]);
  auto arrive = [this, type](fz::Node* node) {
    // Pairs with the increment at the launch. The paths without a picture score at once and leave
    // the count alone. Holding `this` works because the picture is a child of this layer.
    --mFlyingCount;
    addTargetScore(type, 1);
    node->removeFromParent();
  };
  if (type == model::kPeanut) {
    fz::Sprite* fly = makeSprite("huashengshoujichenggong.png");
    if (!fly) {
      addTargetScore(type, 1);
      return;
    }
    fly->setPosition(convertToNodeSpace(worldPoint) + fz::Vec2(0, -78));
    fly->setVisible(false);
    addChild(fly, 10);
    ++mFlyingCount;
    fz::FiniteTimeAction* flight = fz::EaseExponentialIn::create(fz::MoveTo::create(1, to));
    // The peanut waits hidden for 0.56 s and travels for 1 s, so its label counts 1.56 s after the
    // call. With reduced motion it already waits at the slot during the delay and fades in there.
    fly->runAction(fz::Sequence::create(fz::DelayTime::create(0.56f), fz::Show::create(),
                                        travelTo(fly, 1, to, flight), fz::CallFuncN::create(arrive)));
    return;
  }
  fz::Sprite* fly = makeSprite("light_spot.png");
  if (!fly) {
    addTargetScore(type, 1);  // nothing to fly: the label counts it at once
    return;
  }
  fly->setPosition(convertToNodeSpace(worldPoint));
  addChild(fly, 10);
  ++mFlyingCount;
  fz::FiniteTimeAction* flight = fz::EaseExponentialIn::create(fz::MoveTo::create(1, to));
  fly->runAction(fz::Sequence::create(travelTo(fly, 1, to, flight), fz::CallFuncN::create(arrive)));
}

void GameInfo::showCollectMonster(const fz::Vec2& worldPoint) {
  if (!isTargetType(kMonsterType)) return;
  size_t index = 0;
  while (mGoals.targets[index].type != kMonsterType) ++index;
  // In the event mode nothing flies; the label still counts the catch.
  fz::Sprite* fly = isEventMode() ? nullptr : makeSprite(KernelGame::getImageNameByType(kMonsterType));
  if (!fly) {
    addTargetScore(kMonsterType, 1);
    return;
  }
  fly->setPosition(convertToNodeSpace(worldPoint));
  addChild(fly, 10);
  ++mFlyingCount;
  const fz::Vec2 to = convertToNodeSpace(mTargetWorldPos[index]);
  auto landed = fz::CallFuncN::create([this](fz::Node* node) {
    --mFlyingCount;
    addTargetScore(kMonsterType, 1);
    // The turn lasts 1 s but the flight only 0.8 s, so the rotation is still running at the
    // landing and is stopped before the picture goes.
    node->stopAllActions();
    node->removeFromParent();
  });
  if (reducedMotion()) {
    fly->runAction(fz::Sequence::create(travelTo(fly, 0.8f, to, nullptr), landed));
    return;
  }
  fly->runAction(fz::Spawn::create(fz::RotateBy::create(1, 360),
                                   fz::Sequence::create(fz::MoveTo::create(0.8f, to), landed)));
}

// ----- peanuts

bool GameInfo::isHaveHuaSheng() const { return isTargetType(model::kPeanut); }

bool GameInfo::isAddHuaSheng() const { return mGoals.mayAddPeanut(model::kPeanut); }

// ----- star bar

float GameInfo::getStarBarPercent(float x, int* band) { return Goals::starBarPercent(x, band); }

void GameInfo::refreshProgressTimer(float x) {
  int band = -1;
  const float p = getStarBarPercent(x, &band);
  // The ring only ever grows: a share below the one already reached is ignored.
  if (p > mProgressPercent) {
    mProgressPercent = p;
    if (mProgressTimer) {
      mProgressTimer->stopActionByTag(kProgressTag);
      // mProgressPercent keeps the value as it came, while the fill stops at a full 100. The fill
      // before it has been stopped, so two never drive the ring at once.
      fz::Action* fill = fz::ProgressTo::create(0.3f, std::min(p, 100.0f));
      fill->setTag(kProgressTag);
      mProgressTimer->runAction(fill);
    }
  }
  // Asked for even when the ring did not rise; playStarAnimation() lets each star through once. A
  // band left at -1 lights none.
  if (band >= 0) playStarAnimation(band);
}

void GameInfo::playStarAnimation(int i) {
  if (i < 0 || i > 2 || mIsStarShown[size_t(i)]) return;
  // Noted before the sprite is looked up and before the animation ends, so further progress in the
  // same band cannot start the shine again.
  mIsStarShown[size_t(i)] = true;
  fz::Sprite* star = mStarArr[size_t(i)];
  if (!star) return;
  auto lit = fz::CallFuncN::create([](fz::Node* node) {
    auto* sprite = static_cast<fz::Sprite*>(node);
    if (fz::SpriteFrame* frame = getBoardFrame("game_star1.png")) {
      sprite->setSpriteFrame(frame);
      sprite->setResourceName("game_star1.png");
    }
  });
  // Without the shine's frames the star still changes its picture, only at once.
  if (fz::Animate* shine = UIManager::getInstance()->createAnimate(39, 8, 0.1f))
    star->runAction(fz::Sequence::create(shine, lit));
  else
    star->runAction(lit);
}

// ----- the verdict

bool GameInfo::isGameWin() {
  if (isAllTargetsReached()) return true;
  // Not a plain query: in the event a covered board asks for the next one right here, and the
  // answer stays false because play goes on.
  if (boardstage::isLiveBoardCovered() && isEventMode()) {
    if (!boardListener().nextEventBoard()) fz::logDebug("GameInfo: the event board is covered, but no level scene switches boards");
  }
  return false;
}

void GameInfo::showComplete() {
  mOutcome = "complete";
  // Stored before the banner and the rewards start, with the moves as they stand at the verdict.
  storeWin();
  if (boardListener().openCompleteBanner()) return;
  // No banner to wait for: stand in for its stay, then go on to the rewards as it would.
  fz::logDebug("GameInfo: goals complete (no banner available; the rewards follow)");
  scheduleOnce([this](float) { showMoveRewards(); }, kBannerStandIn, "completeStandIn");
}

void GameInfo::storeWin() {
  // The jam stored is the amount the first jam goal asks for, not what was collected; a level
  // without such a goal stores 0.
  int jam = 0;
  for (const Target& t : mGoals.targets) {
    if (t.type == kJamType) {
      jam = t.count;
      break;
    }
  }
  mWinSave.store(mGoals.moves, jam);
}

void GameInfo::showMovesDialog() {
  mOutcome = "moves";
  if (boardListener().openMovesOffer()) return;
  fz::logDebug("GameInfo: out of moves (no extra-moves offer available)");
}

void GameInfo::showFailed() {
  mOutcome = "failed";
  if (isEventMode()) {
    // The jam is banked before the failure window opens; outside the event the host is told of the
    // loss instead.
    addGUOjiangNumber();
  } else {
    HostBridge::DialogTount(HostBridge::kMsgLevelLost);
  }
  if (boardListener().openFailedWindow()) return;
  fz::logDebug("GameInfo: level failed (no failure screen available)");
}

void GameInfo::addGUOjiangNumber() {
  if (!isEventMode()) return;
  // The event's own rule banks it, so a loss, a win and the pause menu count jam alike.
  for (size_t i = 0; i < mGoals.targets.size(); ++i) {
    // Banks the model's count rather than mTargetScore, which lags behind while pictures are still
    // flying.
    if (mGoals.targets[i].type == kJamType) SpringEvent::bankJam(mGoals.progress[i]);
  }
}

// ----- move rewards

float GameInfo::getMarkRoate(float dx, float dy) {
  // The answer lies between 0 and 180 degrees and takes no account of the sign of dy: (3, 4) and
  // (3, -4) both give acos(0.6), about 53.13, and (-3, -4) gives about 126.87. That suits marks
  // flying down from the bar. floor() rounds towards minus infinity, so -2.3 counts as -3.
  const double x = std::floor(dx), y = std::floor(dy);
  const double length = std::sqrt(x * x + y * y);
  if (!(length > 0)) return 0;  // a mark that does not move points along the x axis
  // Rounding could push the quotient just past 1, where acos() has no answer.
  const double c = std::clamp(x / length, -1.0, 1.0);
  return float(std::acos(c) * 180.0 / M_PI);
}

void GameInfo::sendWinDialog() {
  // Set before the event goes out, so whatever the event sets off already finds the rewards closed
  // to a skip.
  mIsWinDialogSent = true;
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("showWinDialog");
}

void GameInfo::showMoveRewards() {
  KernelGame* kernel = KernelGame::getInstance();
  // Touch stays locked while the marks fly. The exits below, which launch nothing, unlock it after
  // sending the win dialog, and so does skipRewardMarks(); otherwise the last mark hands over to
  // startEliminate().
  kernel->setIsCanTouch(false);
  if (mGoals.moves < 1) {
    sendWinDialog();
    kernel->setIsCanTouch(true);
    return;
  }
  mIsRewards = true;
  mRewardsBoxArr.clear();
  // A board with fewer jelly cells than moves left gets one reward on every such cell.
  const int wanted = std::min(mGoals.moves, boardstage::rewardCellCount());
  if (wanted == 0) {
    sendWinDialog();
    kernel->setIsCanTouch(true);
    return;
  }
  mRewardsMarkCount = 0;
  mRewardMarkArr.clear();
  for (const boardstage::Reward& reward : boardstage::placeRewards(wanted)) {
    // Added before the launch, so the size less one is this mark's index: the first gets 0 and
    // leaves without delay.
    mRewardsBoxArr.push_back(reward.piece());
    ++mRewardsMarkCount;
    launchRewardMark(int(mRewardsBoxArr.size()) - 1, reward);
  }
  // No reward found a place. Without a mark there is no landing to carry the level on, so the win
  // dialog is sent from here.
  if (mRewardsBoxArr.empty()) {
    sendWinDialog();
    kernel->setIsCanTouch(true);
    return;
  }
}

void GameInfo::launchRewardMark(int i, const boardstage::Reward& reward) {
  const fz::Vec2 from = mMovesLabel ? mMovesLabel->getParent()->convertToWorldSpace(mMovesLabel->getPosition())
                                    : convertToWorldSpace(fz::Vec2(120, getContentSize().height - 120));
  const fz::Vec2 target = reward.target();
  fz::Sprite* mark = makeSprite("move_mark.png");
  // An empty node flies when the picture is missing, because its last step is needed: it lands the
  // reward and counts the mark down.
  fz::Node* flyer = mark ? static_cast<fz::Node*>(mark) : fz::Node::create();
  flyer->setPosition(convertToNodeSpace(from));
  flyer->setVisible(false);
  flyer->setRotation(getMarkRoate(target.x - from.x, target.y - from.y));
  addChild(flyer, 20);
  std::vector<fz::FiniteTimeAction*> steps;
  // Marks leave 0.2 s apart, fly for 0.3 s and burst for 0.5 s: mark 0 lands its reward after 0.8
  // s, mark 4 after 1.6 s.
  steps.push_back(fz::DelayTime::create(float(i) * 0.2f));
  steps.push_back(fz::CallFuncN::create([this, i](fz::Node* n) {
    playBoardEffect("move_award.mp3");
    refreshMovesLabel(mGoals.moves - (i + 1));
    n->setVisible(true);
  }));
  steps.push_back(travelTo(flyer, 0.3f, convertToNodeSpace(target), fz::MoveTo::create(0.3f, convertToNodeSpace(target))));
  // Five frames of 0.1 s; the plain wait used in their place lasts the same 0.5 s, so the rhythm
  // does not depend on the pictures.
  fz::Animate* burst = mark ? createFrameAnimate("Move_tan_%d.png", 5, 0.1f) : nullptr;
  if (burst) steps.push_back(burst);
  else steps.push_back(fz::DelayTime::create(0.5f));
  // The reference keeps the node valid after it has landed and left the layer, since the entry
  // stays in the list until a skip or the next rewards clear it.
  mRewardMarkArr.push_back({fz::RefPtr<fz::Node>(flyer), reward});
  steps.push_back(fz::CallFuncN::create([this, reward](fz::Node* n) {
    n->removeFromParent();
    reward.land();
    // The last mark to land fires every reward at once.
    if (--mRewardsMarkCount > 0) return;
    KernelGame::getInstance()->startEliminate();
  }));
  flyer->runAction(fz::Sequence::create(steps));
}

bool GameInfo::skipRewardMarks() {
  // A tap counts only from the launch to the last landing. After that the count is 0 and the
  // elimination has begun, so the touch is left to others.
  if (!mIsRewards || mRewardsMarkCount <= 0 || mIsWinDialogSent) return false;
  // Every mark lands at once: the rewards stand on the board and the win dialog follows without
  // firing them. Stars count the moves left, and nothing the rewards would pop is stored, so the
  // outcome is the one the whole celebration reaches.
  for (RewardMark& m : mRewardMarkArr) {
    if (m.mark) {
      // A mark that went on running would land once more, take the count from 0 to -1 and start
      // the very elimination the skip leaves out.
      m.mark->stopAllActions();
      m.mark->removeFromParent();
    }
    // Marks already down are still in the list, so a skip halfway lands their rewards a second
    // time; land() has to bear that.
    m.reward.land();
  }
  mRewardMarkArr.clear();
  mRewardsMarkCount = 0;
  // Shows what the last mark would have left: 12 moves with 9 rewards read 3.
  refreshMovesLabel(mGoals.moves - int(mRewardsBoxArr.size()));
  sendWinDialog();
  KernelGame::getInstance()->setIsCanTouch(true);
  return true;
}
