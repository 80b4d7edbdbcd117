/*
 * Runs the event screen from opening to one of two exits. init registers the screen in mRanking,
 * turns event mode on and puts the board chain back to position 1 before initUI builds the panel,
 * the play button, the exchange and the jam counter. A play press starts the event level, or opens
 * the plays panel when no play is left. Leaving for a level keeps event mode on, whereas closing
 * turns it off; mIsLeaving makes sure that only one of the two exits happens.
 */
#include "events/Spring.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "events/EventKeys.h"
#include "events/EventUi.h"
#include "events/SpringEvent.h"
#include "events/SpringExchange.h"
#include "events/SpringShare.h"
#include "player/HostBridge.h"
#include "player/UIManager.h"

Spring* Spring::mRanking = nullptr;

Spring* Spring::create() { return fz::createAuto<Spring>(); }

Spring::~Spring() {
  // Only its own registration is cleared: if another screen opened before this one was destroyed,
  // mRanking already points to that one and must stay.
  if (mRanking == this) mRanking = nullptr;
}

bool Spring::init() {
  if (!BaseDialog::init()) return false;
  setCascadeOpacityEnabled(false);
  // With cascading off, this alpha dims only the layer's own backdrop and leaves the panel and
  // buttons fully opaque.
  setOpacity(kDimAlpha);
  EventKeys::setInt("SpringShareNumber", 0);
  HostBridge::closeBanner();
  mRanking = this;
  enableKeyListener();
  SpringEvent::setEventMode(true);
  EventKeys::setInt("SpringMapNumber", 1);
  initUI();
  return true;
}

void Spring::initUI() {
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  if (fz::Sprite* bg = BaseDialog::createSprite("Spring_BG.jpg")) {
    bg->setAnchorPoint(fz::Vec2(0.5f, 0));
    bg->setPosition(screen.width * 0.5f, 0);
    BaseDialog::coverVisibleScreen(bg);
    addChild(bg, 8);
  }
  mPanel = EventUi::createFrame("Spring_Rank_BG.png", fz::Size(680, 1040));
  // Without a panel there is no play button, exchange or jam counter; changeCountNmuber and
  // refreshJamNumber check for null and do nothing then, and the back key still closes the screen.
  if (!mPanel) return;
  mPanel->setAnchorPoint(fz::Vec2(0.5f, 0));
  mPanel->setPosition(screen.width * 0.5f, 0);
  addChild(mPanel, 10);
  fz::Size ps = mPanel->getContentSize();
  addDecoration();

  mPlayButton = UIManager::getInstance()->createButton("Spring_Play.png", [this](fz::Ref* s) { onPlayButton(s); });
  if (mPlayButton) {
    mPlayButton->setPosition(ps.width * 0.5f, screen.height * 0.5f + 250);
    mPanel->addChild(mPlayButton, 5);
  }
  // Needs the play button in place, because the badge is its child.
  changeCountNmuber();

  fz::Button* close =
      UIManager::getInstance()->createButton("btn_move_close.png", [this](fz::Ref* s) { onClickClose(s); });
  if (close) {
    close->setAnchorPoint(fz::Vec2(1, 1));
    close->setPosition(ps.width, ps.height);
    mPanel->addChild(close, 6);
  }

  // On this full-screen layer rather than the panel: the panel is narrower than a wide screen,
  // and the exchange centres itself on the screen.
  mExchange = SpringExchange::create();
  if (mExchange) addChild(mExchange, kExchangeZOrder);

  // The banked jam is what the boxes are bought with, so it must stay in sight: its place on the
  // panel (panel width - 100, 750) lies under the exchange panel, so it goes in the exchange
  // panel's free lower band instead, above it.
  fz::Node* counterParent = mPanel;
  fz::Vec2 counterAt(ps.width - 100, 750);
  if (mExchange) {
    counterParent = this;
    // Taken from the resting place, not from the panel's current position, since the panel slides
    // in and may still be on its way.
    counterAt = mExchange->getPanelHome() + fz::Vec2(10, -220);
  }
  // The word is anchored at its right edge and the number at its left, 10 apart, so a longer
  // number grows to the right and never runs into the word.
  if (fz::Sprite* word = EventUi::addPicture(counterParent, "Spring_word2.png", counterAt, kExchangeZOrder + 1)) {
    word->setAnchorPoint(fz::Vec2(1, 0.5f));
    word->setScale(1.5f);
  }
  mJamLabel = EventUi::addText(counterParent, "level_scene.fnt", "", counterAt + fz::Vec2(10, 0), kExchangeZOrder + 1);
  if (mJamLabel) {
    mJamLabel->setAnchorPoint(fz::Vec2(0, 0.5f));
    mJamLabel->setScale(1.3f);
  }
  refreshJamNumber();
}

void Spring::addDecoration() {
  fz::Size ps = mPanel->getContentSize();
  const float cloudY[5] = {ps.height - 60, ps.height - 150, ps.height - 250, 980, 900};
  for (int i = 0; i < 5; ++i) {
    std::string name = "Spring_clound_0" + std::to_string(i + 1) + ".png";
    fz::Sprite* cloud = EventUi::addPicture(mPanel, name, fz::Vec2(80 + 130 * i, cloudY[i]), 1);
    if (!cloud) continue;
    // Each cloud drifts its own distance at its own pace, so they never move in step.
    float dx = 30 + 12 * i;
    float t = 4 + 1.5f * i;
    // The two moves cancel out, so a cloud returns to its start each round and does not creep
    // away. Cloud 0 goes 30 units in 4 s and back, cloud 4 goes 78 units in 10 s.
    cloud->runAction(fz::RepeatForever::create(fz::Sequence::create(
        fz::MoveBy::create(t, fz::Vec2(dx, 0)), fz::MoveBy::create(t, fz::Vec2(-dx, 0)))));
  }
  if (fz::Sprite* tree = EventUi::addPicture(mPanel, "Spring_tree01.png", fz::Vec2(70, 120), 2))
    tree->setAnchorPoint(fz::Vec2(0.5f, 0));
  if (fz::Sprite* tree = EventUi::addPicture(mPanel, "Spring_tree02.png", fz::Vec2(ps.width - 70, 120), 2))
    tree->setAnchorPoint(fz::Vec2(0.5f, 0));
}

void Spring::changeCountNmuber() {
  if (!mPlayButton) return;
  int plays = SpringEvent::getPlaysLeft();
  const char* picture = plays == 2 ? "Spring_Number2.png" : plays == 1 ? "Spring_Number1.png" : "Spring_Number0.png";
  if (mBadge) {
    mBadge->removeFromParent();
    // Cleared before the new picture is tried, so a missing one leaves mBadge null and not
    // pointing at the removed sprite.
    mBadge = nullptr;
  }
  mBadge = BaseDialog::createSprite(picture);
  if (!mBadge) return;
  fz::Size bs = mPlayButton->getContentSize();
  mBadge->setAnchorPoint(fz::Vec2(1, 1));
  mBadge->setPosition(bs.width, bs.height);
  mPlayButton->addChild(mBadge, 1);
}

void Spring::refreshJamNumber() {
  if (mJamLabel) mJamLabel->setString(std::to_string(SpringEvent::getBankedJam()));
}

void Spring::onPlayButton(fz::Ref* sender) {
  // The button follows the plays left at the moment it is pressed.
  if (SpringEvent::getPlaysLeft() > 0) {
    onClickPlay(sender);
  } else {
    // onClickDH makes no sound of its own, unlike onClickPlay, so the click is played here.
    playButtonSound();
    onClickDH(sender);
  }
}

void Spring::onClickPlay(fz::Ref* sender) {
  if (mIsLeaving) return;
  if (SpringEvent::getPlaysLeft() <= 0) {
    fz::logDebug("spring: no play left today; offering more");
    onClickDH(sender);
    return;
  }
  playButtonSound();
  // The level is started before anything is spent or marked: on failure the player keeps the play,
  // and mIsLeaving stays false so the buttons go on working.
  if (!SpringEvent::startEventLevel()) {
    // No level to go to: the play is kept and the screen stays.
    fz::logDebug("spring: the event level could not be opened; the play is kept");
    return;
  }
  mIsLeaving = true;
  HostBridge::showGameBanner(true);
  SpringEvent::addPlays(-1);
  EventKeys::addInt("SpringMapNumber", 1, 1);
  changeCountNmuber();
  playEffect("replace_scene.mp3");
  // Comes last, as the screen may be destroyed by it. Event mode is left on for the level that
  // follows.
  removeFromParent();
}

void Spring::onClickDH(fz::Ref*) {
  // The name lookup keeps a second press from stacking another plays panel on the open one.
  if (mIsLeaving || getChildByName("SpringShare")) return;
  if (SpringShare* share = SpringShare::create()) addChild(share, kShareZOrder, "SpringShare");
}

void Spring::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();
  onClickClose(nullptr);
}

void Spring::onClickClose(fz::Ref*) {
  playButtonSound();
  // After a play has started, a late close must not get past this point, or it would switch event
  // mode off under the level being opened.
  if (mIsLeaving) return;
  mIsLeaving = true;
  SpringEvent::setEventMode(false);
  removeFromParent();
}
