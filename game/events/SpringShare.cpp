/*
 * Builds and runs the panel that offers one more play, for coins or through a share. init raises
 * the dimming, records the panel in mSpringShare and calls initUI, which hangs the pictures and
 * buttons on one frame. Buying either opens the coin shop on top or takes the coins, adds a play
 * and hands control to the live Spring screen, which starts it. Without that screen the panel just
 * removes itself. The close button and the back key both end in onClickClose.
 */
#include "events/SpringShare.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "events/EventKeys.h"
#include "events/EventUi.h"
#include "events/Spring.h"
#include "events/SpringEvent.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"
#include "screens/CoinDialog.h"

SpringShare* SpringShare::mSpringShare = nullptr;

SpringShare* SpringShare::create() { return fz::createAuto<SpringShare>(); }

SpringShare::~SpringShare() {
  // The pointer is cleared only when it still names this panel, so a newer panel that has
  // registered itself keeps its entry when an older one dies.
  if (mSpringShare == this) mSpringShare = nullptr;
}

bool SpringShare::init() {
  if (!BaseDialog::init()) return false;
  setCascadeOpacityEnabled(false);
  // BaseDialog::init has already coloured the layer with its own kDimAlpha of 100, so this class's
  // 150 has to be set afterwards.
  setOpacity(kDimAlpha);
  mSpringShare = this;
  enableKeyListener();
  initUI();
  return true;
}

void SpringShare::initUI() {
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  mPanel = EventUi::createFrame("Spring_BG_DH.png", fz::Size(600, 520));
  // Without the frame nothing else is built: mBuy and mShare stay null and init still succeeds,
  // which leaves the back key to close the layer.
  if (!mPanel) return;
  mPanel->setPosition(screen.width * 0.5f, screen.height * 0.5f);
  addChild(mPanel, 1);
  fz::Size ps = mPanel->getContentSize();
  fz::Vec2 centre = EventUi::centreOf(mPanel);
  EventUi::addPicture(mPanel, "Spring_share_words.png", centre + fz::Vec2(0, 150), 1);
  EventUi::addPicture(mPanel, "Spring_share_words_02.png", centre + fz::Vec2(-140, -50), 1);

  UIManager* ui = UIManager::getInstance();
  if (fz::Button* close = ui->createButton("Spring_Close_button.png", [this](fz::Ref* s) { onClickClose(s); })) {
    close->setAnchorPoint(fz::Vec2(1, 1));
    close->setPosition(ps.width, ps.height - 30);
    mPanel->addChild(close, 2);
  }
  mShare = ui->createButton("Spring_share_button.png", [this](fz::Ref* s) { onClickShare(s); });
  if (mShare) {
    mShare->setPosition(centre + fz::Vec2(-140, -200));
    mPanel->addChild(mShare, 2);
  }
  mBuy = ui->createButton("Spring_bug_button.png", [this](fz::Ref* s) { onClickBuy(s); });
  if (mBuy) {
    mBuy->setPosition(centre + fz::Vec2(140, -200));
    mPanel->addChild(mBuy, 2);
  }
  if (EventKeys::getInt("SpringShareNumber", 1) == 0) {
    // Today's share is used: the buy button takes the middle alone.
    if (mShare) {
      mShare->setTouchEnabled(false);
      mShare->setVisible(false);
    }
    if (mBuy) mBuy->setPosition(centre + fz::Vec2(0, -200));
  }
}

void SpringShare::onClickBuy(fz::Ref* sender) {
  playButtonSound();
  // A balance equal to the price is enough to buy.
  if (PlayerInfo::getInstance()->getCoinNum() < SpringEvent::kPlayPrice) {
    // Full-screen like every shop, so on this full-screen layer rather than the smaller panel.
    if (!getChildByName("CoinDialog")) {
      if (CoinDialog* shop = CoinDialog::create(0)) addChild(shop, kCoinDialogZOrder, "CoinDialog");
    }
    return;
  }
  // The button goes dead before any coins are taken, so a second tap cannot pay twice.
  if (auto* button = dynamic_cast<fz::Button*>(sender)) button->setTouchEnabled(false);
  PlayerInfo::getInstance()->costCoin(SpringEvent::kPlayPrice);
  SpringEvent::addPlays(1);
  // Sent after the cost, so that listeners which read the balance find the reduced one.
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("refreshLevelCoin");
  Spring* screen = Spring::mRanking;
  if (!screen) {
    // Bought from outside the event screen: the play stays for the next visit.
    fz::logDebug("spring: a play was bought with no event screen open; it is kept for later");
    removeFromParent();
    return;
  }
  screen->changeCountNmuber();
  screen->onClickPlay(nullptr);  // removes the event screen and this panel with it when it starts
}

void SpringShare::onClickShare(fz::Ref*) {
  playButtonSound();
  HostBridge::gameShare();
}

void SpringShare::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();
  onClickClose(nullptr);
}

void SpringShare::onClickClose(fz::Ref*) {
  playButtonSound();
  // A repeated press still clicks, but only the first one gets past the guard to the removal.
  if (!tryBeginClose()) return;
  removeFromParent();
}
