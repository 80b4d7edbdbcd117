/*
 * Offers extra moves in a framed dialog and ends in one of two ways. A purchase adds the moves
 * through the goal display, sends the frame up and removes the dialog, so play continues. The
 * close button and the back key share the other way: the frame drops and the failure screen opens.
 * Both ways pass tryBeginClose first, so only one can be running, and a purchase that fails gives
 * that claim back. The frame's scale is stored because both closing animations are computed from
 * it.
 */
#include "level/MovesDialog.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/LevelCommon.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"
#include "screens/CoinDialog.h"

MovesDialog* MovesDialog::mMoveDilog = nullptr;

MovesDialog* MovesDialog::create() { return fz::createAuto<MovesDialog>(); }

MovesDialog::~MovesDialog() {
  // Checked against this, so destroying an older dialog does not clear the pointer to a newer one.
  if (mMoveDilog == this) mMoveDilog = nullptr;
}

bool MovesDialog::init() {
  if (!BaseDialog::init()) return false;
  mMoveDilog = this;
  blockBackKey();
  enableKeyListener();
  initUI();
  return true;
}

void MovesDialog::initUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mFrame = createSprite("target_frame2.png");
  if (!mFrame) {
    fz::logDebug("MovesDialog: target_frame2.png is missing; the offer shows on a bare frame");
    mFrame = fz::Sprite::create();
    mFrame->setContentSize(fz::Size(700, 420));
  }
  mFrameSize = mFrame->getContentSize();
  mFrame->setPosition(size.width * 0.5f, size.height * 0.5f);
  // Shrinks a frame wider than 800 and never enlarges one: a width of 1000 gives 0.8, a width of
  // 700 stays at 1. The width check avoids dividing by zero.
  if (mFrameSize.width > 0) mBaseScale = std::min(1.0f, 800.0f / mFrameSize.width);
  mFrame->setScale(mBaseScale);
  addChild(mFrame);

  if (fz::Sprite* title = createSprite("move_txt.png")) {
    title->setPosition(mFrameSize.width * 0.5f, mFrameSize.height * 0.8f - 10);
    mFrame->addChild(title);
  }
  if (fz::Button* close = UIManager::getInstance()->createButton("btn_move_close.png", [this](fz::Ref*) { onCloseClicked(); })) {
    close->setPosition(mFrameSize.width * 0.7f + 20, mFrameSize.height);
    mFrame->addChild(close);
  }
  // This count only chooses the button's picture and label. buyMoves reads the stored value again
  // when the button is clicked.
  const int tokens = LevelCommon::getStoredInt("AddMove5", 0);
  mBuyButton = UIManager::getInstance()->createButton(tokens > 0 ? "btn_move_5wk.png" : "btn_move_5.png",
                                                      [this](fz::Ref* sender) { onBuyClicked(sender); });
  if (mBuyButton) {
    mBuyButton->setTag(kBuyTag);
    mBuyButton->setPosition(mFrameSize.width * 0.5f, mFrameSize.height * 0.4f + 20);
    mBuyButton->runAction(fz::RepeatForever::create(
        fz::Sequence::create(fz::ScaleTo::create(1.0f, 0.9f), fz::ScaleTo::create(1.0f, 1.0f))));
    mFrame->addChild(mBuyButton);
    if (tokens > 0) {
      if (fz::Label* count = fz::Label::createWithBMFont("game_moves.fnt", std::to_string(tokens))) {
        fz::Size bs = mBuyButton->getContentSize();
        count->setPosition(bs.width * 0.5f + 70, bs.height * 0.5f);
        mBuyButton->addChild(count);
      }
    }
  }
}

// A token is used before coins, whatever the balance. The shop opens as a child above this dialog,
// and the false result lets the caller keep the offer open beneath it.
bool MovesDialog::buyMoves(int price, int moves) {
  GameInfo* info = GameScene::getGameInfo();
  const int tokens = LevelCommon::getStoredInt("AddMove5", 0);
  if (tokens <= 0) {
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->getCoinNum() < price) {
      if (CoinDialog* shop = CoinDialog::create(1)) addChild(shop, kDialogZOrder);
      return false;
    }
    player->costCoin(price);
    // Sent after the coins are taken, so a listener that reads the balance gets the reduced one.
    fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("refreshGameCoin");
    if (info) info->refreshMove(moves);
    HostBridge::GameUserGold(3, price);
    HostBridge::GameAllUserConsume(3, price);
    return true;
  }
  // The token path charges no coins and reports no spending to the host; a stock of 3 is simply
  // stored as 2.
  LevelCommon::setStoredInt("AddMove5", tokens - 1);
  if (info) info->refreshMove(moves);
  return true;
}

void MovesDialog::onBuyClicked(fz::Ref* sender) {
  playButtonSound();
  // Claimed before anything is paid, so a second tap during the closing animation cannot buy
  // again.
  if (!tryBeginClose()) return;
  auto* button = dynamic_cast<fz::Node*>(sender);
  if (!button || button->getTag() != kBuyTag || !buyMoves(kPrice, kMoves)) {
    // Nothing was bought, so the claim is undone; otherwise the buttons and the back key would
    // stay dead after a visit to the shop.
    setClosing(false);
    return;
  }
  mFrame->stopAllActions();
  // Squash, spring back, sound, then off the top, 0.8 seconds in all. With a base scale of 0.8 the
  // squash goes to 0.96 by 0.64.
  mFrame->runAction(fz::Sequence::create(
      fz::EaseSineIn::create(fz::ScaleTo::create(0.2f, 1.2f * mBaseScale, 0.8f * mBaseScale)),
      fz::EaseBackOut::create(fz::ScaleTo::create(0.3f, mBaseScale)),
      fz::CallFunc::create([] { playEffect("replace_scene.mp3"); }), fz::MoveBy::create(0.3f, fz::Vec2(0, 1200)),
      fz::CallFunc::create([this] {
        // Play goes on, so the back key pauses the level again.
        releaseBackKey();
        removeFromParent();
      })));
}

void MovesDialog::onCloseClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  hideUI();
}

void MovesDialog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  // Stopped even while the dialog is already closing, so the key does not travel on to listeners
  // behind it.
  if (event) event->stopPropagation();
  if (!tryBeginClose()) return;
  hideUI();
}

void MovesDialog::hideUI() {
  mFrame->stopAllActions();
  mFrame->runAction(fz::Sequence::create(
      fz::EaseSineIn::create(fz::ScaleTo::create(0.2f, 1.2f * mBaseScale, 0.8f * mBaseScale)),
      fz::EaseBackOut::create(fz::ScaleTo::create(0.3f, mBaseScale)),
      fz::CallFunc::create([] { playEffect("replace_scene.mp3"); }), fz::MoveBy::create(0.3f, fz::Vec2(0, -1280)),
      fz::CallFunc::create([this] {
        // Removal may drop the scene's last reference, so the extra one keeps this object alive
        // until the failure screen has been asked for.
        retain();
        removeFromParent();
        if (GameInfo* info = GameScene::getGameInfo()) info->showFailed();
        release();
      })));
}
