/*
 * Creates and attaches sprites and labels for the event windows, answering nullptr when one cannot
 * be made, and sends the refresh events for coin and booster counters.
 */
#include "events/EventUi.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"

// Returns nullptr only if even the empty sprite cannot be created. The requested picture name is
// recorded on that sprite, so it can still be identified.
fz::Sprite* EventUi::createFrame(const std::string& picture, const fz::Size& fallback) {
  fz::Sprite* sprite = BaseDialog::createSprite(picture);
  if (sprite) return sprite;
  sprite = fz::Sprite::create();
  if (!sprite) return nullptr;
  sprite->setContentSize(fallback);
  sprite->setResourceName(picture);
  return sprite;
}

fz::Sprite* EventUi::addPicture(fz::Node* parent, const std::string& picture, const fz::Vec2& position, int z) {
  if (!parent) return nullptr;
  fz::Sprite* sprite = BaseDialog::createSprite(picture);
  if (!sprite) return nullptr;
  sprite->setPosition(position);
  parent->addChild(sprite, z);
  return sprite;
}

fz::Label* EventUi::addText(fz::Node* parent, const std::string& font, const std::string& text,
                            const fz::Vec2& position, int z) {
  if (!parent) return nullptr;
  fz::Label* label = fz::Label::createWithBMFont(font, text);
  if (!label) return nullptr;
  label->setPosition(position);
  parent->addChild(label, z);
  return label;
}

// Uses the content size without the node's own scale, which is what children's positions need: a
// 146 by 146 cell gives (73, 73). A null node gives the origin.
fz::Vec2 EventUi::centreOf(const fz::Node* node) {
  if (!node) return fz::Vec2();
  const fz::Size& s = node->getContentSize();
  return fz::Vec2(s.width * 0.5f, s.height * 0.5f);
}

void EventUi::refreshCoinCounters() {
  fz::EventDispatcher* events = fz::Director::getInstance()->getEventDispatcher();
  events->dispatchCustomEvent("refreshLevelCoin");
  events->dispatchCustomEvent("refreshGameCoin");
}

void EventUi::refreshPropCounters() {
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("refreshProp");
}
