/*
 * Sells lives for coins in a framed window with two offers. Both buy buttons lead to onBuyClicked,
 * which takes the closing guard first, charges through isCanBuyLives, and then either grants the
 * goods and slides the window away or gives the guard back so that the buttons answer again. The
 * back key is blocked in init and released only in the callbacks that run after the exit slide,
 * just before the dialog removes itself.
 */
#include "screens/LifeDialog.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"
#include "screens/CoinDialog.h"

LifeDialog* LifeDialog::myLifeDialog = nullptr;

LifeDialog* LifeDialog::create() { return fz::createAuto<LifeDialog>(); }

LifeDialog::~LifeDialog() {
  // Clears the pointer only if it still names this dialog, so an older one going away cannot wipe
  // out a newer one.
  if (myLifeDialog == this) myLifeDialog = nullptr;
}

bool LifeDialog::init() {
  if (!BaseDialog::init()) return false;
  myLifeDialog = this;
  blockBackKey();
  initUI();
  enableKeyListener();
  return true;
}

void LifeDialog::initUI() {
  mFrame = createWindowFrame();
  addChild(mFrame);
  fz::Size fs = mFrame->getContentSize();
  if (fz::Sprite* title = createSprite("lives_title.png")) {
    title->setPosition(fs.width * 0.5f, fs.height * 0.85f);
    mFrame->addChild(title);
  }
  if (fz::Button* close = fz::Button::create("btn_coin_close1.png", "btn_coin_close2.png")) {
    close->setPosition(fs.width - 40, fs.height - 40);
    close->addClickEventListener([this](fz::Ref*) { onCloseClicked(); });
    mFrame->addChild(close, 5);
  }
  struct Offer {
    int tag;
    const char* icon;
    const char* text;
    float textX;
    const char* button;
    float y;
  };
  const Offer offers[2] = {{kTagFullLives, "max_lives_icon.png", "full_lives_txt.png", 245, "lives_btn_50.png", 540},
                           {kTagTwoHours, "unlimited_lives_icon.png", "two_hours_txt.png", 215, "lives_btn_200.png", 350}};
  for (const Offer& o : offers) {
    if (fz::Sprite* icon = createSprite(o.icon)) {
      icon->setPosition(70, o.y);
      mFrame->addChild(icon);
    }
    if (fz::Sprite* text = createSprite(o.text)) {
      text->setPosition(o.textX, o.y);
      mFrame->addChild(text);
    }
    if (fz::Button* buy = fz::Button::create(o.button)) {
      buy->setTag(o.tag);
      buy->setPosition(420, o.y);
      // The listener keeps its own copy of the tag, since the offers array is gone by the time a
      // click arrives.
      int tag = o.tag;
      buy->addClickEventListener([this, tag](fz::Ref*) { onBuyClicked(tag); });
      mFrame->addChild(buy);
    }
  }
  runDropIn(mFrame);
  mFrame->runAction(fz::Sequence::create(fz::DelayTime::create(0.3f), createSquash()));
}

void LifeDialog::onCloseClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  runExit(mFrame, fz::Vec2(0, -1200), [this] {
    releaseBackKey();
    removeFromParent();
  });
}

void LifeDialog::onKeyReleased(fz::KeyCode, fz::Event* event) { closeOnBackKey(event); }

// Having exactly the price is enough: 50 coins against 50 go on to the charge, 49 open the shop
// instead.
bool LifeDialog::isCanBuyLives(int price) {
  PlayerInfo* player = PlayerInfo::getInstance();
  if (player->getCoinNum() < price) {
    if (CoinDialog* shop = CoinDialog::create(0)) addChild(shop, 100);
    return false;
  }
  player->costCoin(price);
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("refreshLevelCoin");
  return true;
}

// Takes the guard that closing also uses. A path that leaves the window open must call
// setClosing(false), or tryBeginClose would refuse later clicks on both the offers and the close
// button.
void LifeDialog::onBuyClicked(int tag) {
  playButtonSound();
  if (!tryBeginClose()) return;  // busy: a purchase or a close is under way
  PlayerInfo* player = PlayerInfo::getInstance();
  TimeSystem* timer = TimeSystem::getInstance();
  if (tag == kTagFullLives) {
    // Tested before any charge, so a player with five or more lives pays nothing.
    if (player->getLifeNum() >= 5) {
      // Nothing to buy: say so as the window goes, rather than close without a word.
      CoinDialog::showNote("Your lives are already full.");
      closeWithSuccess();
      return;
    }
    if (timer->getIsInUnlimitedTime()) {
      CoinDialog::showNote("Unlimited lives are running:\nno refill needed.");
      setClosing(false);
      return;
    }
    if (!isCanBuyLives(kFullLivesPrice)) {
      setClosing(false);
      return;
    }
    player->addLife(5);
    HostBridge::GameUserGold(1, kFullLivesPrice);
    HostBridge::GameAllUserConsume(1, kFullLivesPrice);
    closeWithSuccess();
  } else if (tag == kTagTwoHours) {
    if (!isCanBuyLives(kTwoHoursPrice)) {
      setClosing(false);
      return;
    }
    SdStore::saveIntegerDataToSD("is_in_unlimited", 1);
    timer->startUnlimitedLivesMode();
    HostBridge::GameUserGold(2, kTwoHoursPrice);
    HostBridge::GameAllUserConsume(2, kTwoHoursPrice);
    closeWithSuccess();
  } else {
    // An unknown tag buys nothing, but the guard still has to be given back.
    setClosing(false);
  }
}

// Expects the guard to be held by onBuyClicked already. Going through onCloseClicked instead would
// fail at tryBeginClose and leave the window standing.
void LifeDialog::closeWithSuccess() {
  runExit(mFrame, fz::Vec2(0, 1200), [this] {
    releaseBackKey();
    removeFromParent();
  });
}
