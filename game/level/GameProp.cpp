/*
 * Draws the in-level booster bar, with three boosters, their owned counts and price tags, and a
 * coin box, and turns touches into a two-step choice. The first touch on a booster picks it and
 * its release arms it; the next touch aims, and its release ends the choice. initUI builds the
 * nodes once, after which the refresh methods recompute pictures, badges and the coin label, so
 * they have to run after coins, counts or goals change. Owned counts are read from SdStore and
 * coins from PlayerInfo. The coin dialog is requested by a custom event and not opened here.
 */
#include "level/GameProp.h"

#include <cstdio>

#include "board/KernelGame.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "level/BaseDialog.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/TouchArea.h"
#include "values/LevelData.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/UIManager.h"

namespace {
// The booster id (0 to 2) indexes each of these tables, so their order must agree. The keys name
// the stored counts: after renaming one, getOwnedCount would no longer find what was saved under
// the old name.
const char* const kPropKeys[GameProp::kPropCount] = {"prop_bottle", "prop_donut", "prop_ice"};
const char* const kColourImages[GameProp::kPropCount] = {"prop_bottle.png", "prop_donut.png", "prop_ice.png"};
const char* const kGreyImages[GameProp::kPropCount] = {"prop_bottle2.png", "prop_donut2.png", "prop_ice2.png"};
const char* const kHintPeople[GameProp::kPropCount] = {"dayLoadP.png", "dayLoadY.png", "dayLoadF.png"};
const char* const kHintTexts[GameProp::kPropCount] = {"The glass jar could collect\nall the same color elements",
                                                      "donut can clean 9 things.", "Ice can frozen frog."};
// The prices must differ from one another, because a price tag carries only its price and
// onBuyPropClicked finds the booster by it. With two equal prices the higher id would be bought
// from both tags.
const int kPrices[GameProp::kPropCount] = {80, 70, 90};
const int kUnlockLevels[GameProp::kPropCount] = {6, 10, 22};
// The highlighted booster stands above the dimming mask, which covers the goal display too.
constexpr float kMaskGlobalZ = 9;
constexpr float kHighlightGlobalZ = 10;

// One callback shared by all bars, kept in a function-local static so it exists from first use. It
// outlives any single bar, so whatever the callback captures must stay valid until another,
// possibly empty, function replaces it.
std::function<void()>& guideNextStep() {
  static std::function<void()> fn;
  return fn;
}

void send(const char* name) { fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }
}  // namespace

GameProp* GameProp::create() { return fz::createAuto<GameProp>(); }

void GameProp::setGuideNextStep(std::function<void()> nextStep) { guideNextStep() = std::move(nextStep); }

int GameProp::getOwnedCount(int id) {
  if (id < 0 || id >= kPropCount) return 0;
  // Read from the store on each call, so a count saved by a purchase shows at the next refresh
  // without a copy to keep in step.
  return SdStore::getIntegerDataFromSD(kPropKeys[id], 3, 0, INT_MAX);
}

// An unknown id gives 0, which no booster in the table costs.
int GameProp::getPropPrice(int id) { return id >= 0 && id < kPropCount ? kPrices[id] : 0; }

int GameProp::getPropUnlockLevel(int id) { return id >= 0 && id < kPropCount ? kUnlockLevels[id] : 0; }

int GameProp::getCurLevel() const { return PlayerInfo::getInstance()->getCurLevel(); }

bool GameProp::init() {
  if (!fz::Layer::init()) return false;
  mSelectPropId = -1;
  initUI();
  auto* listener = fz::EventListenerTouchOneByOne::create();
  // The board hears the same touches: the bar only watches them to pick and aim.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](fz::Touch* t, fz::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchEnded = [this](fz::Touch* t, fz::Event* e) { onTouchEnded(t, e); };
  // A cancelled touch counts as a release: it arms a booster just picked, or ends the aiming, so
  // the two-step state cannot hang halfway.
  listener->onTouchCancelled = [this](fz::Touch* t, fz::Event* e) { onTouchEnded(t, e); };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void GameProp::initUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  UIManager* ui = UIManager::getInstance();

  if (fz::Button* coin = ui->createButton("level_coin_frame2.png", [this](fz::Ref* s) { onBuyCoinClicked(s); })) {
    coin->setScale(0.9f);
    coin->setAnchorPoint(fz::Vec2(0, 0));
    coin->setPosition(size.width * 0.05f, size.height * 0.15f + 10);
    addChild(coin);
    fz::Size cs = coin->getContentSize();
    if (fz::Sprite* icon = BaseDialog::createSprite("level_coin_icon.png")) {
      icon->setPosition(0, cs.height * 0.5f);
      coin->addChild(icon);
    }
    mCoinLabel = fz::Label::createWithBMFont("game_moves.fnt", "0");
    if (mCoinLabel) {
      mCoinLabel->setScale(0.7f);
      mCoinLabel->setPosition(cs.width * 0.5f, cs.height * 0.5f);
      coin->addChild(mCoinLabel);
    }
    if (fz::Sprite* add = BaseDialog::createSprite("btn_add.png")) {
      add->setPosition(cs.width - 15, cs.height * 0.5f);
      coin->addChild(add);
    }
  }

  // Centres are 140 apart: a visible width of 720 gives 350, 490 and 630.
  const float xs[kPropCount] = {size.width / 2 - 10, size.width / 2 + 130, size.width / 2 + 270};
  const int level = getCurLevel();
  for (int id = 0; id < kPropCount; ++id) {
    fz::Sprite* frame = BaseDialog::createSprite("prop_frame.png");
    // Without its picture the frame becomes an empty sprite of a fixed size, since the icon, badge
    // and price tag are all placed from the frame's content size.
    if (!frame) {
      frame = fz::Sprite::create();
      frame->setContentSize(fz::Size(120, 120));
    }
    frame->setScale(0.9f);
    frame->setAnchorPoint(fz::Vec2(0.5f, 0));
    frame->setPosition(xs[id], 115);
    addChild(frame);
    fz::Size fs = frame->getContentSize();

    fz::Sprite* icon = BaseDialog::createSprite(kColourImages[id]);
    if (!icon) icon = fz::Sprite::create();
    icon->setPosition(fs.width * 0.5f, fs.height * 0.5f);
    frame->addChild(icon);
    mPropIconArr[size_t(id)] = icon;
    mPropImageArr[size_t(id)] = kColourImages[id];

    if (fz::Sprite* numFrame = BaseDialog::createSprite("prop_num_frame.png")) {
      numFrame->setPosition(fs.width - 10, 20);
      frame->addChild(numFrame, 2);
      mPropNumFrameArr[size_t(id)] = numFrame;
      fz::Size ns = numFrame->getContentSize();
      if (fz::Label* count = fz::Label::createWithBMFont("level_scene.fnt", "0")) {
        count->setPosition(ns.width * 0.5f, ns.height * 0.5f);
        numFrame->addChild(count);
        mPropNumLabelArr[size_t(id)] = count;
      }
    }

    fz::Button* price = ui->createButton("prop_price_frame.png", [this](fz::Ref* s) { onBuyPropClicked(s); });
    if (price) {
      price->setTag(kPrices[id]);
      price->setAnchorPoint(fz::Vec2(0.5f, 0));
      price->setPosition(fs.width / 2, fs.height - 10);
      frame->addChild(price, 3);
      fz::Size ps = price->getContentSize();
      if (fz::Label* text = fz::Label::createWithBMFont("game_target.fnt", std::to_string(kPrices[id]))) {
        text->setScale(0.9f);
        text->setPosition(ps.width * 0.5f, ps.height * 0.5f);
        price->addChild(text);
      }
      // The tag is lower than a finger: its touch area grows around it and so reaches onto the
      // top of the prop's picture. The tag lets the bar hear its touches too, and a touch that
      // picks the prop does not buy one (see onBuyPropClicked).
      touch_area::grow(price, frame->getScaleY());
      price->setSwallowTouches(false);
      // Decided once, from the level at creation; the refresh methods change pictures and badges
      // but leave this flag alone.
      bool enabled = level >= kUnlockLevels[id] && !(id == 2 && level == 101);
      price->setEnabled(enabled);
      mPriceButtonArr[size_t(id)] = price;
    }
  }

  mPropMask = BaseDialog::createSprite("Prop_mengbankang.png");
  if (!mPropMask) mPropMask = fz::Sprite::create();
  mPropMask->setPosition(size.width * 0.5f, size.height * 0.5f);
  mPropMask->setGlobalZOrder(kMaskGlobalZ);
  mPropMask->setVisible(false);
  addChild(mPropMask, 10);
  for (int id = 0; id < kPropCount; ++id) {
    fz::Sprite* bubble = BaseDialog::createSprite("GuideWordBG.png");
    if (!bubble) continue;
    // The point is given in world space and converted into the mask's space, so the mask must
    // already be positioned and added to the layer.
    bubble->setPosition(mPropMask->convertToNodeSpace(fz::Vec2(400, 1180)));
    bubble->setGlobalZOrder(kMaskGlobalZ);
    bubble->setVisible(false);
    mPropMask->addChild(bubble);
    mPropWordArr[size_t(id)] = bubble;
    fz::Size bs = bubble->getContentSize();
    if (fz::Sprite* person = BaseDialog::createSprite(kHintPeople[id])) {
      person->setPosition(0, bs.height * 0.5f);
      // The bubble, person and text each receive the mask's global order; a new part of the bubble
      // needs the same call or it stays at the default order.
      person->setGlobalZOrder(kMaskGlobalZ);
      bubble->addChild(person);
    }
    if (fz::Label* text = fz::Label::createWithTTF(kHintTexts[id], "w9_BG.TTF", 30)) {
      text->setAlignment(fz::TextHAlignment::Center);
      text->setPosition(bs.width * 0.5f, bs.height * 0.5f);
      text->setGlobalZOrder(kMaskGlobalZ);
      bubble->addChild(text);
    }
  }
  // The coin box and the price tags are smaller than a finger: their touch areas grow around them.
  touch_area::growAll(this);
  // Replaces the "0" texts and the coloured pictures set above with the player's real state.
  refreshCoin();
  refreshProp();
}

// ---------------------------------------------------------------- rules

bool GameProp::isHaveMonster() const {
  // The live goals come first; the level record serves when there is no play state to ask. Goal
  // type 7 is the one that makes the ice usable.
  GameInfo* info = GameScene::getGameInfo();
  if (info) return info->isTargetType(7);
  LevelData* data = PlayerInfo::getInstance()->getCurLevelData();
  if (!data) return false;
  for (const Target& t : data->getTargets())
    if (t.type == 7) return true;
  return false;
}

bool GameProp::isCanUseProp(int id) const {
  if (id < 0 || id >= kPropCount) return false;
  if (id == 2 && !isHaveMonster()) return false;
  // One owned booster or enough coins will do. At a price of 80, 60 coins with none owned fails,
  // while 60 coins with one owned passes. The unlock level is not tested here, so callers check it
  // themselves.
  return !(PlayerInfo::getInstance()->getCoinNum() < mPropPrice[id] && getOwnedCount(id) < 1);
}

bool GameProp::isTouchInProp(const fz::Sprite* sprite, const fz::Vec2& point) {
  if (!sprite) return false;
  fz::Size s = sprite->getContentSize();
  // Testing in the sprite's own space takes account of the frame's scale and anchor. Points
  // exactly on an edge count as inside.
  fz::Vec2 local = sprite->convertToNodeSpace(point);
  return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

bool GameProp::isTouchInGuideProp(const fz::Vec2& point) const {
  // Outside the guide every point passes, even one on no booster.
  if (!GameScene::getNewGuide()) return true;
  LevelData* data = PlayerInfo::getInstance()->getCurLevelData();
  int type = data ? data->getGuideType() : 0;
  if (type == 1) return false;
  // Guide type 3 allows the donut and type 4 the ice; other types, and a missing level record
  // (type 0), allow the jar. Type 1 has already refused every touch.
  int allowed = type == 3 ? 1 : type == 4 ? 2 : 0;
  return isTouchInProp(mPropIconArr[size_t(allowed)], point);
}

fz::Sprite* GameProp::getPropById(int id) const {
  return id >= 0 && id < kPropCount ? mPropIconArr[size_t(id)] : nullptr;
}

fz::Button* GameProp::getPriceButton(int id) const {
  return id >= 0 && id < kPropCount ? mPriceButtonArr[size_t(id)] : nullptr;
}

fz::Label* GameProp::getCountLabel(int id) const {
  return id >= 0 && id < kPropCount ? mPropNumLabelArr[size_t(id)] : nullptr;
}

fz::Sprite* GameProp::getCountFrame(int id) const {
  return id >= 0 && id < kPropCount ? mPropNumFrameArr[size_t(id)] : nullptr;
}

fz::Sprite* GameProp::getHintBubble(int id) const {
  return id >= 0 && id < kPropCount ? mPropWordArr[size_t(id)] : nullptr;
}

std::string GameProp::getPropImageName(int id) const {
  return id >= 0 && id < kPropCount ? mPropImageArr[size_t(id)] : std::string();
}

// ---------------------------------------------------------------- drawing

void GameProp::showImage(int id, const std::string& name) {
  fz::Sprite* icon = mPropIconArr[size_t(id)];
  // The name of the current picture is remembered, so repeated refreshes cost no lookup.
  if (!icon || mPropImageArr[size_t(id)] == name) return;
  fz::SpriteFrame* frame = fz::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    // A picture absent from the frame cache is tried as a file of its own.
    if (fz::Sprite* file = fz::Sprite::create(name)) frame = file->getSpriteFrame();
  }
  if (!frame) {
    // The remembered name stays unchanged, so the next refresh tries again.
    fz::logDebug("GameProp: booster picture %s is missing", name.c_str());
    return;
  }
  icon->setSpriteFrame(frame);
  icon->setResourceName(name);
  mPropImageArr[size_t(id)] = name;
}

void GameProp::setPropStateById(int id) {
  if (id < 0 || id >= kPropCount) return;
  const int owned = getOwnedCount(id);
  const int coins = PlayerInfo::getInstance()->getCoinNum();
  const bool unlocked = getCurLevel() >= mPropUnlockLevel[id];
  fz::Sprite* numFrame = mPropNumFrameArr[size_t(id)];
  if (numFrame && unlocked && (isCanUseProp(id) || id != 2)) {
    numFrame->setVisible(owned >= 1);
    if (owned >= 1 && mPropNumLabelArr[size_t(id)]) mPropNumLabelArr[size_t(id)]->setString(std::to_string(owned));
  }
  // With a price of 70 and the level reached, 50 coins and one owned give a coloured picture with
  // a badge; 70 coins and none owned give colour without a badge; 50 coins and none owned give
  // grey.
  bool colour = unlocked && (coins >= mPropPrice[id] || owned >= 1);
  if (id == 2) colour = colour && isHaveMonster();
  showImage(id, colour ? kColourImages[id] : kGreyImages[id]);
  // Also covers the cases the badge branch above skipped: a locked booster, or the ice without a
  // monster goal.
  if (!colour && numFrame) numFrame->setVisible(false);
}

void GameProp::refreshProp() {
  for (int id = 0; id < kPropCount; ++id) setPropStateById(id);
}

void GameProp::refreshCoin() {
  if (mCoinLabel) mCoinLabel->setString(std::to_string(PlayerInfo::getInstance()->getCoinNum()));
}

// ---------------------------------------------------------------- buying

void GameProp::onBuyPropClicked(fz::Ref* sender) {
  // The touch went down on the prop's picture, under the tag's grown edge: it picks the prop.
  if (mIsPropPicked && !mIsPropArmed) return;
  BaseDialog::playButtonSound();
  auto* button = dynamic_cast<fz::Node*>(sender);
  if (!button) return;
  const int price = button->getTag();
  PlayerInfo* player = PlayerInfo::getInstance();
  if (player->getCoinNum() < price) {
    send("showCoinDialog");
  } else {
    int id = -1;
    // A tag of 70 matches index 1, the donut. A tag matching no price leaves id at -1 and nothing
    // is charged.
    for (int i = 0; i < kPropCount; ++i)
      if (kPrices[i] == price) id = i;
    if (id >= 0) {
      player->costCoin(price);
      SdStore::saveIntegerDataToSD(kPropKeys[id], getOwnedCount(id) + 1);
      // Comes after the save, so that the player's numbers are reloaded with the new count already
      // stored.
      player->reloadPropNums();
      setPropStateById(id);
    }
  }
  refreshCoin();
  refreshProp();
}

void GameProp::onBuyCoinClicked(fz::Ref*) {
  BaseDialog::playButtonSound();
  // The button sound has played by now, even when the guide or a board that refuses touches holds
  // the dialog back.
  if (GameScene::getNewGuide() || !KernelGame::getInstance()->getIsCanTouch()) return;
  send("showCoinDialog");
  refreshCoin();
  refreshProp();
}

// ---------------------------------------------------------------- picking and aiming

void GameProp::addSelectProp(int id) {
  // Clears an earlier copy first, so at most one highlight exists.
  removeSelectProp();
  fz::Sprite* icon = mPropIconArr[size_t(id)];
  if (!icon || !icon->getSpriteFrame()) return;
  mSelectPropSprite = fz::Sprite::createWithSpriteFrame(icon->getSpriteFrame());
  if (!mSelectPropSprite) return;
  fz::Size s = icon->getContentSize();
  // The icon stays in its frame under the mask; a copy is laid exactly over it by taking the
  // icon's centre through world space into this layer's. Its scale of 0.9 repeats the frame's,
  // which the copy does not inherit.
  mSelectPropSprite->setPosition(convertToNodeSpace(icon->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f))));
  mSelectPropSprite->setScale(0.9f);
  mSelectPropSprite->setGlobalZOrder(kHighlightGlobalZ);
  addChild(mSelectPropSprite, 11);
}

void GameProp::removeSelectProp() {
  if (mSelectPropSprite) mSelectPropSprite->removeFromParent();
  mSelectPropSprite = nullptr;
}

void GameProp::hidePropHints() {
  if (mPropMask) mPropMask->setVisible(false);
  for (fz::Sprite* bubble : mPropWordArr)
    if (bubble) bubble->setVisible(false);
}

bool GameProp::onTouchBegan(fz::Touch* touch, fz::Event*) {
  // Tested before everything else: the aiming touch may land anywhere, is not limited by the
  // guide, and must keep mSelectPropId, which the lines below reset.
  if (mIsPropArmed) return true;  // the aiming touch
  if (!KernelGame::getInstance()->getIsCanTouch()) return false;
  mSelectPropId = -1;
  const fz::Vec2 point = touch->getLocation();
  if (!isTouchInGuideProp(point)) return false;
  const int level = getCurLevel();
  for (int id = 0; id < kPropCount; ++id) {
    // A locked booster is passed over silently, with no coin dialog.
    if (!isTouchInProp(mPropIconArr[size_t(id)], point) || level < mPropUnlockLevel[id]) continue;
    if (!isCanUseProp(id)) {
      // Coins would not help the ice on a level without monsters, so the dialog is offered only
      // when the price is what stands in the way.
      if (!(id == 2 && !isHaveMonster())) send("showCoinDialog");
      return false;
    }
    mIsPropPicked = true;
    // The first call fetches the stored function and the second runs it. It runs while
    // mSelectPropId is still -1.
    if (GameScene::getNewGuide() && guideNextStep()) guideNextStep()();
    mSelectPropId = id;
    addSelectProp(id);
    if (mPropMask) mPropMask->setVisible(true);
    if (mPropWordArr[size_t(id)]) mPropWordArr[size_t(id)]->setVisible(true);
  }
  return true;
}

void GameProp::onTouchEnded(fz::Touch*, fz::Event*) {
  // Release of the picking touch. onBuyPropClicked ignores a tag click while a booster is picked
  // but not armed, so it depends on the click arriving before this line arms it.
  if (!mIsPropArmed && mIsPropPicked) {
    mIsPropArmed = true;
    mIsPropAimed = false;
    return;
  }
  // Reached after aiming, and also after a touch that picked nothing. mSelectPropId tells them
  // apart: it keeps the booster's id after aiming and is -1 otherwise.
  mIsPropPicked = false;
  mIsPropArmed = false;
  mIsPropAimed = true;
  hidePropHints();
  removeSelectProp();
}
