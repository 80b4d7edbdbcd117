/*
 * Turns a picture file into a texture at run time and makes the sprite answer to touches. init
 * reads and decodes the file first and registers the touch listener last, so a picture that fails
 * leaves no listener behind. Both ends of a touch go through hitTest, and click runs the stored
 * handler.
 */
#include "screens/ImageButton.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/Texture.h"
#include "screens/Promotion.h"

ImageButton* ImageButton::create(const std::string& path, const std::string& name, std::function<void()> onClick) {
  return fz::createAuto<ImageButton>(path, name, std::move(onClick));
}

bool ImageButton::init(const std::string& path, const std::string& name, std::function<void()> onClick) {
  std::string bytes;
  fz::Image image;
  // The picture came from the network: the same size cap and decoder as when it was downloaded.
  if (!fz::FileUtils::readFile(path, bytes, 16u << 20) || !fz::decodeUntrustedImage(bytes, Promotion::kMaxPictureSide, image)) {
    fz::logDebug("front: picture %s cannot be shown", path.c_str());
    return false;
  }
  fz::Texture* texture = fz::Texture::createWithRgba(image.width, image.height, std::move(image.rgba), name);
  if (!texture || !Sprite::init()) return false;
  setTexture(texture);
  setResourceName(name);
  mOnClick = std::move(onClick);
  auto* listener = fz::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch; only then does onTouchEnded follow for it.
  listener->onTouchBegan = [this](fz::Touch* touch, fz::Event*) { return hitTest(touch->getLocation()); };
  listener->onTouchEnded = [this](fz::Touch* touch, fz::Event*) {
    if (hitTest(touch->getLocation())) click();
  };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool ImageButton::hitTest(const fz::Vec2& worldPoint) const {
  for (const fz::Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  // Testing in the node's own space keeps the touch area in step with scaling, such as the pulse
  // LevelsScene runs on its promotion button.
  fz::Vec2 p = convertToNodeSpace(worldPoint);
  const fz::Size& s = getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}
