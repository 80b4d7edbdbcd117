/*
 * Shows a picture with three buttons and turns each press into either a host call or the removal
 * of the prompt. The bad button, the close button and the back key all reach close(), while the
 * good button only calls the host and leaves the window open.
 */
#include "events/RateDiolog.h"

#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "events/EventUi.h"
#include "player/HostBridge.h"
#include "player/UIManager.h"

RateDiolog* RateDiolog::create() { return fz::createAuto<RateDiolog>(); }

bool RateDiolog::init() {
  if (!BaseDialog::init()) return false;  // black at alpha 100, takes every touch
  setCascadeOpacityEnabled(false);
  enableKeyListener();
  initUI();
  return true;
}

void RateDiolog::initUI() {
  fz::Size vs = fz::Director::getInstance()->getVisibleSize();
  if (fz::Sprite* picture = EventUi::addPicture(this, "jiemian.png", fz::Vec2(vs.width * 0.5f, vs.height - 200))) {
    // Anchored at its top edge, the picture hangs down from 200 below the top of the screen,
    // whatever its height or scale.
    picture->setAnchorPoint(fz::Vec2(0.5f, 1));
    picture->setScale(1.2f);
  }
  UIManager* ui = UIManager::getInstance();
  auto place = [this](fz::Button* b, float x, float y, float scale) {
    // A button that could not be made is passed through as null, so its member stays null and the
    // others are still placed.
    if (!b) return b;
    b->setPosition(x, y);
    b->setScale(scale);
    addChild(b, 2);
    return b;
  };
  mClose = place(ui->createButton("X.png", "X2.png", [this](fz::Ref*) { onCloseClicked(); }), vs.width - 200,
                 vs.height - 220, 0.8f);
  mGood = place(ui->createButton("Good.png", "Good2.png", [this](fz::Ref*) { onGoodClicked(); }), vs.width - 150,
                400, 0.6f);
  mBad = place(ui->createButton("Bad.png", "Bad2.png", [this](fz::Ref*) { onBadClicked(); }), 150, 400, 0.6f);
}

void RateDiolog::onGoodClicked() {
  playButtonSound();
  HostBridge::showRate();
}

void RateDiolog::onBadClicked() {
  playButtonSound();
  close();
}

void RateDiolog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();
  onCloseClicked();
}

void RateDiolog::onCloseClicked() {
  playButtonSound();
  close();
}

void RateDiolog::close() {
  // Several routes lead here; this lets only the first one remove the prompt.
  if (!tryBeginClose()) return;
  removeFromParent();
}
