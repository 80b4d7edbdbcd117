// A cloud drifting left across the title sky at its own random speed; it wraps to the right edge
// when it has left the screen.
#pragma once
#include "engine/scene/Sprite.h"

class Cloud : public fz::Sprite {
 public:
  /// The picture "main_cloud%d.png" (n) at height y; nullptr when the picture cannot be loaded.
  static Cloud* create(int n, float y);
  bool init(int n, float y);
  /// One frame of drift: left by the speed; at x <= -width it reappears at the visible width.
  void move();
  float getSpeed() const { return mSpeed; }

 private:
  float mSpeed = 0;
};
