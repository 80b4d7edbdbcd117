/*
 * Shows the coin shop as a window with a special offer, a free-video row and four coin packs, and
 * handles what happens after a tap. A buy button only passes a purchase number to HostBridge; the
 * grant comes back later through the static onPackGranted, which refreshes the screen, shows a
 * note and closes the shop. The video row instead starts a cold time in TimeSystem, which update
 * counts down in the label. Static members hold the current shop, its frame and its mode, so the
 * static callbacks can reach them without an object.
 */
#include "screens/CoinDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"
#include "screens/FreeCoinDialog.h"
#include "screens/LevelsScene.h"

// Belongs to the shop in mCoinDialog as a child node; this pointer does not keep it alive, so the
// destructor clears both together.
fz::Sprite* CoinDialog::mFrame = nullptr;
CoinDialog* CoinDialog::mCoinDialog = nullptr;
// The mode given to init: 1 makes addCoin refresh the coin label of the game, any other value that
// of the level map.
int CoinDialog::mDialogScene = 0;

namespace {
fz::Size visible() { return fz::Director::getInstance()->getVisibleSize(); }
}  // namespace

CoinDialog* CoinDialog::create(int mode) { return fz::createAuto<CoinDialog>(mode); }

CoinDialog::~CoinDialog() {
  // A newer shop may already have put itself in the statics. The older one must then leave them
  // alone, or the newer shop would lose its frame and its purchase callbacks would find no shop.
  if (mCoinDialog == this) {
    mCoinDialog = nullptr;
    mFrame = nullptr;
  }
}

bool CoinDialog::init(int mode) {
  if (!BaseDialog::init()) return false;
  mDialogScene = mode;
  mCoinDialog = this;
  // Purchases start only in a shop, so the bridge learns here whom to tell about grants.
  HostBridge::setGrantListener(&CoinDialog::onPackGranted);
  // Paired with releaseBackKey in both ways out, onCloseClicked and onBuySuccess. A new way of
  // closing must release it as well.
  blockBackKey();
  initUI();
  enableKeyListener();
  scheduleUpdate();
  return true;
}

// Builds the window from the top down. Each picture is tested before use, so a missing one leaves
// out that piece and its children while the rest still appears.
void CoinDialog::initUI() {
  fz::Size size = visible();
  mFrame = createWindowFrame();
  addChild(mFrame);
  fz::Size fs = mFrame->getContentSize();

  if (fz::Sprite* title = createSprite("coin_top_frame.png")) {
    title->setPosition(fs.width * 0.5f, fs.height * 0.9f);
    mFrame->addChild(title, 2);
    fz::Size ts = title->getContentSize();
    const char* parts[3] = {"shopLine.png", "shopArrow.png", "shop.png"};
    for (int i = 0; i < 3; ++i) {
      if (fz::Sprite* s = createSprite(parts[i])) {
        // The loop index is also the draw order, so the line lies lowest and the word on top,
        // raised by 10.
        s->setPosition(ts.width * 0.5f, ts.height * 0.5f + (i == 2 ? 10.0f : 0.0f));
        title->addChild(s, i);
      }
    }
  }
  if (fz::Button* close = fz::Button::create("btn_coin_close1.png", "btn_coin_close2.png")) {
    close->setPosition(fs.width - 40, fs.height - 40);
    close->addClickEventListener([this](fz::Ref*) { onCloseClicked(); });
    mFrame->addChild(close, 5);
  }

  // The special offer, 280 below the frame's top.
  if (fz::Sprite* box = createSprite("wkShopGoldkuang.png")) {
    box->setPosition(fs.width * 0.5f, fs.height - 280);
    box->setTag(kTagOffer);
    mFrame->addChild(box, 1);
    fz::Size bs = box->getContentSize();
    if (fz::Sprite* prop = createSprite("shopProp4.png")) {
      prop->setPosition(bs.width * 0.35f, bs.height * 0.5f);
      box->addChild(prop);
    }
    if (fz::Button* buy = fz::Button::create("wkShopGoldbtn.png")) {
      buy->setTag(kTagOffer);
      buy->setPosition(bs.width * 0.78f, bs.height * 0.5f);
      // The offer is purchase 4 and is passed directly, while the four coin rows work out their
      // number from their tag in addRow.
      buy->addClickEventListener([this](fz::Ref*) { onBuyClicked(4); });
      box->addChild(buy);
      if (fz::Sprite* price = createSprite("wkShopGold30Yuan.png")) {
        price->setPosition(buy->getContentSize().width * 0.5f, buy->getContentSize().height * 0.5f);
        buy->addChild(price);
      }
    }
  }

  // Five rows under the offer, spaced to fit the frame's height.
  float y = fs.height - 280 - 135;
  // Four steps lead from the video row to the last pack, which must not sink below 55. With a
  // frame 800 high, y is 385 and the step (385 - 55) / 4 = 82.5, which puts the last row at 55.
  // With 900, y is 485, the step is capped at 95 and the last row sits at 105.
  const float step = std::min(95.0f, (y - 55) / 4);
  // The null price makes addRow leave out the buy button, and the video button takes its place.
  fz::Node* video = addRow(mFrame, y, kTagVideo, "coin_icon_30.png", "coin_num_10.png", nullptr);
  if (video) {
    fz::Size rs = video->getContentSize();
    mVideoButton = fz::Button::create("V.png", "V2.png");
    if (mVideoButton) {
      mVideoButton->setTag(kTagVideo);
      mVideoButton->setScale(0.5f);
      mVideoButton->setPosition(rs.width - 90, rs.height * 0.5f);
      mVideoButton->addClickEventListener([this](fz::Ref*) { onVideoClicked(); });
      video->addChild(mVideoButton, 2);
    }
    // Starts empty; update writes the text while a cold time runs.
    mColdLabel = fz::Label::createWithTTF("", "fonts/Marker Felt.ttf", 24);
    if (mColdLabel) {
      mColdLabel->setTextColor(fz::Color4B(0, 0, 0, 255));
      // Ends just left of the video button it counts down for.
      mColdLabel->setScale(1.5f);
      mColdLabel->setAnchorPoint(fz::Vec2(1, 0.5f));
      mColdLabel->setPosition(rs.width - 140, rs.height * 0.5f);
      video->addChild(mColdLabel, 3);
    }
    TimeSystem* timer = TimeSystem::getInstance();
    bool coldTime = timer->getIsInColdTime();
    // The video can be taken only while today's count is below the limit and no cold time is
    // running. onVideoClicked tests the same two conditions again.
    bool usable = timer->getIsCount() && !coldTime;
    if (mVideoButton) {
      mVideoButton->setEnabled(usable);
      mVideoButton->setBright(usable);
    }
    if (mColdLabel) mColdLabel->setVisible(coldTime);
  }
  struct Row {
    int tag;
    const char* icon;
    const char* amount;
    const char* price;
  };
  const Row rows[4] = {{kTagCoin100, "coin_icon_30.png", "coin_num_100.png", "coin_price_199.png"},
                       {kTagCoin200, "coin_icon_60.png", "coin_num_200.png", "coin_price_399.png"},
                       {kTagCoin500, "coin_icon_120.png", "coin_num_500.png", "wkShopGold20Yuan.png"},
                       {kTagCoin1000, "coin_icon_600.png", "coin_num_1000.png", "wkShopGold30Yuan.png"}};
  // The video row already stands at y, so the packs begin one step lower, hence i + 1.
  for (int i = 0; i < 4; ++i) addRow(mFrame, y - step * float(i + 1), rows[i].tag, rows[i].icon, rows[i].amount, rows[i].price);

  runDropIn(mFrame);
  // The squash waits 0.3 s from the moment the drop-in is started, as both actions run on the
  // frame side by side.
  mFrame->runAction(fz::Sequence::create(fz::DelayTime::create(0.3f), createSquash()));
  (void)size;
}

// Adds one shop row centred on the parent at height y and returns it, so the caller can add more
// to it. The tag serves two purposes: it marks the row and its button, and it gives the purchase
// number.
fz::Node* CoinDialog::addRow(fz::Node* parent, float y, int tag, const char* icon, const char* amount, const char* price) {
  fz::Sprite* row = createSprite("coin_frame.png");
  // An empty sprite of a fixed size stands in for a missing background, so the icon, amount and
  // button still get sensible places and the pack can be bought.
  if (!row) {
    row = fz::Sprite::create();
    row->setContentSize(fz::Size(560, 90));
  }
  row->setTag(tag);
  row->setPosition(parent->getContentSize().width * 0.5f, y);
  parent->addChild(row, 1);
  fz::Size rs = row->getContentSize();
  if (fz::Sprite* s = createSprite(icon)) {
    // Anchored at the left edge, so icons of different widths line up in one column; the amounts
    // do the same at 200.
    s->setAnchorPoint(fz::Vec2(0, 0.5f));
    s->setPosition(50, rs.height * 0.5f);
    row->addChild(s);
  }
  if (fz::Sprite* s = createSprite(amount)) {
    s->setAnchorPoint(fz::Vec2(0, 0.5f));
    s->setPosition(200, rs.height * 0.5f - 5);
    row->addChild(s);
  }
  if (!price) return row;
  // The purchase number is the distance from kTagCoin100, so that row gives 0. Renumbering the
  // coin tags would change what is billed.
  int purchase = tag - kTagCoin100;
  if (fz::Button* buy = fz::Button::create("coin_btn.png")) {
    buy->setTag(tag);
    buy->setPosition(rs.width - 90, rs.height * 0.5f);
    buy->addClickEventListener([this, purchase](fz::Ref*) { onBuyClicked(purchase); });
    row->addChild(buy, 2);
    if (fz::Sprite* p = createSprite(price)) {
      p->setPosition(buy->getContentSize().width * 0.5f, buy->getContentSize().height * 0.5f);
      buy->addChild(p);
    }
  }
  return row;
}

// Runs through scheduleUpdate and is also called directly by onVideoClicked. With 75 of the 600
// seconds gone, 525 are left and the label reads "Next:08:45".
void CoinDialog::update(float) {
  TimeSystem* timer = TimeSystem::getInstance();
  if (!mColdLabel || !timer->getIsInColdTime()) return;
  int minutes = 0, seconds = 0;
  timer->getCurDisplayTime1(minutes, seconds);
  char text[32];
  std::snprintf(text, sizeof text, "Next:%02d:%02d", minutes, seconds);
  mColdLabel->setString(text);
  mColdLabel->setVisible(true);
}

void CoinDialog::onCloseClicked() {
  playButtonSound();
  // When tryBeginClose refuses, the tap only makes its sound and no exit is started.
  if (!tryBeginClose()) return;
  // Closing by hand moves the frame down, whereas a purchase moves it up. The back key is released
  // and the dialog removed in the callback, not here.
  runExit(mFrame, fz::Vec2(0, -1200), [this] {
    releaseBackKey();
    removeFromParent();
  });
}

void CoinDialog::onKeyReleased(fz::KeyCode, fz::Event* event) { closeOnBackKey(event); }

void CoinDialog::onBuyClicked(int purchase) {
  playButtonSound();
  if (mIsClosing) return;
  // Nothing is granted at this point; coins and boosters arrive through grantPack, and the shop
  // stays open until onPackGranted.
  HostBridge::doBilling(purchase);
}

void CoinDialog::onVideoClicked() {
  playButtonSound();
  if (mIsClosing) return;
  TimeSystem* timer = TimeSystem::getInstance();
  if (!timer->getIsCount() || timer->getIsInColdTime()) return;  // a stale press on a dimmed button
  // The flag must be in the store as well as in memory: TimeSystem::getLastLoginDate reloads it
  // from there, so a flag set only in memory would be lost at the next calendar save.
  SdStore::saveIntegerDataToSD("is_in_coldtime", 1);
  // Resets the countdown and adds one to today's count, so it must run once per accepted tap.
  timer->startUnlimitedLivesMode1();
  if (mVideoButton) {
    mVideoButton->setEnabled(false);
    mVideoButton->setBright(false);
  }
  // Shows "Next:10:00" at once instead of waiting for the next scheduled update.
  update(0);
  if (FreeCoinDialog* notice = FreeCoinDialog::create()) addChild(notice, 100);
  HostBridge::showRewardVideo(8);
}

void CoinDialog::addCoin(int n) {
  PlayerInfo::getInstance()->addCoin(n);
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(mDialogScene == 1 ? "refreshGameCoin"
                                                                                           : "refreshLevelCoin");
}

bool CoinDialog::BuyCoinSuccessCallBack(const std::string& name) {
  // The host bridge keeps the one table of packs and refreshes the coin labels; it calls
  // onPackGranted after the grant.
  return HostBridge::grantPack(name);
}

// A static function, so the bridge can call it whether or not a shop is open. The pack may be
// unknown, which is why each use of it is guarded; the note is then empty and not shown.
void CoinDialog::onPackGranted(const std::string& name) {
  const HostBridge::Pack* pack = HostBridge::findPack(name);
  auto* dispatcher = fz::Director::getInstance()->getEventDispatcher();
  if (pack && pack->propArr[0] + pack->propArr[1] + pack->propArr[2] > 0) {
    // The level scene's booster bar shows the new counts.
    dispatcher->dispatchCustomEvent("refreshProp");
  }
  if (pack && pack->badge) LevelsScene::refreshButtonAnimate();
  // The note goes on a layer of the scene and not on the shop, so it stays visible after
  // onBuySuccess has removed the dialog.
  showGrantNote(name);
  onBuySuccess();
}

// Turns a pack into one line of text, leaving out whatever it does not give. A pack of 100 coins
// and one of each booster reads "+100 coins, +1 of each booster"; an unknown name gives an empty
// string.
std::string CoinDialog::describeGrant(const std::string& name) {
  const HostBridge::Pack* pack = HostBridge::findPack(name);
  if (!pack) return "";
  std::vector<std::string> parts;
  if (pack->coins > 0) parts.push_back("+" + std::to_string(pack->coins) + " coins");
  if (pack->lives > 0) parts.push_back("+" + std::to_string(pack->lives) + " lives");
  const int* p = pack->propArr;
  static const char* const kBoosters[3] = {"jar", "donut", "ice"};
  // Equal counts are merged into one phrase. Uneven ones are listed singly, so 3, 0 and 1 become
  // "+3 jars, +1 ice".
  if (p[0] > 0 && p[0] == p[1] && p[1] == p[2]) {
    parts.push_back("+" + std::to_string(p[0]) + " of each booster");
  } else {
    for (int i = 0; i < 3; ++i)
      if (p[i] > 0) parts.push_back("+" + std::to_string(p[i]) + " " + kBoosters[i] + (p[i] > 1 ? "s" : ""));
  }
  // The length is written out here and must follow TimeSystem::mUnlimitedTimeCount, 7200 seconds,
  // if that changes.
  if (pack->unlimitedLives) parts.push_back("2 hours of unlimited lives");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

void CoinDialog::showGrantNote(const std::string& name) { showNote(describeGrant(name)); }

// Shows a short message that rises, fades and removes itself. It goes on the given layer or, when
// that is null, on one picked from the running scene; with neither, or with no text, nothing
// happens.
void CoinDialog::showNote(const std::string& text, fz::Node* layer) {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (text.empty() || (!scene && !layer)) return;
  // On the screen's own top layer, above its dialogs, so it is seen as the shop goes.
  fz::Node* top = layer;
  if (!top) {
    top = scene;
    // Takes the first child that is not a dialog. If the scene holds only dialogs, the note is put
    // on the scene itself.
    for (fz::Node* child : scene->getChildren()) {
      if (!dynamic_cast<BaseDialog*>(child)) {
        top = child;
        break;
      }
    }
  }
  // A second note takes the place of the one still showing.
  for (const char* name : {"Note", "NotePlate"})
    if (fz::Node* old = top->getChildByName(name)) old->removeFromParent();
  fz::Size size = visible();
  fz::Label* note = fz::Label::createWithTTF(text, "w9_BG.TTF", 44, fz::Size(size.width - 80, 0),
                                             fz::TextHAlignment::Center);
  if (!note) return;
  // The name is how the next call finds this note to replace it, so it must match the list above;
  // the same holds for the plate.
  note->setName("Note");
  note->setTextColor(fz::Color4B(255, 236, 120, 255));
  note->enableOutline(fz::Color4B(138, 74, 0, 255), 4);
  note->setPosition(size.width * 0.5f, size.height * 0.55f);
  top->addChild(note, kDialogZOrder + 2001);
  // A plate behind the words, so they read over whatever the leaving shop still covers.
  fz::Sprite* plate = createSprite("coin_frame.png");
  if (plate) {
    fz::Size ps = plate->getContentSize(), ns = note->getContentSize();
    // Stretches the plate to the text plus 20 on each side. A note 560 wide on a plate 600 wide
    // gives (560 + 40) / 600 = 1. The position is copied afterwards, so both share one centre.
    plate->setScale((ns.width + 40) / ps.width, (note->getTextSize().height + 40) / ps.height);
    plate->setName("NotePlate");
    plate->setPosition(note->getPosition());
    top->addChild(plate, kDialogZOrder + 2000);
  }
  for (fz::Node* n : {static_cast<fz::Node*>(note), static_cast<fz::Node*>(plate)}) {
    // The plate is null when its picture is missing; the words are then shown without it.
    if (!n) continue;
    // Each node gets its own sequence with the same timing, so words and plate move together and
    // are gone after 2 seconds.
    n->runAction(fz::Sequence::create(fz::MoveBy::create(1.6f, fz::Vec2(0, 80)), fz::FadeOut::create(0.4f),
                                      fz::RemoveSelf::create()));
  }
}

void CoinDialog::onBuySuccess() {
  CoinDialog* shop = mCoinDialog;
  // A grant can arrive when no shop is open, or when the player has already closed this one; a
  // second exit must not start then.
  if (!shop || shop->isClosing()) return;
  // Set before the exit begins, so taps on the buy and video buttons do nothing while the frame
  // leaves.
  shop->setClosing(true);
  // The purchase ends the shop: the back key works again, as after the lives dialog.
  runExit(mFrame, fz::Vec2(0, 1200), [shop] {
    // Uses the captured pointer and not mCoinDialog, which may name a newer shop by then. The
    // removal comes last because it can destroy the dialog.
    shop->releaseBackKey();
    shop->removeFromParent();
  });
}
