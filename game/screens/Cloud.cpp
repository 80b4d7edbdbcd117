#include "screens/Cloud.h"

#include "engine/base/Random48.h"
#include "engine/core/Director.h"
#include "engine/io/TextureCache.h"

Cloud* Cloud::create(int n, float y) { return fz::createAuto<Cloud>(n, y); }

bool Cloud::init(int n, float y) {
  std::string name = "main_cloud" + std::to_string(n) + ".png";
  fz::Texture* texture = fz::TextureCache::getInstance()->addImage(name);
  if (!texture || !Sprite::init()) return false;
  setTexture(texture);
  setResourceName(name);
  // The speed comes from the process's one generator, so a seeded run drifts the same way.
  mSpeed = 0.1f + float(fz::Random48::drand48()) * 0.5f;
  setAnchorPoint(fz::Vec2(0, 0));
  setPositionY(y);
  return true;
}

void Cloud::move() {
  float x = getPositionX() - mSpeed;
  if (x <= -getContentSize().width) x = fz::Director::getInstance()->getVisibleSize().width;
  setPositionX(x);
}
