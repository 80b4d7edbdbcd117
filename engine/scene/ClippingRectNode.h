// A node whose children are drawn only inside its rectangle (scrolling panels, reveal effects).
// The renderer has no scissor, so the children's triangles are cut against the rectangle here, on
// the CPU; texture coordinates and colours are interpolated along the cuts. The rectangle follows
// the node's transform, so a turned or scaled clipper clips a turned or scaled area.
#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace fz {

class ClippingRectNode : public Node {
 public:
  static ClippingRectNode* create();
  /// rect in this node's space.
  static ClippingRectNode* create(const Rect& clippingRegion);
  bool init() override;

  void setClippingRegion(const Rect& rect) { mRegion = rect; }
  const Rect& getClippingRegion() const { return mRegion; }
  /// Off: children are drawn whole.
  void setClippingEnabled(bool on) { mEnabled = on; }
  bool isClippingEnabled() const { return mEnabled; }

  /// Whether a world point is inside the drawn area (always true while clipping is off).
  bool containsWorldPoint(const Vec2& worldPoint) const;
  /// False when some clipping ancestor of `node` hides the world point: widgets test this so
  /// that a button scrolled out of a panel cannot be pressed where it is not drawn.
  static bool isPointVisibleThroughClippers(const Node* node, const Vec2& worldPoint);

  void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

 private:
  Rect mRegion;
  bool mEnabled = true;
};

}  // namespace fz
