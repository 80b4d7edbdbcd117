/*
 * Keeps one table of factories that other screens fill and the front end calls. openWindow looks
 * up the factory, makes the node and adds it under a fixed name; isWindowOpen later searches for
 * that same name. A window therefore needs no pointer kept here, and it counts as open exactly as
 * long as the parent has it as a child.
 */
#include "screens/FrontLinks.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {
// A static inside a function is built on first use, so a factory can be installed even while other
// global objects are still being set up.
FrontLinks::SceneFactory& levelSceneFactory() {
  static FrontLinks::SceneFactory factory;
  return factory;
}
std::array<FrontLinks::LayerFactory, size_t(FrontLinks::Window::Count)>& windowFactories() {
  static std::array<FrontLinks::LayerFactory, size_t(FrontLinks::Window::Count)> arr;
  return arr;
}
}  // namespace

void FrontLinks::setLevelSceneFactory(SceneFactory factory) { levelSceneFactory() = std::move(factory); }

void FrontLinks::setWindowFactory(Window window, LayerFactory factory) {
  // Count is the size of the table, so using it as an index would write one place past the end.
  if (window == Window::Count) return;
  windowFactories()[size_t(window)] = std::move(factory);
}

fz::Scene* FrontLinks::createLevelScene() {
  if (!levelSceneFactory()) {
    fz::logDebug("front: no level scene is installed yet; staying on the front end");
    return nullptr;
  }
  return levelSceneFactory()();
}

std::string FrontLinks::getWindowName(Window window) {
  switch (window) {
    case Window::PlayDialog: return "PlayDialog";
    case Window::DailyReward: return "DayLoadLayer";
    case Window::SpringEvent: return "SpringLayer";
    case Window::GiftPackage: return "PackageLayer";
    case Window::RateDialog: return "RateDialog";
    case Window::Count: break;
  }
  return "";
}

fz::Node* FrontLinks::openWindow(Window window, fz::Node* parent, int zOrder) {
  if (window == Window::Count || !parent) return nullptr;
  const LayerFactory& factory = windowFactories()[size_t(window)];
  // Calling an empty std::function throws, hence the test before the call.
  if (!factory) {
    fz::logDebug("front: the %s window is not installed yet; nothing opens", getWindowName(window).c_str());
    return nullptr;
  }
  fz::Node* node = factory();
  if (!node) {
    fz::logDebug("front: the %s window could not be made", getWindowName(window).c_str());
    return nullptr;
  }
  parent->addChild(node, zOrder, getWindowName(window));
  return node;
}

bool FrontLinks::isWindowOpen(Window window, const fz::Node* parent) {
  return parent && window != Window::Count && parent->getChildByName(getWindowName(window)) != nullptr;
}
