#include "level/ComfortSwitch.h"

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "player/PlayerInfo.h"

bool ComfortSwitch::isOn(Kind kind) {
  PlayerInfo* p = PlayerInfo::getInstance();
  return (kind == Kind::ReducedMotion ? p->getReducedMotion() : p->getQuickCelebrations()) != 0;
}

bool ComfortSwitch::toggle(Kind kind) {
  PlayerInfo* p = PlayerInfo::getInstance();
  const bool on = !isOn(kind);
  if (kind == Kind::ReducedMotion) p->saveReducedMotion(on);
  else p->saveQuickCelebrations(on);
  return on;
}

fz::Button* ComfortSwitch::create(Kind kind) {
  fz::Button* b = fz::Button::create(kind == Kind::ReducedMotion ? "btn_calm.png" : "btn_quick.png");
  if (!b) return nullptr;
  fz::Sprite* mark = BaseDialog::createSprite("main_off.png");
  if (mark) {
    mark->setPosition(b->getContentSize().width * 0.5f, b->getContentSize().height * 0.5f);
    mark->setVisible(!isOn(kind));
    b->addChild(mark, 1);
  }
  b->addClickEventListener([kind, mark](fz::Ref*) {
    BaseDialog::playButtonSound();
    const bool on = toggle(kind);
    if (mark) mark->setVisible(!on);
  });
  return b;
}
