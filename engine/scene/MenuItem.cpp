/*
 * Implements the pressable items of a menu: a plain one with a callback, one that switches between
 * up to three pictures, and one that wraps a label. The menu drives them through selected(),
 * unselected() and activate(), and the subclasses add their look to those state changes. Picture
 * items choose again which child is visible after each change of state or picture. Label items
 * change their scale while pressed and their colour while disabled, keeping the earlier values to
 * put back.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace fz {
namespace {
// The tags run on from the first, 0x1000 to 0x1002, and mark which role a child picture has.
enum ImageTag { kNormalTag = 0x1000, kSelectedTag, kDisabledTag };
constexpr Color3B kDisabledLabelColor(126, 126, 126);
}  // namespace

// ----------------------------------------------------------------------------- MenuItem

MenuItem* MenuItem::create(Callback callback) {
  auto* item = new MenuItem();
  if (!item->initWithCallback(std::move(callback))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItem::init() { return initWithCallback({}); }

bool MenuItem::initWithCallback(Callback callback) {
  // A centred anchor makes setPosition place the item's middle, which the menu's alignment methods
  // count on.
  setAnchorPoint(Vec2(0.5f, 0.5f));
  mCallback = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!mEnabled || !mCallback) return;
  RefPtr<MenuItem> keep(this);  // the callback may close the screen holding the menu
  // Running a copy keeps the function object alive if the callback replaces the item's own
  // callback.
  auto cb = mCallback;
  cb(this);
}

// ----------------------------------------------------------------------------- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  auto* item = new MenuItemSprite();
  if (!item->initWithNodes(normal, selected, disabled, std::move(callback))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  setCascadeColorEnabled(true);
  return true;
}

// Puts image into one of the three slots, passed by reference so the member itself changes. A null
// image just empties the slot, and passing the current picture again does nothing. Callers must
// then call updateImagesVisibility, since a new child is not hidden here.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
  if (slot == image) return;
  if (image) {
    if (image->getParent()) image->removeFromParent();
    addChild(image, 0, tag);
    // With its corner at the item's origin, the picture lines up with the item's content box.
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(0, 0);
  }
  if (slot) removeChild(slot, true);
  slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(mNormal, image, kNormalTag);
  // Only the normal picture sets the size, so the touch area stays the same when another picture
  // is shown. Without one the size is zero, and Menu::getItemForTouch passes the item over.
  setContentSize(image ? image->getContentSize() : Size());
  updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(mSelectedImage, image, kSelectedTag);
  updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(mDisabled, image, kDisabledTag);
  updateImagesVisibility();
}

void MenuItemSprite::selected() {
  // The base call goes first because the choice of picture depends on the state it changes.
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

// At most one picture is shown. Being disabled outranks being pressed, and a state without its own
// picture falls back to the normal one; with no normal picture either, nothing is shown.
void MenuItemSprite::updateImagesVisibility() {
  Node* shown = mNormal;
  if (!mEnabled) {
    if (mDisabled) shown = mDisabled;
  } else if (mSelected && mSelectedImage) {
    shown = mSelectedImage;
  }
  for (Node* n : {mNormal, mSelectedImage, mDisabled})
    if (n) n->setVisible(n == shown);
}

std::string MenuItemSprite::getNormalImageName() const {
  // The name given at creation comes first; otherwise a sprite is asked for its own, and any other
  // node gives an empty string.
  if (!mNormalImageName.empty()) return mNormalImageName;
  if (auto* s = dynamic_cast<Sprite*>(mNormal)) return s->getResourceName();
  return "";
}

// ----------------------------------------------------------------------------- MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
  return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
  auto* item = new MenuItemImage();
  // The result is not checked: a missing picture leaves its slot empty, and the item is still
  // returned.
  item->initWithNames(normal, selected, disabled, false, std::move(callback));
  item->autorelease();
  return item;
}

MenuItemImage* MenuItemImage::createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                        const std::string& disabled, Callback callback) {
  auto* item = new MenuItemImage();
  item->initWithNames(normal, selected, disabled, true, std::move(callback));
  item->autorelease();
  return item;
}

bool MenuItemImage::initWithNames(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, bool frames, Callback callback) {
  // The sprite constructors log a missing name; the item keeps the name for scripts anyway.
  auto make = [frames](const std::string& name) -> Sprite* {
    // An empty name means the picture was not asked for, so no sprite is tried and nothing is
    // logged.
    if (name.empty()) return nullptr;
    return frames ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
  };
  mNormalImageName = normal;
  return initWithNodes(make(normal), make(selected), make(disabled), std::move(callback));
}

// ----------------------------------------------------------------------------- MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Label* label, Callback callback) {
  auto* item = new MenuItemLabel();
  if (!item->initWithLabel(label, std::move(callback))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemLabel::initWithLabel(Label* label, Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  // A label whose font could not be loaded arrives as nullptr; create then deletes the item and
  // returns nullptr as well.
  if (!label) return false;
  if (label->getParent()) label->removeFromParent();
  mLabel = label;
  mLabel->setAnchorPoint(Vec2(0, 0));
  mLabel->setPosition(0, 0);
  addChild(mLabel);
  // The size is copied, not linked, so setString has to copy it again after the text changes.
  setContentSize(mLabel->getContentSize());
  setCascadeColorEnabled(true);
  mColorBackup = getColor();
  mOriginalScale = getScale();
  return true;
}

void MenuItemLabel::setString(const std::string& text) {
  mLabel->setString(text);
  setContentSize(mLabel->getContentSize());
}

void MenuItemLabel::selected() {
  if (!mEnabled) return;
  // Taken only on the first press, because a repeated call would store the enlarged scale. At
  // scale 0.5 the item grows to 0.6 and stays there, where it would otherwise reach 0.72.
  if (!mSelected) mOriginalScale = getScale();
  MenuItem::selected();
  setScale(mOriginalScale * 1.2f);
}

void MenuItemLabel::unselected() {
  // Without a press there is nothing to undo, and restoring would overwrite a scale set since the
  // last one. The test ignores mEnabled, so an item disabled while pressed still shrinks back.
  if (!mSelected) return;
  MenuItem::unselected();
  setScale(mOriginalScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
  // Disabling twice would otherwise store the grey as the colour to restore.
  if (mEnabled == enabled) return;
  if (!enabled) {
    mColorBackup = getColor();
    setColor(kDisabledLabelColor);
  } else {
    setColor(mColorBackup);
  }
  MenuItem::setEnabled(enabled);
}

}  // namespace fz
