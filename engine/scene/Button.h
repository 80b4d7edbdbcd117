// A push button: a picture for each state (normal, pressed, disabled), an optional title, and
// callbacks. A click fires when the finger is lifted inside the button after going down on it, so
// a player can change their mind by sliding off. Missing pictures are logged and leave a button of
// size zero that nothing can hit, never a null the screens would have to check.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace fz {

class EventListenerTouchOneByOne;
class Label;
class Sprite;

class Button : public Node {
 public:
  /// Local: image files through the search paths; Plist: frame names of loaded sprite sheets.
  enum class TextureResType { Local, Plist };
  enum class TouchEventType { Began, Moved, Ended, Canceled };
  using ClickCallback = std::function<void(Ref*)>;
  using TouchCallback = std::function<void(Ref*, TouchEventType)>;

  static Button* create();
  static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                        const std::string& disabledImage = "", TextureResType type = TextureResType::Local);
  bool init() override;
  bool init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
            TextureResType type);
  ~Button() override;

  // ----- pictures ("" leaves a state without its own picture)
  void loadTextures(const std::string& normalImage, const std::string& pressedImage,
                    const std::string& disabledImage = "", TextureResType type = TextureResType::Local);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
  /// The picture names as asked for (also when the picture was missing), so a script can find a
  /// button by what it shows.
  const std::string& getNormalImageName() const { return mNormalName; }
  const std::string& getPressedImageName() const { return mPressedName; }
  const std::string& getDisabledImageName() const { return mDisabledName; }
  bool hasPressedImage() const;
  bool hasDisabledImage() const;

  // ----- callbacks
  void addClickEventListener(ClickCallback callback) { mClickCallback = std::move(callback); }
  void addTouchEventListener(TouchCallback callback) { mTouchCallback = std::move(callback); }

  // ----- state
  /// A disabled button shows its disabled picture (the normal one dimmed when it has none) and
  /// ignores touches.
  void setEnabled(bool enabled);
  bool isEnabled() const { return mEnabled; }
  /// Not bright: the disabled look, while touches still work (screens combine it with
  /// setTouchEnabled(false) for "dimmed and inactive").
  void setBright(bool bright);
  bool isBright() const { return mBright; }
  void setTouchEnabled(bool enabled) { mTouchEnabled = enabled; }
  bool isTouchEnabled() const { return mTouchEnabled; }
  /// On by default: a touch the button claims does not reach what lies below it.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return mSwallowTouches; }
  /// Pressed look (the finger is down on the button).
  void setHighlighted(bool highlighted) { mHighlighted = highlighted; }
  bool isHighlighted() const { return mHighlighted; }
  /// The picture grows by the zoom scale while held. By default on for buttons without a
  /// pressed picture and off for those with one, until set explicitly.
  void setPressedActionEnabled(bool enabled);
  bool isPressedActionEnabled() const;
  /// Growth while held: 0.1 makes the picture 1.1 times its size.
  void setZoomScale(float scale) { mZoomScale = scale; }
  float getZoomScale() const { return mZoomScale; }

  // ----- title (a label centred on the button, drawn above the picture)
  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  /// A TrueType file name, or a system font name.
  void setTitleFontName(const std::string& name);
  const std::string& getTitleFontName() const { return mTitleFontName; }
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return mTitleFontSize; }
  void setTitleColor(const Color3B& color);
  const Color3B& getTitleColor() const { return mTitleColor; }
  /// nullptr until a title is set.
  Label* getTitleLabel() const { return mTitle.get(); }

  // ----- hit testing
  /// The world point lies on the button's rectangle and the button and all its ancestors are
  /// visible (a hidden panel's buttons are never hit), and no clipping ancestor hides the point.
  bool hitTest(const Vec2& worldPoint) const;
  /// Enabled, touch enabled, in the running tree and visible: a tap on it would be heard.
  bool isTouchable() const;

  void onEnter() override;
  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

 private:
  Sprite* loadPicture(const std::string& name, TextureResType type);
  void refreshTitle();
  void fireTouch(TouchEventType type);
  bool onTouchBegan(const Vec2& location);
  void onTouchMoved(const Vec2& location);
  void onTouchEnded(const Vec2& location, bool cancelled);

  RefPtr<Sprite> mNormal, mPressed, mDisabled;
  std::string mNormalName, mPressedName, mDisabledName;
  ClickCallback mClickCallback;
  TouchCallback mTouchCallback;
  RefPtr<EventListenerTouchOneByOne> mListener;
  bool mEnabled = true;
  bool mBright = true;
  bool mTouchEnabled = true;
  bool mSwallowTouches = true;
  bool mHighlighted = false;
  bool mPressedActionSet = false;
  bool mPressedActionEnabled = false;
  float mZoomScale = 0.1f;

  RefPtr<Label> mTitle;
  std::string mTitleText;
  std::string mTitleFontName;
  float mTitleFontSize = 24;
  Color3B mTitleColor;
};

}  // namespace fz
