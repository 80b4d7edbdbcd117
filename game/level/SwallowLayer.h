// A darker full-screen backdrop that takes every touch, for layers that are not dialogs but must
// keep the screen below them from being pressed (the gift package puts one under its content).
#pragma once
#include "engine/scene/Scene.h"

class SwallowLayer : public fz::LayerColor {
 public:
  static constexpr uint8_t kDimAlpha = 160;
  /// nullptr when initialisation fails.
  static SwallowLayer* create();
  bool init() override;
};
