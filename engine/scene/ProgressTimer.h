// A picture shown in part, for progress: Radial sweeps a pie from twelve o'clock (clockwise, or
// counter-clockwise when reversed) around the midpoint; Bar shows a rectangle that grows from the
// midpoint along the axes the change rate selects. The picture is a sprite the timer holds (not a
// child); the shown part is cut out of the sprite's quad, so sheet frames and trimming work.
#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace fz {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };
  /// nullptr when the sprite is null (its picture was missing).
  static ProgressTimer* create(Sprite* sprite);
  bool initWithSprite(Sprite* sprite);
  ~ProgressTimer() override;

  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return mSprite.get(); }
  void setType(Type type) { mType = type; }
  Type getType() const { return mType; }
  /// 0 to 100; values outside are clamped.
  void setPercentage(float percentage);
  float getPercentage() const { return mPercentage; }
  /// Radial: counter-clockwise. Bar: grows from the mirrored midpoint.
  void setReverseDirection(bool reverse) { mReverse = reverse; }
  bool isReverseDirection() const { return mReverse; }
  /// Normalised point of the picture: the pie's centre, or where the bar grows from. Default
  /// (0.5, 0.5).
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return mMidpoint; }
  /// Bar only: how much each axis follows the percentage (0: always full). Default (1, 1);
  /// (1, 0) with midpoint (0, y) fills left to right.
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return mBarChangeRate; }

  /// The shown part as triangles in this node's content space (what draw() transforms).
  std::vector<Vertex> buildTriangles();

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

 private:
  void radial(const Vertex corners[4], std::vector<Vertex>& out) const;
  void bar(const Vertex corners[4], std::vector<Vertex>& out) const;

  RefPtr<Sprite> mSprite;
  Type mType = Type::Radial;
  float mPercentage = 0;
  bool mReverse = false;
  Vec2 mMidpoint{0.5f, 0.5f};
  Vec2 mBarChangeRate{1, 1};
};

}  // namespace fz
