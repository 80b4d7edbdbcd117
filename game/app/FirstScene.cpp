/*
 * Keeps scene factories in a map sorted by priority, so the last entry makes the opening scene.
 */
#include "FirstScene.h"

#include <map>

namespace {
// Built on first use, so registrars in other files may run in any order.
std::map<int, SceneFactory>& factories() {
  static std::map<int, SceneFactory> m;  // filled before main by static registrars
  return m;
}
}  // namespace

FirstSceneRegistrar::FirstSceneRegistrar(int priority, SceneFactory factory) {
  if (factory) factories()[priority] = std::move(factory);
}

fz::Scene* createFirstScene() {
  auto& m = factories();
  return m.empty() ? nullptr : m.rbegin()->second();
}

fz::Scene* createSceneAtPriority(int priority) {
  auto it = factories().find(priority);
  return it == factories().end() ? nullptr : it->second();
}
