/*
 * Closes a won level: it makes sure the win is stored, shows the goals ticked off, lands the
 * earned stars one after another, and leads on to the map, a replay or the next level. The stars
 * run as a chain in which each landing starts the next, with mStarTick as the shared index of the
 * star in progress. Skipping finishes that chain at once. The buttons and the back key must pass
 * tryBeginClose, and mIsFrontier then picks which of two mode numbers the level map gets.
 */
#include "level/WinDialog.h"

#include "daily/DailyRun.h"

#include "board/model/BoardRules.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/LevelCommon.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"

// The dialog opened last, or nullptr. It does not own the dialog: init sets it and the destructor
// clears it.
WinDialog* WinDialog::MwinDialog = nullptr;

namespace {
// Positions in the frame's own units, matched by index with the tilts below. There are three
// entries, so the star count must not exceed three.
const fz::Vec2 kStarPlaces[3] = {{160, 665}, {330, 640}, {500, 665}};
const float kStarTilts[3] = {-10, 0, 10};
}  // namespace

WinDialog* WinDialog::create() { return fz::createAuto<WinDialog>(); }

WinDialog::~WinDialog() {
  // A newer dialog may already have taken the pointer, and the end of an older one must not clear
  // it.
  if (MwinDialog == this) MwinDialog = nullptr;
}

int WinDialog::getStarCount(int movesLeft) { return model::starsForMovesLeft(movesLeft); }

bool WinDialog::init() {
  if (!GameBaseDialog::init()) return false;
  // The win was stored when the goals were met; a dialog opened without that moment (a test, a
  // script) stores it now, in the same one save.
  GameInfo* info = GameInfo::getGameInfo();
  if (info) info->storeWin();
  else mOwnSave.store(0, 0);
  MwinDialog = this;
  blockBackKey();
  playEffect("win.mp3");
  PlayerInfo* player = PlayerInfo::getInstance();
  const int level = player->getCurLevel();
  // Read after the win is stored, from whichever save did the storing.
  mIsFrontier = info ? info->getWinSave().isFrontier() : mOwnSave.isFrontier();
  if (!LevelCommon::isEventMode()) HostBridge::gameLevelEnd(level, true);
  enableKeyListener();
  // Kept for the exits: the buttons work out their off-screen targets from it.
  mVisibleSize = fz::Director::getInstance()->getVisibleSize();
  initUI();
  showUI();
  return true;
}

void WinDialog::initUI() {
  const int level = PlayerInfo::getInstance()->getCurLevel();
  addLevelNode("win_level.png", level);
  addTargetTitle("win_txt.png", 1.0f);
  addTargetsNode();
  struct Choice {
    const char* normal;
    const char* pressed;
    float x;
    void (WinDialog::*handler)();
  };
  // The x values are shares of the frame's width, even about the middle: on a frame 600 wide the
  // buttons stand at 144, 300 and 456.
  const Choice choices[3] = {{"btn_menu1.png", "btn_menu2.png", 0.24f, &WinDialog::onMenuClicked},
                             {"btn_again1.png", "btn_again2.png", 0.5f, &WinDialog::onAgainClicked},
                             {"btn_next1.png", "btn_next2.png", 0.76f, &WinDialog::onNextClicked}};
  for (const Choice& c : choices) {
    // Copied out of the table because the click callback outlives both the loop and the local
    // array.
    auto handler = c.handler;
    fz::Button* b = UIManager::getInstance()->createButton(c.normal, c.pressed, [this, handler](fz::Ref*) { (this->*handler)(); });
    if (!b) continue;
    b->setPosition(mFrameSize.width * c.x, 160);
    mFrame->addChild(b);
  }
}

// The count is ignored: a goal that has been met shows the ok mark in place of a number.
fz::Node* WinDialog::createTargetNode(int type, int) {
  LevelCommon::GoalNodeStyle style;
  style.mark = "ok.png";
  style.markDx = -20;
  style.markAnchorX = 0;
  return LevelCommon::createGoalNode(type, "", style);
}

void WinDialog::addTargetsNode() {
  GameInfo* info = GameScene::getGameInfo();
  if (!info || !mTargetFrame) return;
  std::vector<fz::Node*> nodes;
  for (const Target& t : info->getTargetArr()) nodes.push_back(createTargetNode(t.type, t.count));
  fz::Node* group = LevelCommon::createGoalGrid(nodes);
  group->setPosition(mTargetFrameSize.width * 0.5f - LevelCommon::kGoalGridLeft, mTargetFrameSize.height * 0.5f - 25);
  mTargetFrame->addChild(group);
}

void WinDialog::showUI() {
  runDropIn(mFrame);
  // Starts while the frame is still dropping in; the stars are its children and travel with it.
  showStarAnimation();
}

void WinDialog::showStarAnimation() {
  GameInfo* info = GameScene::getGameInfo();
  // Without a running game the stars are worked out for 0 moves left.
  mStarNum = getStarCount(info ? info->getMoves() : 0);
  for (int i = 0; i < mStarNum; ++i) {
    fz::Sprite* star = createSprite("win_star.png");
    // An empty sprite stands in for a missing picture, so the array keeps one entry per star and
    // the chain can go on.
    if (!star) star = fz::Sprite::create();
    star->setPosition(kStarPlaces[i]);
    star->setRotation(kStarTilts[i]);
    // Starts at nothing; playStarAnimation scales the star up when its turn comes.
    star->setScale(0);
    mFrame->addChild(star, 2);
    mWinStarArr.pushBack(star);
  }
  playStarAnimation();
  if (PlayerInfo::getInstance()->getQuickCelebrations()) {
    // Over everything in the window, so it hears a tap first; it never claims the tap, so a
    // button under the finger still works.
    fz::Node* ear = fz::Node::create();
    addChild(ear, 1000);
    auto* skip = fz::EventListenerTouchOneByOne::create();
    skip->onTouchBegan = [this](fz::Touch*, fz::Event*) {
      skipStarAnimation();
      // As the touch is not claimed, each new tap comes here again; once the stars are done,
      // skipping has nothing left to do.
      return false;
    };
    fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(skip, ear);
  }
}

// Begins at mStarTick, so landed stars are left alone: with one of three down, stars 1 and 2 are
// finished here.
void WinDialog::skipStarAnimation() {
  // The stars stand where their animation leaves them; they were stored with the win.
  for (int i = mStarTick; i < mStarNum && size_t(i) < mWinStarArr.size(); ++i) {
    fz::Sprite* star = mWinStarArr.at(size_t(i));
    // Also drops the pending landing callback, which would otherwise raise mStarTick again and
    // play the sound late.
    star->stopAllActions();
    star->setScale(1.0f);
    if (fz::Sprite* empty = getStar(i)) empty->setVisible(false);
  }
  if (mStarTick < mStarNum) mStarTick = mStarNum;
}

// Handles one star per call, and the landing callback calls it for the next. With three stars the
// landings come at about 0.3, 0.6 and 0.9 s; the first check ends the chain.
void WinDialog::playStarAnimation() {
  if (mStarTick >= mStarNum || size_t(mStarTick) >= mWinStarArr.size()) return;
  fz::Sprite* star = mWinStarArr.at(size_t(mStarTick));
  std::vector<fz::FiniteTimeAction*> steps;
  steps.push_back(fz::ScaleTo::create(0.3f, 1.0f));
  steps.push_back(fz::CallFunc::create([this, star] {
    playEffect("win_star.mp3");
    showStarHalo(star);
    // Has to come before the increment, while mStarTick still names the star that has just landed.
    if (fz::Sprite* empty = getStar(mStarTick)) empty->setVisible(false);
    ++mStarTick;
    playStarAnimation();
  }));
  // Placed after the landing step, so the next star does not wait for the shine. Without the
  // animation the star simply lands.
  if (fz::Animate* shine = UIManager::getInstance()->createAnimate(40, 7, 0.1f)) steps.push_back(shine);
  star->runAction(fz::Sequence::create(steps));
}

void WinDialog::showStarHalo(fz::Sprite* star) {
  if (!star) return;
  fz::Animate* glow = UIManager::getInstance()->createAnimate(41, 6, 0.1f);
  if (!glow) return;
  fz::Sprite* halo = fz::Sprite::create();
  // The position can be copied as it is because star and halo share the frame as parent.
  halo->setPosition(star->getPosition());
  mFrame->addChild(halo, 1);  // behind the stars, which stand at 2
  halo->runAction(fz::Sequence::create(glow, fz::RemoveSelf::create()));
}

void WinDialog::onMenuClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  LevelCommon::setStoredBool("sureNewYearWin", true);
  // Leaves upwards. The menu passes mode 5 for a frontier win and 0 otherwise.
  replaceScene(fz::Vec2(mVisibleSize.width * 0.5f, 1800), mIsFrontier ? 5 : 0);
}

void WinDialog::onAgainClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  LevelCommon::setStoredBool("sureGoNextLevel", true);
  // Modes 4 and 2 are the ones replaceScene treats as a replay in a daily game.
  replaceScene(fz::Vec2(mVisibleSize.width * 0.5f, 1800), mIsFrontier ? 4 : 2);
}

void WinDialog::onNextClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  HostBridge::showFullAd("passlevel");
  replaceScene(fz::Vec2(mVisibleSize.width + 400, mVisibleSize.height * 0.5f), mIsFrontier ? 3 : 1);
}

void WinDialog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();
  if (!tryBeginClose()) return;
  int mode = mIsFrontier ? 5 : 0;
  // Runs on the dialog rather than the frame, so there is no exit move: the map follows after 0.1
  // s, with the same modes as the menu button.
  runAction(fz::Sequence::create(fz::DelayTime::create(0.1f), fz::CallFunc::create([mode] { LevelCommon::replaceWithLevelMap(mode); })));
}

void WinDialog::replaceScene(const fz::Vec2& target, int mode) {
  // A daily game goes back to the map, or with "Again" to the day's board once more.
  const int dailyDay = DailyRun::getLive() ? DailyRun::getLive()->pick().day : -1;
  // Ends a drop-in that may still be running, so it cannot work against the exit move.
  mFrame->stopAllActions();
  mFrame->runAction(fz::Sequence::create(createSquash(), fz::CallFunc::create([] { playEffect("replace_scene.mp3"); }),
                                         fz::MoveTo::create(0.3f, target), fz::CallFunc::create([mode, dailyDay] {
                                           // The day was read before the move began and is
                                           // captured by value, so this does not depend on the run
                                           // still being live. A value of -1 means no daily game,
                                           // while day 0 counts as one.
                                           if (dailyDay >= 0) DailyRun::afterEnd(dailyDay, mode == 2 || mode == 4);
                                           else LevelCommon::replaceWithLevelMap(mode);
                                         })));
}
