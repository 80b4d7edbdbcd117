/*
 * Shows the intro picture, a random tip and a row of dots, and counts its own time with a
 * repeating tick. init() builds everything through initUI() and starts the tick; onTick() reveals
 * one dot at a time and at the last tick removes the layer, then announces that the goals may
 * open. The host's native "start" view and banner follow the layer: the view is shown while the
 * pictures are built, the banner closes on entering and returns on leaving.
 */
#include "level/LoadingLayer.h"

#include <cstdio>

#include "engine/base/Random48.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "player/HostBridge.h"
#include "player/Utiles.h"

LoadingLayer* LoadingLayer::create() { return fz::createAuto<LoadingLayer>(); }

bool LoadingLayer::init() {
  if (!BaseDialog::init()) return false;
  blockBackKey();
  initUI();
  schedule([this](float dt) { onTick(dt); }, kTickInterval, "loading_tick");
  return true;
}

// The number picked in initUI() selects the text and both numbered pictures, so a new tip needs a
// case here, its two image files and a wider random pick.
std::string LoadingLayer::getTipText(int tip) {
  switch (tip) {
    // One form for the three tips, with a space after the heading.
    case 1: return "TIPS: Connect 7 elements to get row match";
    case 2: return "TIPS: Connect 8 elements to get line match";
    case 3: return "TIPS: Connect 9 elements to get Bomb";
    default: return "";
  }
}

void LoadingLayer::initUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mBackground = createSprite("target_bg.jpg");
  if (mBackground) {
    mBackground->setPosition(size.width * 0.5f, size.height * 0.5f);
    BaseDialog::coverVisibleScreen(mBackground);
    addChild(mBackground);
    mBackgroundSize = mBackground->getContentSize();
  }
  HostBridge::showNative("start", 0);

  // Zero picks again from the three, so each tip comes up a third of the time.
  int r = int(fz::Random48::below(4));
  // For tip 2 the chance is 1/4 directly plus 1/4 x 1/3 through the zero, which makes 1/3.
  mTip = r == 0 ? int(fz::Random48::below(3)) + 1 : r;

  char name[40];
  if (fz::Sprite* icon = createSprite("loading_icon.png")) {
    icon->setPosition(size.width * 0.3f, size.height * 0.5f + 50);
    addChild(icon);
    std::snprintf(name, sizeof name, "loading_num_%d.png", mTip);
    if (fz::Sprite* number = createSprite(name)) {
      number->setAnchorPoint(fz::Vec2(0.5f, 0));
      // The number is a child of the icon, so this is in the icon's own coordinates: bottom centre
      // of the number on the icon's top edge.
      number->setPosition(icon->getContentSize().width * 0.5f, icon->getContentSize().height);
      icon->addChild(number);
    }
  }
  std::snprintf(name, sizeof name, "loading_icon_%d.png", mTip);
  if (fz::Sprite* result = createSprite(name)) {
    result->setPosition(size.width * 0.65f, size.height * 0.5f + 50);
    addChild(result);
  }
  if (fz::Sprite* equal = createSprite("equal.png")) {
    equal->setPosition(size.width * 0.5f, size.height * 0.5f + 50);
    addChild(equal);
  }
  if (fz::Label* text = fz::Label::createWithTTF(Utiles::gbk_2_utf8(getTipText(mTip)), "w9_BG.TTF", 35)) {
    // Lines wrap at 600 units; the zero height leaves the number of lines open.
    text->setDimensions(600, 0);
    text->setAlignment(fz::TextHAlignment::Center);
    // Deep plum: white read at 1.5:1 over the pink and lavender backdrop; this reads at over 7:1.
    text->setTextColor(fz::Color4B(72, 24, 110, 255));
    text->setPosition(size.width * 0.5f, size.height * 0.5f - 300);
    addChild(text);
  }
  if (fz::Sprite* word = createSprite("loading.png")) {
    word->setPosition(size.width * 0.3f, size.height * 0.4f);
    addChild(word);
    float wordWidth = word->getContentSize().width;
    for (int i = 0; i < kDotCount; ++i) {
      fz::Sprite* dot = createSprite("loading_dot.png");
      if (!dot) continue;
      dot->setAnchorPoint(fz::Vec2(0, 0));
      // Dots are children of the word and run on from its right edge in steps of 20: the first at
      // its width + 10, the sixth at its width + 110.
      dot->setPosition(20.0f * float(i) + wordWidth + 10, 0);
      dot->setVisible(i == 0);
      word->addChild(dot);
      mDotArr.pushBack(dot);
    }
  }
}

int LoadingLayer::getVisibleDotCount() const {
  int n = 0;
  for (fz::Sprite* dot : mDotArr)
    if (dot->isVisible()) ++n;
  return n;
}

void LoadingLayer::onTick(float) {
  if (mIsDone) return;
  int before = mTickCount++;
  // The first dot is visible from the start, so tick 1 shows the second dot and tick 5 the sixth.
  // The size check covers dots whose picture could not be made; the ticks are counted regardless,
  // so the intro still ends on time.
  if (before < 5 && size_t(before + 1) < mDotArr.size()) mDotArr.at(size_t(before + 1))->setVisible(true);
  if (mTickCount < kDotCount) return;
  // Set before anything is torn down, so a further call to onTick() returns at once.
  mIsDone = true;
  unschedule("loading_tick");
  HostBridge::hideNative("start");
  // Keep this layer alive while it sends the event: removal releases the scene's reference.
  retain();
  // The layer leaves the scene before the event goes out, so whoever opens the goals dialog no
  // longer finds the intro on top.
  removeFromParent();
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("showTargetDialog");
  // This may destroy the layer, so no member may be touched after it.
  release();
}

void LoadingLayer::onEnter() {
  BaseDialog::onEnter();
  HostBridge::closeBanner();
}

void LoadingLayer::onExit() {
  // Repeats the call made at the last tick, which covers a layer that is taken down before its
  // time is up.
  HostBridge::hideNative("start");
  HostBridge::showBanner(4);
  BaseDialog::onExit();
}
