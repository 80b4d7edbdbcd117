// Roots and full-screen containers: a Scene is what the director runs; a Layer fills the visible
// screen; a LayerColor is a layer painted in one colour (dialog dimmers, fades).
#pragma once
#include "engine/scene/Node.h"

namespace fz {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  /// The design size the scene was laid out for: the frame's shape when it was made. The frame
  /// shows this area whole, whatever the window has done since.
  Size getLayoutSize() const { return mLayoutSize; }

 private:
  Size mLayoutSize;
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

class LayerColor : public Layer {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool initWithColor(const Color4B& color, float width, float height);
  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
};

}  // namespace fz
