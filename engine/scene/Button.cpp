/*
 * Turns touches on a rectangle into touch and click callbacks and draws the picture that fits the
 * current state. onEnter() registers the listener made by init(); its handlers keep mHighlighted
 * up to date, and draw() reads it each frame together with mEnabled and mBright to choose picture,
 * tint and zoom. The pictures and the title are held outside the child list, so draw() visits them
 * itself. mContentSize, taken from the normal picture on loading, is both the touch area and the
 * frame they are centred in.
 */
#include "engine/scene/Button.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ClippingRectNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace fz {
namespace {
// The look of a disabled button that has no picture of its own for it.
constexpr Color3B kDimmed(140, 140, 140);

// Scales each channel of a by b / 255, rounding down: 200 with 140 gives 28000 / 255 = 109, and
// 255 leaves the channel unchanged.
Color3B multiply(const Color3B& a, const Color3B& b) {
  return Color3B(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255));
}
}  // namespace

Button* Button::create() { return createAuto<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
  auto* b = new Button();
  if (!b->init(normal, pressed, disabled, type)) {
    delete b;
    return nullptr;
  }
  b->autorelease();
  return b;
}

bool Button::init() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  mListener = EventListenerTouchOneByOne::create();
  mListener->setSwallowTouches(mSwallowTouches);
  // The lambdas hold a bare this, so the destructor must take the listener out of the dispatcher
  // before the button is gone.
  mListener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t->getLocation()); };
  mListener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t->getLocation()); };
  mListener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t->getLocation(), false); };
  mListener->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t->getLocation(), true); };
  return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
  if (!init()) return false;
  loadTextures(normal, pressed, disabled, type);
  return true;
}

Button::~Button() {
  if (mListener) Director::getInstance()->getEventDispatcher()->removeEventListener(mListener.get());
}

void Button::onEnter() {
  // Registered on entering rather than at creation, so a director reset between screens (tests,
  // restarts) cannot leave a button deaf.
  if (!mListener->isRegistered())
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(), this);
  Node::onEnter();
}

// ----------------------------------------------------------------------------- pictures

Sprite* Button::loadPicture(const std::string& name, TextureResType type) {
  if (name.empty()) return nullptr;
  // Both constructors log the missing name themselves.
  Sprite* s = type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
  if (s) {
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setCascadeColorEnabled(true);
  }
  return s;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  mNormalName = name;
  mNormal = loadPicture(name, type);
  // Without a picture the size becomes zero, and hitTest() then refuses every touch until a size
  // is set. Loading the pressed or disabled picture leaves the size alone.
  setContentSize(mNormal ? mNormal->getContentSize() : Size());
  refreshTitle();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  mPressedName = name;
  mPressed = loadPicture(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  mDisabledName = name;
  mDisabled = loadPicture(name, type);
}

bool Button::hasPressedImage() const { return mPressed.get() != nullptr; }
bool Button::hasDisabledImage() const { return mDisabled.get() != nullptr; }

// ----------------------------------------------------------------------------- state

void Button::setEnabled(bool enabled) {
  mEnabled = enabled;
  // Ends the pressed look at once; enabling again does not bring it back, only a later touch does.
  if (!enabled) mHighlighted = false;
}

void Button::setBright(bool bright) { mBright = bright; }

void Button::setSwallowTouches(bool swallow) {
  mSwallowTouches = swallow;
  mListener->setSwallowTouches(swallow);
}

void Button::setPressedActionEnabled(bool enabled) {
  mPressedActionSet = true;
  mPressedActionEnabled = enabled;
}

bool Button::isPressedActionEnabled() const {
  // Until setPressedActionEnabled() is called, the zoom stands in for a missing pressed picture: a
  // button with one swaps pictures, a button without one is scaled. An explicit choice wins in
  // both cases.
  return mPressedActionSet ? mPressedActionEnabled : !hasPressedImage();
}

// ----------------------------------------------------------------------------- title

void Button::setTitleText(const std::string& text) {
  mTitleText = text;
  refreshTitle();
}

std::string Button::getTitleText() const { return mTitleText; }

void Button::setTitleFontName(const std::string& name) {
  if (name == mTitleFontName) return;
  mTitleFontName = name;
  mTitle.reset();  // a new font needs a new label
  refreshTitle();
}

void Button::setTitleFontSize(float size) {
  if (size == mTitleFontSize) return;
  mTitleFontSize = size;
  mTitle.reset();
  refreshTitle();
}

void Button::setTitleColor(const Color3B& color) {
  mTitleColor = color;
  if (mTitle) mTitle->setColor(color);
}

void Button::refreshTitle() {
  // With no text and no label there is nothing to make. An existing label is kept when the text
  // becomes empty, and draw() skips it.
  if (mTitleText.empty() && !mTitle) return;
  if (!mTitle) {
    mTitle = Label::createWithSystemFont(mTitleText, mTitleFontName, mTitleFontSize);
    if (!mTitle) return;
    mTitle->setColor(mTitleColor);
  } else {
    mTitle->setString(mTitleText);
  }
  mTitle->setAnchorPoint(Vec2(0.5f, 0.5f));
  mTitle->setPosition(mContentSize.width / 2, mContentSize.height / 2);
}

// ----------------------------------------------------------------------------- touches

bool Button::hitTest(const Vec2& worldPoint) const {
  // An invisible ancestor hides the button too, so the whole parent chain is checked. A point
  // inside the rectangle still misses when a clipping ancestor cuts it off there.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  if (mContentSize.width <= 0 || mContentSize.height <= 0) return false;
  Vec2 p = convertToNodeSpace(worldPoint);
  return Rect(0, 0, mContentSize.width, mContentSize.height).containsPoint(p) &&
         ClippingRectNode::isPointVisibleThroughClippers(this, worldPoint);
}

bool Button::isTouchable() const {
  if (!mEnabled || !mTouchEnabled || !isRunning()) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void Button::fireTouch(TouchEventType type) {
  if (mTouchCallback) {
    auto cb = mTouchCallback;  // the handler may replace itself or remove the button
    cb(this, type);
  }
}

bool Button::onTouchBegan(const Vec2& location) {
  if (!mEnabled || !mTouchEnabled || !hitTest(location)) return false;
  // The callback may drop the last outside reference to the button; keep holds it until the method
  // returns.
  RefPtr<Button> keep(this);
  mHighlighted = true;
  fireTouch(TouchEventType::Began);
  return true;
}

void Button::onTouchMoved(const Vec2& location) {
  RefPtr<Button> keep(this);
  // The highlight follows the finger: sliding off clears it and sliding back sets it again, while
  // Moved is fired either way.
  mHighlighted = mEnabled && hitTest(location);
  fireTouch(TouchEventType::Moved);
}

void Button::onTouchEnded(const Vec2& location, bool cancelled) {
  RefPtr<Button> keep(this);
  mHighlighted = false;
  // Disabled while held (a dialog closing under the finger): the press does not count.
  bool inside = !cancelled && mEnabled && mTouchEnabled && hitTest(location);
  if (!inside) {
    fireTouch(TouchEventType::Canceled);
    return;
  }
  fireTouch(TouchEventType::Ended);
  // Read after Ended has run, so a click handler set or cleared by the Ended handler takes effect
  // for this very tap.
  if (mClickCallback) {
    auto cb = mClickCallback;
    cb(this);
  }
}

// ----------------------------------------------------------------------------- drawing

void Button::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
  Sprite* picture = mNormal.get();
  Color3B tint = Color3B::white();
  float zoom = 1;
  // Disabled wins over pressed. A button with setBright(false) looks disabled but still takes
  // touches, since no touch check reads mBright.
  if (!mEnabled || !mBright) {
    if (mDisabled) picture = mDisabled.get();
    else tint = kDimmed;
  } else if (mHighlighted) {
    if (mPressed) picture = mPressed.get();
    // A mZoomScale of 0.1 would give a scale of 1.1 about the picture's centre anchor. The content
    // size, and so the touch area, stays as it was.
    if (isPressedActionEnabled()) zoom = 1 + mZoomScale;
  }
  if (picture) {
    // The picture is not a child (screens may empty a button's children for badges and labels);
    // it takes the button's colour, opacity and drawing order each frame.
    picture->setPosition(mContentSize.width / 2, mContentSize.height / 2);
    picture->setScale(zoom);
    picture->setGlobalZOrder(mGlobalZOrder);
    picture->updateDisplayedOpacity(mDisplayedOpacity);
    picture->updateDisplayedColor(multiply(mDisplayedColor, tint));
    picture->visit(queue, nodeToWorld);
  }
  if (mTitle && !mTitleText.empty()) {
    mTitle->setGlobalZOrder(mGlobalZOrder);
    mTitle->updateDisplayedOpacity(mDisplayedOpacity);
    // The title gets the button's colour without the tint, and no zoom: dimming and the pressed
    // scale touch only the picture.
    mTitle->updateDisplayedColor(mDisplayedColor);
    mTitle->visit(queue, nodeToWorld);
  }
}

}  // namespace fz
