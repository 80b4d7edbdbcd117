#include "level/SwallowLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

SwallowLayer* SwallowLayer::create() { return fz::createAuto<SwallowLayer>(); }

bool SwallowLayer::init() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  if (!initWithColor(fz::Color4B(0, 0, 0, kDimAlpha), size.width, size.height)) return false;
  // The dimming is the layer's own alpha; the window drawn on it stays fully opaque.
  setCascadeOpacityEnabled(false);
  auto* listener = fz::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](fz::Touch*, fz::Event*) { return true; };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}
