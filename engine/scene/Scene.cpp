/*
 * Sets up the full-screen roots: a scene takes its size from the director's beginSceneLayout(), a
 * plain layer from the visible size. A colour layer passes through initWithColor(), which runs the
 * layer set-up and then replaces size, colour and opacity. Its draw() reads the displayed colour
 * and opacity and queues one quad without a texture.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"
#include "engine/render/RenderQueue.h"

namespace fz {

Scene* Scene::create() { return createAuto<Scene>(); }

bool Scene::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  mLayoutSize = Director::getInstance()->beginSceneLayout();
  setContentSize(mLayoutSize);
  return true;
}

Layer* Layer::create() { return createAuto<Layer>(); }

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

LayerColor* LayerColor::create() { return createAuto<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  Size s = Director::getInstance()->getVisibleSize();
  return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* l = new LayerColor();
  if (!l->initWithColor(color, width, height)) {
    delete l;
    return nullptr;
  }
  l->autorelease();
  return l;
}

bool LayerColor::init() {
  Size s = Director::getInstance()->getVisibleSize();
  return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // The qualified call matters: a plain init() would dispatch to LayerColor::init(), which calls
  // back here without end. It also sets the visible size, so the requested size has to follow it.
  Layer::init();
  setContentSize(Size(width, height));
  mColor = mDisplayedColor = Color3B(color.r, color.g, color.b);
  mOpacity = mDisplayedOpacity = color.a;
  return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& t) {
  if (mDisplayedOpacity == 0) return;
  Color4B c(mDisplayedColor, mDisplayedOpacity);
  float w = mContentSize.width, h = mContentSize.height;
  Vec2 p0 = t.apply({0, 0}), p1 = t.apply({w, 0}), p2 = t.apply({0, h}), p3 = t.apply({w, h});
  Vertex q[4] = {{p0.x, p0.y, 0, 1, c}, {p1.x, p1.y, 1, 1, c}, {p2.x, p2.y, 0, 0, c}, {p3.x, p3.y, 1, 0, c}};
  queue.addQuad(nullptr, q, mGlobalZOrder);
}

}  // namespace fz
