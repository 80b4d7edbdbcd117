// A small scene of the program's own, shown until the game registers its first screen: a pastel
// background and a few glossy pieces made from generated pictures; a tap makes the piece under the
// finger hop, so the window, the drawing and the input can be seen working together.
#pragma once
#include "engine/scene/Scene.h"

class DemoScene : public fz::Scene {
 public:
  static DemoScene* create();
  bool init() override;
};
