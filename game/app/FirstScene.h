// The scene the program opens with. The game's own first screen registers its factory here (from
// its own file, with a static FirstSceneRegistrar) and wins over the demo scene by priority, so the
// program's entry needs no edit when the screens arrive.
#pragma once
#include <functional>

namespace fz {
class Scene;
}

using SceneFactory = std::function<fz::Scene*()>;

struct FirstSceneRegistrar {
  /// The factory with the highest priority is used (the demo scene is 0; the game's screens
  /// register above it); a later registration at the same priority replaces the earlier one.
  FirstSceneRegistrar(int priority, SceneFactory factory);
};

/// The scene made by the highest-priority factory (nullptr when it fails or none is registered).
fz::Scene* createFirstScene();
/// The scene made by the factory registered at exactly this priority (nullptr when none).
fz::Scene* createSceneAtPriority(int priority);
