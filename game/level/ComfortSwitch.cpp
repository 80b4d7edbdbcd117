/*
 * Ties each comfort setting to its getter and saver in PlayerInfo and builds the round button that
 * flips it. The stored value is the only state: a click goes through toggle(), and the off mark is
 * shown or hidden by the value that toggle() answers.
 */
#include "level/ComfortSwitch.h"

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "player/PlayerInfo.h"

bool ComfortSwitch::isOn(Kind kind) {
  PlayerInfo* p = PlayerInfo::getInstance();
  switch (kind) {
    case Kind::ReducedMotion: return p->getReducedMotion() != 0;
    case Kind::QuickCelebrations: return p->getQuickCelebrations() != 0;
    case Kind::Hints: return p->getHints() != 0;
    case Kind::TapToLink: return p->getTapToLink() != 0;
    case Kind::OneSwitch: return p->getOneSwitch() != 0;
    case Kind::BatterySaver: return p->getBatterySaver() != 0;
  }
  // Reached only by a value outside the enum, which reads as off.
  return false;
}

bool ComfortSwitch::toggle(Kind kind) {
  PlayerInfo* p = PlayerInfo::getInstance();
  // Worked out once, before anything is saved, so the value stored and the value answered are the
  // same.
  const bool on = !isOn(kind);
  switch (kind) {
    case Kind::ReducedMotion: p->saveReducedMotion(on); break;
    case Kind::QuickCelebrations: p->saveQuickCelebrations(on); break;
    case Kind::Hints: p->saveHints(on); break;
    case Kind::TapToLink: p->saveTapToLink(on); break;
    case Kind::OneSwitch: p->saveOneSwitch(on); break;
    case Kind::BatterySaver: p->saveBatterySaver(on); break;
  }
  return on;
}

fz::Button* ComfortSwitch::create(Kind kind) {
  // The last picture is also the fallback: a kind added to the enum without a line here would show
  // the battery saver's.
  const char* picture = kind == Kind::ReducedMotion       ? "btn_calm.png"
                        : kind == Kind::QuickCelebrations ? "btn_quick.png"
                        : kind == Kind::Hints             ? "btn_hint.png"
                        : kind == Kind::TapToLink         ? "btn_tap.png"
                        : kind == Kind::OneSwitch         ? "btn_scan.png"
                                                          : "btn_saver.png";
  fz::Button* b = fz::Button::create(picture);
  if (!b) return nullptr;
  fz::Sprite* mark = BaseDialog::createSprite("main_off.png");
  if (mark) {
    // These buttons carry their name as words: the off mark sits small on the lower right so the
    // name stays readable while the setting is off.
    mark->setScale(0.6f);
    mark->setPosition(b->getContentSize().width * 0.8f, b->getContentSize().height * 0.22f);
    mark->setVisible(!isOn(kind));
    b->addChild(mark, 1);
  }
  // The raw mark pointer holds because the mark is a child of the button that owns this listener.
  b->addClickEventListener([kind, mark](fz::Ref*) {
    BaseDialog::playButtonSound();
    const bool on = toggle(kind);
    if (mark) mark->setVisible(!on);
  });
  return b;
}
