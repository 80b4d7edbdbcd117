/*
 * Puts three pictures and one button at the middle of the view and closes by one path: a click and
 * a released back key both end in onGetClicked. init claims the back key before the window is
 * built, and closing gives it back just before the window removes itself. No coins are granted
 * here.
 */
#include "screens/FreeCoinDialog.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "level/TouchArea.h"

FreeCoinDialog* FreeCoinDialog::create() { return fz::createAuto<FreeCoinDialog>(); }

bool FreeCoinDialog::init() {
  if (!BaseDialog::init()) return false;
  blockBackKey();
  enableKeyListener();
  initUI();
  return true;
}

void FreeCoinDialog::initUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  // Places are offsets from the centre: in a view 1280 high the button sits at 640 - 90 = 550.
  float cx = size.width * 0.5f, cy = size.height * 0.5f;
  if (fz::Sprite* s = createSprite("freereward.png")) {
    s->setScale(1.5f);
    s->setPosition(cx, cy + 100);
    addChild(s);
  }
  if (fz::Sprite* s = createSprite("freecoin.png")) {
    s->setPosition(cx, cy + 60);
    addChild(s, 1);
  }
  if (fz::Sprite* s = createSprite("free10.png")) {
    s->setPosition(cx, cy - 10);
    addChild(s, 1);
  }
  if (fz::Button* get = fz::Button::create("freeget.png")) {
    get->setPosition(cx, cy - 90);
    get->addClickEventListener([this](fz::Ref*) { onGetClicked(); });
    touch_area::grow(get, 0.9f);  // it breathes down to 0.9
    get->runAction(fz::RepeatForever::create(
        fz::Sequence::create(fz::ScaleTo::create(1.0f, 0.9f), fz::ScaleTo::create(1.0f, 1.0f))));
    addChild(get, 2);
  }
}

void FreeCoinDialog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();  // the shop below stays open
  onGetClicked();
}

void FreeCoinDialog::onGetClicked() {
  playButtonSound();
  // When this says no, nothing is released or removed, though the click sound has already played.
  if (!tryBeginClose()) return;
  // The notice sits over the shop: the back key stays with the shop unless nothing is left open.
  releaseBackKey();
  removeFromParent();
}
