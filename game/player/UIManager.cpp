/*
 * Builds click buttons and passes the animation calls on to the board's catalogue functions. Each
 * createButton overload looks up where its normal image lives, creates the button and attaches the
 * callback; a failed creation gives nullptr and drops the callback.
 */
#include "player/UIManager.h"

#include "art/Animations.h"
#include "engine/scene/Button.h"
#include "engine/scene/SpriteFrame.h"

UIManager* UIManager::getInstance() {
  // Built on the first call and never deleted, so the pointer stays valid until the program ends.
  static UIManager* sInstance = new UIManager();
  return sInstance;
}

bool UIManager::isAnimateFromFile(int type) { return isBoardAnimateFromFile(type); }

std::vector<std::string> UIManager::getAnimateFrameNames(int type, int count) {
  return boardAnimateFrameNames(type, count);
}

std::vector<std::string> UIManager::getMovePictureNames() { return boardMovePictureNames(); }

void UIManager::preloadMovePictures() { preloadBoardMovePictures(); }

fz::Animate* UIManager::createAnimate(int type, int count, float delay) {
  return createBoardAnimate(type, count, delay);
}

namespace {

// Buttons show sheet frames or image files alike: a name the loaded sheets hold is a frame.
fz::Button::TextureResType resTypeOf(const std::string& image) {
  // The answer depends on the sheets loaded at this moment, so a sheet must be loaded before
  // buttons using its frames are made.
  return fz::SpriteFrameCache::getInstance()->getSpriteFrameByName(image) ? fz::Button::TextureResType::Plist
                                                                           : fz::Button::TextureResType::Local;
}

}  // namespace

fz::Button* UIManager::createButton(const std::string& image, std::function<void(fz::Ref*)> onClick) {
  fz::Button* button = fz::Button::create(image, "", "", resTypeOf(image));
  if (!button) return nullptr;
  button->setPressedActionEnabled(false);
  button->addClickEventListener(std::move(onClick));
  return button;
}

fz::Button* UIManager::createButton(const std::string& normal, const std::string& pressed,
                                    std::function<void(fz::Ref*)> onClick) {
  // The normal image alone decides the source type, so pressed must come from the same kind of
  // source.
  fz::Button* button = fz::Button::create(normal, pressed, "", resTypeOf(normal));
  if (!button) return nullptr;
  button->addClickEventListener(std::move(onClick));
  return button;
}

fz::Button* UIManager::createButton(const std::string& normal, const std::string& pressed,
                                    const std::string& disabled, std::function<void(fz::Ref*)> onClick) {
  // One type, taken from normal, covers all three pictures here.
  fz::Button* button = fz::Button::create(normal, pressed, disabled, resTypeOf(normal));
  if (!button) return nullptr;
  button->addClickEventListener(std::move(onClick));
  return button;
}
