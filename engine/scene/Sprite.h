// A picture on screen: a texture (an image file) or a frame of a sprite sheet. Creating a sprite
// from a picture that is missing logs the name and answers nullptr; callers carry on without it.
#pragma once
#include <string>

#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace fz {

class Sprite : public Node {
 public:
  /// An empty sprite (no picture, draws nothing).
  static Sprite* create();
  /// From an image file found through the search paths.
  static Sprite* create(const std::string& fileName);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect);
  bool init() override;
  bool initWithSpriteFrame(SpriteFrame* frame);

  /// Shows the whole texture.
  void setTexture(Texture* texture);
  /// False (and nothing changes) when the file is missing.
  bool setTexture(const std::string& fileName);
  Texture* getTexture() const { return mFrame ? mFrame->getTexture() : nullptr; }
  void setTextureRect(const Rect& rect);
  void setSpriteFrame(SpriteFrame* frame);
  /// False (and nothing changes) when no frame has that name.
  bool setSpriteFrame(const std::string& frameName);
  SpriteFrame* getSpriteFrame() const { return mFrame.get(); }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return mFrame.get() == frame; }
  void setFlippedX(bool on) { mFlippedX = on; }
  void setFlippedY(bool on) { mFlippedY = on; }
  bool isFlippedX() const { return mFlippedX; }
  bool isFlippedY() const { return mFlippedY; }
  void setBlendMode(BlendMode mode) { mBlend = mode; }
  BlendMode getBlendMode() const { return mBlend; }
  /// The file or frame name the picture came from ("" when made from a bare texture).
  const std::string& getResourceName() const { return mResourceName; }
  void setResourceName(const std::string& name) { mResourceName = name; }

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

 protected:
  RefPtr<SpriteFrame> mFrame;
  std::string mResourceName;
  bool mFlippedX = false, mFlippedY = false;
  BlendMode mBlend = BlendMode::Alpha;
};

}  // namespace fz
