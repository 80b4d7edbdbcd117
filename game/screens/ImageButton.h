// A picture that acts as a button: it claims a touch that begins on it and acts when the finger
// is lifted over it. Used for pictures made at run time (the downloaded promotion), which have no
// resource name a widget button could load.
#pragma once
#include <functional>

#include "engine/scene/Sprite.h"

class ImageButton : public fz::Sprite {
 public:
  /// A button over the picture file at `path`, reported by `name`; nullptr when it does not decode.
  static ImageButton* create(const std::string& path, const std::string& name, std::function<void()> onClick);
  bool init(const std::string& path, const std::string& name, std::function<void()> onClick);
  /// The click handler, for the harness that presses buttons by picture name.
  void click() {
    if (mOnClick) mOnClick();
  }
  /// True when the world point lies on the picture and it and its parents are visible.
  bool hitTest(const fz::Vec2& worldPoint) const;

 private:
  std::function<void()> mOnClick;
};
