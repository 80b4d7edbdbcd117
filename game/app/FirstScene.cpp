#include "FirstScene.h"

#include <climits>

namespace {
struct Entry {
  int priority = INT_MIN;
  SceneFactory factory;
};
Entry& chosen() {
  static Entry e;  // filled before main by static registrars
  return e;
}
}  // namespace

FirstSceneRegistrar::FirstSceneRegistrar(int priority, SceneFactory factory) {
  Entry& e = chosen();
  if (factory && priority > e.priority) {
    e.priority = priority;
    e.factory = std::move(factory);
  }
}

fz::Scene* createFirstScene() {
  const Entry& e = chosen();
  return e.factory ? e.factory() : nullptr;
}
