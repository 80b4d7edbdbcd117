/*
 * Builds a panel of boxes from a fixed table and turns banked jam into coins, props or unlimited
 * lives. setReceive decides which boxes can be pressed by comparing each price with the stored
 * bank. A press goes through receiveReward, which takes the jam, grants the reward and then starts
 * the animation, so the animation only shows what has already been given. While it plays,
 * mIsOpening refuses another exchange; its last step lifts that and calls setReceive again.
 */
#include "events/SpringExchange.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "events/EventKeys.h"
#include "events/EventUi.h"
#include "events/Spring.h"
#include "events/SpringEvent.h"
#include "level/BaseDialog.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"
#include "player/UIManager.h"

namespace {
// Entry i must carry the tag kFirstTag + i, because lookups turn a tag into an index by
// subtraction. The shown rewards are only icons and amounts for the animation; what the player
// gets is coded in grant, so a change in one place needs the matching change in the other.
const SpringExchange::Box kBoxArr[SpringExchange::kBoxes] = {
    {101, 100, "Spring_DH_Box1.png", "Spring_DH_Box4.png", "Spring_DH_GBG1.png", 10, {{"level_coin_iconZ.png", 10}}},
    {102, 200, "Spring_DH_Box1.png", "Spring_DH_Box4.png", "Spring_DH_GBG1.png", 10, {{"Spring_Two_Hours.png", 1}}},
    {103, 300, "Spring_DH_Box2.png", "Spring_DH_Box4.png", "Spring_DH_GBG2.png", 20, {{"dayLoadY.png", 1}}},
    {104, 400, "Spring_DH_Box2.png", "Spring_DH_Box4.png", "Spring_DH_GBG2.png", 20,
     {{"level_coin_iconZ.png", 10}, {"dayLoadP.png", 1}}},
    {105, 500, "Spring_DH_Box3.png", "Spring_DH_Box5.png", "Spring_DH_GBG3.png", 0,
     {{"dayLoadP.png", 1}, {"dayLoadY.png", 1}}},
};
// Offsets from the panel's centre, index for index with kBoxArr. The last box stands 140 from its
// neighbour and 20 off the row; the others are 120 apart.
const fz::Vec2 kBoxOffsetArr[SpringExchange::kBoxes] = {{-260, 0}, {-140, 0}, {-20, 0}, {100, 0}, {240, 20}};
// Host report kinds: 7 coins, 2 unlimited lives, 4 glass jar, 5 donut.
constexpr int kSource = 3;
}  // namespace

// Tag 101 gives index 0 and 105 gives index 4; 100 and 106 fall just outside.
const SpringExchange::Box* SpringExchange::getBox(int tag) {
  int i = tag - kFirstTag;
  return (i >= 0 && i < kBoxes) ? &kBoxArr[i] : nullptr;
}

SpringExchange* SpringExchange::create() { return fz::createAuto<SpringExchange>(); }

bool SpringExchange::init() {
  if (!fz::Layer::init()) return false;
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  mPanel = EventUi::createFrame("Spring_DH_BG.png", fz::Size(690, 640));
  if (!mPanel) return false;
  fz::Size ps = mPanel->getContentSize();
  mPanel->setPosition(screen.width * 0.5f, screen.height * 1.5f);
  addChild(mPanel);
  // The resting place keeps 200 free below the panel: one 640 high rests with its centre at 520.
  // The slide there starts a full screen height above the middle of the screen.
  mPanelHome = fz::Vec2(screen.width * 0.5f, ps.height * 0.5f + 200);
  mPanel->runAction(fz::MoveTo::create(0.3f, mPanelHome));

  fz::Vec2 centre = EventUi::centreOf(mPanel);
  EventUi::addPicture(mPanel, "Spring_DH_word1.png", centre + fz::Vec2(-100, 200), 1);
  EventUi::addPicture(mPanel, "Spring_DH_word2.png", centre + fz::Vec2(0, 100), 1);
  if (fz::Sprite* best = EventUi::addPicture(mPanel, "Spring_DH_word3.png", centre + fz::Vec2(-50, -120), 1)) {
    best->setScale(1.3f);
    // The plate's word takes its left half; the jam mark and the number stand on the other half.
    const float wordEnd = best->getPositionX();
    fz::Sprite* x = EventUi::addPicture(mPanel, "spring_X.png", fz::Vec2(wordEnd + 24, best->getPositionY()), 1);
    // The number starts 5 past the mark's right edge, or at a fixed distance when the mark has no
    // picture. Its left-middle anchor lets longer numbers grow to the right only.
    float after = x ? x->getPositionX() + x->getContentSize().width * 0.5f + 5 : wordEnd + 34;
    if (fz::Label* number = EventUi::addText(mPanel, "level_scene.fnt", std::to_string(SpringEvent::getBestJam()),
                                             fz::Vec2(after, best->getPositionY()), 1))
      number->setAnchorPoint(fz::Vec2(0, 0.5f));
  }

  for (int i = 0; i < kBoxes; ++i) {
    const Box& box = kBoxArr[i];
    mBoxPosArr[i] = centre + kBoxOffsetArr[i];
    fz::Button* button =
        UIManager::getInstance()->createButton(box.closedImage, [this](fz::Ref* s) { onClickReceive(s); });
    if (button) {
      button->setPosition(mBoxPosArr[i]);
      // Every box starts untouchable; the setReceive call at the end of init opens those the bank
      // covers. The tag given in addChild is what onClickReceive reads back from the pressed
      // button.
      button->setTouchEnabled(false);
      mPanel->addChild(button, 3, box.tag);
    }
    // Stored even when null, so that the index keeps matching the tag; code that walks this array
    // has to skip null entries.
    mBoxArr[i] = button;
    fz::Vec2 platePos = mBoxPosArr[i] + fz::Vec2(0, box.tag == 105 ? -90 : -70);
    fz::Sprite* plate = EventUi::createFrame(box.plate, fz::Size(150, 56));
    if (plate) {
      plate->setPosition(platePos);
      // Neighbouring boxes stand 120 apart: a wider plate would hide the price beside it.
      float gap = 116;
      // Only shrinks: a plate 150 wide gets a scale of 116 / 150, about 0.77, and the mark and
      // price added to it shrink along.
      if (plate->getContentSize().width > gap) plate->setScale(gap / plate->getContentSize().width);
      mPanel->addChild(plate, 2);
      fz::Vec2 mid = EventUi::centreOf(plate);
      EventUi::addPicture(plate, "spring_X.png", mid + fz::Vec2(-30, 0), 1);
      if (fz::Label* price = EventUi::addText(plate, "level_scene.fnt", std::to_string(box.price), mid + fz::Vec2(5, 0), 1))
        price->setAnchorPoint(fz::Vec2(0, 0.5f));
    }
    // The first box has no left neighbour, so the arrows start with the second and each stands
    // halfway between two boxes.
    if (i > 0) {
      fz::Vec2 between = (mBoxPosArr[i - 1] + mBoxPosArr[i]) * 0.5f;
      EventUi::addPicture(mPanel, "Spring_DH_Arrow.png", between, 4);
    }
  }
  setReceive();
  return true;
}

fz::Button* SpringExchange::getBoxButton(int tag) const {
  int i = tag - kFirstTag;
  return (i >= 0 && i < kBoxes) ? mBoxArr[i] : nullptr;
}

// Both conditions matter: during an opening receiveReward has turned touch off but left the open
// pictures in place, and such a box does not count as open.
bool SpringExchange::isBoxOpen(int tag) const {
  const Box* box = getBox(tag);
  fz::Button* button = getBoxButton(tag);
  return box && button && button->isTouchEnabled() && button->getNormalImageName() == box->openImage;
}

// Reads the bank afresh, so it can be called after any change to it. With 250 banked, boxes 101
// and 102 open and the other three close.
void SpringExchange::setReceive() {
  int bank = SpringEvent::getBankedJam();
  for (int i = 0; i < kBoxes; ++i) {
    fz::Button* button = mBoxArr[i];
    if (!button) continue;
    const Box& box = kBoxArr[i];
    if (bank >= box.price) {
      button->setTouchEnabled(true);
      button->loadTextureNormal(box.openImage);
      // The tag check keeps repeated calls from stacking a second breathing action on a box that
      // already has one.
      if (!button->getActionByTag(kBreathTag)) {
        fz::Action* breath = fz::RepeatForever::create(
            fz::Sequence::create(fz::ScaleTo::create(1.0f, 1.05f), fz::ScaleTo::create(1.0f, 0.95f)));
        breath->setTag(kBreathTag);
        button->runAction(breath);
      }
    } else {
      button->setTouchEnabled(false);
      button->loadTextureNormal(box.closedImage);
      button->stopAllActions();
      // Breathing can stop at any scale between 0.95 and 1.05, so the normal size is put back by
      // hand.
      button->setScale(1);
    }
  }
}

void SpringExchange::onClickReceive(fz::Ref* sender) {
  auto* node = dynamic_cast<fz::Node*>(sender);
  if (!node) return;
  BaseDialog::playButtonSound();
  receiveReward(node->getTag());
}

bool SpringExchange::receiveReward(int tag) {
  const Box* box = getBox(tag);
  if (!box || mIsOpening) return false;
  int bank = SpringEvent::getBankedJam();
  if (bank < box->price) {
    fz::logDebug("spring: box %d costs %d jam, %d banked; nothing exchanged", tag, box->price, bank);
    return false;
  }
  // The price was checked against this same bank value, so the rest cannot fall below zero: 250
  // less the 200 of box 102 leaves 50.
  EventKeys::setInt("GuoJiangNumberlocal", bank - box->price);
  // All boxes stop reacting, not just the pressed one, until setReceive runs again after the
  // opening.
  for (fz::Button* button : mBoxArr) {
    if (!button) continue;
    button->setTouchEnabled(false);
    button->stopAllActions();
    button->setScale(1);
  }
  grant(tag);
  if (Spring::mRanking) Spring::mRanking->refreshJamNumber();
  playOpening(tag);
  return true;
}

// The flags note which kinds of reward were stored, so each kind of counter is refreshed once,
// after the new amounts are in place. Box 102 changes neither coins nor props and refreshes
// nothing.
void SpringExchange::grant(int tag) {
  bool coins = false, props = false;
  switch (tag) {
    case 101:
      PlayerInfo::getInstance()->addCoin(10);
      HostBridge::GameExtraBonus(kSource, 7, 10);
      coins = true;
      break;
    case 102:
      TimeSystem::startUnlimitedLivesMode();
      SdStore::saveIntegerDataToSD("is_in_unlimited", 1);
      HostBridge::GameExtraBonus(kSource, 2, 10);
      break;
    case 103:
      EventKeys::addProp("prop_donut", 1);
      HostBridge::GameExtraBonus(kSource, 5, 10);
      props = true;
      break;
    case 104:
      EventKeys::addProp("prop_bottle", 1);
      PlayerInfo::getInstance()->addCoin(10);
      HostBridge::GameExtraBonus(kSource, 7, 10);
      HostBridge::GameExtraBonus(kSource, 4, 10);
      coins = props = true;
      break;
    case 105:
      EventKeys::addProp("prop_bottle", 1);
      EventKeys::addProp("prop_donut", 1);
      HostBridge::GameExtraBonus(kSource, 4, 10);
      HostBridge::GameExtraBonus(kSource, 5, 10);
      props = true;
      break;
    default: return;
  }
  if (coins) EventUi::refreshCoinCounters();
  if (props) EventUi::refreshPropCounters();
}

// The real button only hides and keeps its place; a copy of it travels to the top, opens and comes
// back. With all six frames this takes 0.5 + 1.2 + 2.0 + 0.5 = 4.2 s.
void SpringExchange::playOpening(int tag) {
  const Box* box = getBox(tag);
  fz::Button* button = getBoxButton(tag);
  int i = tag - kFirstTag;
  // With nothing to animate, setReceive has to run at once, since receiveReward has just turned
  // every box off.
  if (!box || !button || !mPanel) {
    setReceive();
    return;
  }
  mIsOpening = true;
  button->setVisible(false);
  fz::Vec2 home = mBoxPosArr[i];
  fz::Vec2 top = EventUi::centreOf(mPanel) + fz::Vec2(0, 200);
  fz::Sprite* copy = BaseDialog::createSprite(box->openImage);
  if (!copy) copy = fz::Sprite::create();
  copy->setPosition(home);
  mPanel->addChild(copy, 20);

  auto* frames = fz::Animation::create();
  for (int f = 1; f <= 6; ++f) frames->addSpriteFrameWithFile("Dpring_DLH_" + std::to_string(box->frameBase + f) + ".png");
  frames->setDelayPerUnit(0.2f);
  // The fallback wait equals six frames of 0.2 s, so the rewards appear at the same moment without
  // the pictures.
  fz::FiniteTimeAction* opening =
      frames->getFrames().empty() ? static_cast<fz::FiniteTimeAction*>(fz::DelayTime::create(1.2f))
                                  : fz::Animate::create(frames);

  auto showRewards = [this, box, top] {
    float step = 160;
    // Centres the row of rewards on the top position: two stand at -80 and 80, a single one at 0.
    float x0 = -step * 0.5f * float(box->shownArr.size() - 1);
    for (size_t k = 0; k < box->shownArr.size(); ++k) {
      const Shown& shown = box->shownArr[k];
      fz::Node* node = fz::Node::create();
      node->setPosition(top + fz::Vec2(x0 + step * float(k), 0));
      node->setScale(0.1f);
      mPanel->addChild(node, 30);
      fz::Sprite* icon = EventUi::addPicture(node, shown.icon, fz::Vec2(), 0);
      float right = icon ? icon->getContentSize().width * 0.5f : 30;
      EventUi::addPicture(node, "x.png", fz::Vec2(right + 15, 0), 1);
      if (fz::Label* amount = EventUi::addText(node, "level_scene.fnt", std::to_string(shown.amount),
                                               fz::Vec2(right + 35, 0), 1))
        amount->setAnchorPoint(fz::Vec2(0, 0.5f));
      // Growing and waiting take 1.5 + 0.5 = 2.0 s, the same as the delay that follows
      // showRewards, so the icons remove themselves as the copy changes its picture.
      node->runAction(fz::Sequence::create(
          fz::Spawn::create(fz::MoveBy::create(1.5f, fz::Vec2(0, 150)), fz::ScaleTo::create(1.5f, 1.0f)),
          fz::DelayTime::create(0.5f), fz::RemoveSelf::create()));
    }
  };
  std::string openImage = box->openImage;
  copy->runAction(fz::Sequence::create(
      fz::MoveTo::create(0.5f, top), opening, fz::CallFunc::create(showRewards), fz::DelayTime::create(2.0f),
      fz::CallFuncN::create([openImage](fz::Node* n) {
        auto* s = dynamic_cast<fz::Sprite*>(n);
        if (!s) return;
        // The picture may be a frame of a loaded sheet or a file of its own, so the frame cache is
        // asked first.
        if (fz::SpriteFrameCache::getInstance()->getSpriteFrameByName(openImage)) s->setSpriteFrame(openImage);
        else s->setTexture(openImage);
      }),
      fz::MoveTo::create(0.5f, home), fz::CallFuncN::create([this, button](fz::Node* n) {
        // The copy has landed on the button's place, so the two can be swapped. setReceive then
        // sets the boxes by the bank left after the price.
        n->removeFromParent();
        button->setVisible(true);
        mIsOpening = false;
        setReceive();
      })));
}
