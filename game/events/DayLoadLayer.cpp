/*
 * Shows a seven-day reward window and hands out the current day's reward once. init reads the day
 * from the stored keys, then initUi builds the cells, marks the days already taken and slides the
 * frame in. The receive button pays out only while the stored "AlreadyReceiveReward" flag is
 * false, and sets it. Cells are found again by tag, so they must exist before anything marks,
 * highlights or measures them. Closing slides the frame out and then removes the layer.
 */
#include "events/DayLoadLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "events/EventKeys.h"
#include "events/EventUi.h"
#include "level/TouchArea.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"
#include "screens/CoinDialog.h"
#include "screens/LevelsScene.h"

namespace {
// Day, reward, amount, icon, report kind, badge. Coins report kind 7, boosters 4 + booster id
// (glass jar 4, donut 5, ice 6); tokens are not reported.
const DayLoadLayer::Reward kRewardArr[DayLoadLayer::kDays] = {
    {1, DayLoadLayer::Grant::GiveLife, 1, "dayLoadLife.png", 0, true},
    {2, DayLoadLayer::Grant::Coins, 10, "dayLoadgold.png", 7, false},
    {3, DayLoadLayer::Grant::Bottle, 1, "dayLoadP.png", 4, true},
    {4, DayLoadLayer::Grant::Donut, 1, "dayLoadY.png", 5, true},
    {5, DayLoadLayer::Grant::AddMove5, 1, "dayLoadAddMove5.png", 0, true},
    {6, DayLoadLayer::Grant::Ice, 1, "dayLoadF.png", 6, true},
    {7, DayLoadLayer::Grant::Coins, 50, "dayLoadgold.png", 7, false},
};

const fz::Size kFrameFallback(660, 830);

// Coins go straight to the player and refresh the counters on screen; the other rewards are added
// to stored counts. There is no default case, so a new Grant value needs a case here and in
// describeReward, or it hands out nothing and has an empty description.
void grant(const DayLoadLayer::Reward& r) {
  switch (r.grant) {
    case DayLoadLayer::Grant::GiveLife: EventKeys::addInt("GiveLife", r.amount, 0); break;
    case DayLoadLayer::Grant::Coins:
      PlayerInfo::getInstance()->addCoin(r.amount);
      EventUi::refreshCoinCounters();
      break;
    case DayLoadLayer::Grant::Bottle: EventKeys::addProp("prop_bottle", r.amount); break;
    case DayLoadLayer::Grant::Donut: EventKeys::addProp("prop_donut", r.amount); break;
    case DayLoadLayer::Grant::AddMove5: EventKeys::addInt("AddMove5", r.amount, 0); break;
    case DayLoadLayer::Grant::Ice: EventKeys::addProp("prop_ice", r.amount); break;
  }
}
}  // namespace

// The window now open, or null. It does not own the layer: init sets it, and the destructor and
// the end of the closing slide clear it.
DayLoadLayer* DayLoadLayer::myDayLoad = nullptr;

// Days count from 1, so day 1 is entry 0 and day 7 entry 6. Day 0 or 8 gives nullptr, which
// callers must test.
const DayLoadLayer::Reward* DayLoadLayer::getReward(int day) {
  return (day >= 1 && day <= kDays) ? &kRewardArr[day - 1] : nullptr;
}

// The amount of AddMove5 counts packs of five moves: an amount of 1 reads "+5 moves".
std::string DayLoadLayer::describeReward(const Reward& r) {
  const std::string n = std::to_string(r.amount);
  switch (r.grant) {
    case Grant::GiveLife: return "+" + n + (r.amount == 1 ? " life" : " lives") + ", kept in My Items";
    case Grant::Coins: return "+" + n + " coins";
    case Grant::Bottle: return "+" + n + (r.amount == 1 ? " glass jar" : " glass jars") + ", kept in My Items";
    case Grant::Donut: return "+" + n + (r.amount == 1 ? " donut" : " donuts") + ", kept in My Items";
    case Grant::AddMove5: return "+" + std::to_string(5 * r.amount) + " moves, kept in My Items";
    case Grant::Ice: return "+" + n + " ice, kept in My Items";
  }
  return "";
}

DayLoadLayer* DayLoadLayer::create() { return fz::createAuto<DayLoadLayer>(); }

DayLoadLayer::~DayLoadLayer() {
  // Cleared only if it still points here, so that an old window going away does not wipe the
  // pointer to a newer one.
  if (myDayLoad == this) myDayLoad = nullptr;
}

bool DayLoadLayer::init() {
  if (!BaseDialog::init()) return false;
  setCascadeOpacityEnabled(false);  // the dimming is this layer's own; the window stays opaque
  setOpacity(kDimAlpha);
  myDayLoad = this;
  enableKeyListener();
  // Must be read before initUi, which chooses the marks and the highlighted cell by it. It is not
  // read again while the window is open.
  mToday = EventKeys::getInt("ReceiveRewardDay", 1);
  initUi();
  return true;
}

void DayLoadLayer::initUi() {
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  mFrame = EventUi::createFrame("win_frame.png", kFrameFallback);
  if (!mFrame) return;
  // Starts above the screen: at a height of 1280 the centre is at 1920, and a frame 830 high ends
  // at 1505. The move at the end of this method brings it to the middle.
  mFrame->setPosition(screen.width * 0.5f, screen.height * 1.5f);
  addChild(mFrame, 1);
  fz::Size fs = mFrame->getContentSize();

  if (fz::Sprite* bg = EventUi::addPicture(mFrame, "dayLoadBG.png", fz::Vec2(fs.width * 0.5f, fs.height - 50))) {
    EventUi::addPicture(bg, "dayLoadWord.png", EventUi::centreOf(bg) + fz::Vec2(0, 50));
  }
  for (int day = 1; day <= kDays; ++day) addRewardNode(day);

  // Days before today were taken on their own days; today only once the button was pressed.
  bool takenToday = EventKeys::getBool("AlreadyReceiveReward", false);
  // Both bounds matter: day 4 marks 1 to 3, while a stored day past the cycle marks the seven
  // cells and stops.
  for (int day = 1; day < mToday && day <= kDays; ++day) addMark(day);
  // Does nothing for a day outside the cycle, as addMark finds no cell for it.
  if (takenToday) addMark(mToday);
  // Today's cell, while its reward waits, glows warm and beats gently: it is the one to take.
  if (fz::Node* today = takenToday ? nullptr : getDayCell(mToday)) {
    today->setColor(fz::Color3B(255, 226, 150));
    fz::Action* beat = fz::RepeatForever::create(
        fz::Sequence::create(fz::ScaleTo::create(0.6f, 1.06f), fz::ScaleTo::create(0.6f, 1.0f)));
    // The tag lets onClickReceive stop this endless beat without touching other actions on the
    // cell.
    beat->setTag(kTodayBeatTag);
    today->runAction(beat);
  }

  mReceiveButton = UIManager::getInstance()->createButton("dayLoadReceiveIcon.png", "dayLoadReceiveIcon2.png",
                                                          [this](fz::Ref* sender) { onClickReceive(sender); });
  if (mReceiveButton) {
    // At 220 unless the wide cell of day 7 reaches that low: its amount must stay readable.
    float y = 220;
    if (fz::Node* wide = getDayCell(kDays)) {
      // The highest centre that keeps the button 8 below the wide cell. In a frame 830 high that
      // cell, 146 high, is centred at 295 and ends at 222; a button 80 high then goes to 222 - 40
      // - 8 = 174 instead of 220.
      float below = wide->getPositionY() - wide->getContentSize().height * 0.5f -
                    mReceiveButton->getContentSize().height * 0.5f - 8;
      if (below < y) y = below;
    }
    mReceiveButton->setPosition(fs.width * 0.5f, y);
    mFrame->addChild(mReceiveButton, 1000, kReceiveTag);
    if (takenToday) {
      mReceiveButton->setEnabled(false);
      mReceiveButton->setVisible(false);
    }
  }
  fz::Button* close = UIManager::getInstance()->createButton("btn_coin_close1.png", "btn_coin_close2.png",
                                                             [this](fz::Ref* sender) { onClickClose(sender); });
  if (close) {
    // On the frame's right edge, unless that cuts it at the screen's edge (the frame, centred,
    // leaves less than half the button beside it): then just inside the screen, its whole touch
    // area included (grown here, before it is placed, rather than when the layer is shown).
    touch_area::grow(close);
    // The screen's right edge measured from the frame's left edge, still in screen units; dividing
    // by the scale turns it into frame coordinates. With a screen 720 wide, a frame of 660 and
    // scale 1 it is 690, so a close button 80 wide goes to min(660, 690 - 40 - 4) = 646.
    const float screenRight = screen.width * 0.5f + fs.width * mFrame->getScaleX() * 0.5f;
    const float x = std::min(fs.width, screenRight / mFrame->getScaleX() - close->getContentSize().width * 0.5f - 4);
    close->setPosition(x, fs.height - 110);
    mFrame->addChild(close, 1000);
  }
  mFrame->runAction(fz::MoveTo::create(0.3f, fz::Vec2(screen.width * 0.5f, screen.height * 0.5f)));
}

void DayLoadLayer::addRewardNode(int day) {
  const Reward* reward = getReward(day);
  if (!reward || !mFrame) return;
  fz::Vec2 centre = EventUi::centreOf(mFrame);
  bool wide = day == kDays;
  // Days 1 to 6 fill two rows of three by integer division, and day 7 sits alone below. Day 5 has
  // column 1 and row 1, which puts it at (0, 20) from the centre.
  fz::Vec2 place = wide ? centre + fz::Vec2(0, -120)
                        : centre + fz::Vec2(-160 + 160 * ((day - 1) % 3), 180 - 160 * ((day - 1) / 3));
  fz::Sprite* cell = EventUi::createFrame(wide ? "dayLoadRect2BG.png" : "dayLoadRect1BG.png",
                                          wide ? fz::Size(466, 146) : fz::Size(146, 146));
  if (!cell) return;
  cell->setPosition(place);
  // getDayCell looks cells up by this tag, so the base plus the day must stay unique among the
  // frame's children.
  mFrame->addChild(cell, 1, kCellTagBase + day);
  fz::Size cs = cell->getContentSize();

  char text[16];
  std::snprintf(text, sizeof text, "%d", day);
  if (fz::Label* number = fz::Label::createWithBMFont("day_load.fnt", text)) {
    number->setAnchorPoint(fz::Vec2(0, 1));
    number->setPosition(5, cs.height - 3);
    cell->addChild(number, 1);
  }
  EventUi::addPicture(cell, reward->icon, EventUi::centreOf(cell), 1);
  std::snprintf(text, sizeof text, "*%d", reward->amount);
  EventUi::addText(cell, "day_load.fnt", text, fz::Vec2(wide ? 300 : 100, 25), 1);
}

void DayLoadLayer::addMark(int day) {
  fz::Node* cell = getDayCell(day);
  // A cell gets one mark at most, so marking a day again is harmless.
  if (!cell || cell->getChildByTag(kMarkTag)) return;
  fz::Sprite* mark = BaseDialog::createSprite(day == kDays ? "dayLoadReceive2.png" : "dayLoadReceive1.png");
  if (!mark) {
    // Keep the state visible to the window even without the picture.
    mark = fz::Sprite::create();
    if (!mark) return;
  }
  mark->setPosition(EventUi::centreOf(cell));
  cell->addChild(mark, 5, kMarkTag);
}

fz::Node* DayLoadLayer::getDayCell(int day) const {
  return mFrame ? mFrame->getChildByTag(kCellTagBase + day) : nullptr;
}

// The mark itself is the record of a taken day within the window; a day without a cell counts as
// unmarked.
bool DayLoadLayer::isDayMarked(int day) const {
  fz::Node* cell = getDayCell(day);
  return cell && cell->getChildByTag(kMarkTag);
}

void DayLoadLayer::onClickReceive(fz::Ref* sender) {
  playButtonSound();
  // Read from the store at the press, not remembered from when the window was built, so a reward
  // taken in between is not paid again.
  if (!EventKeys::getBool("AlreadyReceiveReward", false)) {
    const Reward* reward = getReward(mToday);
    if (reward && getDayCell(mToday)) {
      // Report and badge only with the grant: a day outside the cycle hands out nothing.
      if (reward->bonusKind) HostBridge::GameExtraBonus(1, reward->bonusKind, reward->amount);
      if (reward->badge) EventKeys::setBool("dayLoadIconCanJump", true);
      addMark(mToday);
      if (fz::Node* today = getDayCell(mToday)) {
        today->stopActionByTag(kTodayBeatTag);
        // The beat can be stopped at any point up to 1.06, so the size has to be put back by hand,
        // as does the warm colour.
        today->setScale(1.0f);
        today->setColor(fz::Color3B(255, 255, 255));
      }
      // Set before the grant, so a further press finds the reward taken.
      EventKeys::setBool("AlreadyReceiveReward", true);
      grant(*reward);
      // Where the reward went: the window stays open and shows nothing new otherwise.
      CoinDialog::showNote(describeReward(*reward));
      LevelsScene::refreshButtonAnimate();
    } else {
      fz::logDebug("daily reward: day %d is outside the cycle; nothing to hand out", mToday);
    }
  }
  // Runs whether or not something was handed out, so the button goes away after one press. The
  // cast also copes with a null sender.
  if (auto* button = dynamic_cast<fz::Button*>(sender)) {
    button->setEnabled(false);
    button->setVisible(false);
  }
}

void DayLoadLayer::onKeyReleased(fz::KeyCode, fz::Event* event) {
  // Any released key closes the window; stopping the event keeps it from also acting on what lies
  // beneath.
  if (event) event->stopPropagation();
  onClickClose(nullptr);
}

void DayLoadLayer::onClickClose(fz::Ref*) {
  playButtonSound();
  // When this returns false the slide is not started, and the layer is left as it is.
  if (!tryBeginClose()) return;
  runExit(mFrame, fz::Vec2(0, -1200), [this] {
    if (myDayLoad == this) myDayLoad = nullptr;
    // Comes last because it can destroy this layer; no member may be used after it.
    removeFromParent();
  });
}
