/*
 * Turns a picture file into a button in two stages. init reads the file at once and starts the
 * decoding, so the caller holds an empty button until the callback gives it a texture or takes it
 * away. Touches go through hitTest when they begin and again when they end, and then click runs
 * the stored handler.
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
  // An unreadable file fails here, before the handler and the listener are set up. Damage found by
  // the decoder shows later, when the caller already holds the button.
  if (!fz::FileUtils::readFile(path, bytes, Promotion::kMaxPictureBytes) || !Sprite::init()) {
    fz::logDebug("front: picture %s cannot be shown: unreadable", path.c_str());
    return false;
  }
  setResourceName(name);
  mOnClick = std::move(onClick);
  // The picture came from the network: the same checks, decoder and budget as when it was
  // downloaded, off the main thread. Until it is decoded the button has no size and takes no
  // touch; a picture refused now (damaged on disk) takes the button away.
  fz::RefPtr<ImageButton> self(this);
  // The callback holds a reference, so the button outlives its screen if that closes before the
  // decoding ends.
  fz::decodeUntrustedImageAsync(std::move(bytes), Promotion::kMaxPictureSide, Promotion::kDecodeBudgetSeconds,
                                [self, path, name](bool ok, fz::Image image, const std::string& why) {
                                  if (ok) {
                                    fz::Texture* texture =
                                        fz::Texture::createWithRgba(image.width, image.height, std::move(image.rgba), name);
                                    if (texture) {
                                      self->setTexture(texture);
                                      self->setResourceName(name);
                                      return;
                                    }
                                  }
                                  fz::logDebug("front: picture %s cannot be shown: %s", path.c_str(),
                                               ok ? "no texture" : why.c_str());
                                  // Hidden as well as removed: a button that has no parent yet
                                  // stays invisible if it is added later.
                                  self->setVisible(false);
                                  self->removeFromParent();
                                });
  auto* listener = fz::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](fz::Touch* touch, fz::Event*) { return hitTest(touch->getLocation()); };
  listener->onTouchEnded = [this](fz::Touch* touch, fz::Event*) {
    if (hitTest(touch->getLocation())) click();
  };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool ImageButton::hitTest(const fz::Vec2& worldPoint) const {
  // A hidden parent hides the button although its own flag still says visible.
  for (const fz::Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  // In the button's own space, a running pulse or a scaled parent needs no extra arithmetic.
  fz::Vec2 p = convertToNodeSpace(worldPoint);
  const fz::Size& s = getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}
