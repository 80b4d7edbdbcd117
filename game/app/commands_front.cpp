// Script commands of the front end: `press IMAGE` taps the topmost visible, enabled button whose
// picture (or icon picture on it) is IMAGE (widget buttons, menu items and picture buttons such as the promotion), and
// `tapmap N` scrolls the level map to level N and taps its icon. The `state` command gains the
// running screen, the open dialogs and, on the map, the marker level and the scroll position. The
// title scene is registered here as the program's first scene.
#include <cxxabi.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "level/BaseDialog.h"
#include "screens/ImageButton.h"
#include "screens/LevelsScene.h"
#include "screens/MainScene.h"

namespace {

using Args = std::vector<std::string>;

bool visibleUpTheTree(const fz::Node* n) {
  for (; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

/// The running scene, or the scene a transition is bringing in.
fz::Scene* currentScene() {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (auto* t = dynamic_cast<fz::TransitionScene*>(scene)) return t->getIncoming();
  return scene;
}

/// World point at the centre of a node's content.
fz::Vec2 centreOf(const fz::Node* n) {
  fz::Size s = n->getContentSize();
  return n->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f));
}

/// A box button carries its icon as a child picture (the coins box shows "level_coin_icon.png").
bool showsOnTop(const fz::Node* button, const std::string& picture) {
  for (const fz::Node* child : button->getChildren()) {
    auto* s = dynamic_cast<const fz::Sprite*>(child);
    if (s && s->isVisible() && s->getResourceName() == picture) return true;
  }
  return false;
}

/// The topmost pressable node showing `picture` (drawn last = on top), or nullptr.
fz::Node* findPressable(const std::string& picture) {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene || dynamic_cast<fz::TransitionScene*>(scene)) return nullptr;
  fz::Node* found = nullptr;
  scene->walkInDrawOrder([&](fz::Node* n) {
    if (auto* b = dynamic_cast<fz::Button*>(n)) {
      if ((b->getNormalImageName() == picture || showsOnTop(b, picture)) && b->isTouchable()) found = b;
    } else if (auto* item = dynamic_cast<fz::MenuItem*>(n)) {
      if (item->getNormalImageName() == picture && item->isEnabled() && visibleUpTheTree(item)) found = item;
    } else if (auto* p = dynamic_cast<ImageButton*>(n)) {
      if (p->getResourceName() == picture && visibleUpTheTree(p)) found = p;
    }
  });
  return found;
}

const ScriptCommandRegistrar kPress("press", [](ScriptContext& ctx, const Args& a) {
  if (a.size() != 2) return ScriptArgs::usage(ctx, "press IMAGE");
  fz::Node* target = findPressable(a[1]);
  if (!target) {
    ctx.report("press: no visible, enabled button shows " + a[1]);
    return 2;
  }
  ScriptArgs::tapAt(ctx, centreOf(target));
  return 0;
});

// Where a finger outside the harness (a browser test, a window test) has to touch to press it.
const ScriptCommandRegistrar kWhere("where", [](ScriptContext& ctx, const Args& a) {
  if (a.size() != 2) return ScriptArgs::usage(ctx, "where IMAGE");
  fz::Node* target = findPressable(a[1]);
  if (!target) return ScriptArgs::refuse(ctx, "where: no visible, enabled button shows " + a[1]);
  fz::Vec2 p = centreOf(target);
  char xy[64];
  std::snprintf(xy, sizeof xy, "\"x\":%.1f,\"y\":%.1f", p.x, p.y);
  ctx.printJson("{\"where\":" + jsonQuote(a[1]) + "," + xy + "}");
  return 0;
});

const ScriptCommandRegistrar kTapMap("tapmap", [](ScriptContext& ctx, const Args& a) {
  if (a.size() != 2) return ScriptArgs::usage(ctx, "tapmap N");
  int level = 0;
  if (!ScriptArgs::parseInt(a[1], level) || level < 1 || level > LevelsScene::kMapLevels)
    return ScriptArgs::usage(ctx, "tapmap N (1-120)");
  // The frame advanced below may replace the map (a `level` or `play` just before asks for the
  // next scene): the map is held across it and must still be the one on screen afterwards.
  fz::RefPtr<LevelsScene> map = LevelsScene::getRunning();
  auto onScreen = [&map] { return map && map->isRunning() && LevelsScene::getRunning() == map.get(); };
  if (!onScreen()) {
    ctx.report("tapmap: the level map is not on screen");
    return 2;
  }
  map->scrollToLevel(int(level));
  ctx.advance(1.0f / 60);
  if (!onScreen()) {
    ctx.report("tapmap: the level map left the screen");
    return 2;
  }
  fz::Sprite* icon = map->getLevelIcon(int(level));
  if (!icon) return ScriptArgs::usage(ctx, "tapmap N");
  ScriptArgs::tapAt(ctx, centreOf(icon));
  return 0;
});

std::string sceneName() {
  fz::Scene* scene = currentScene();
  if (!scene) return "null";
  for (fz::Node* child : scene->getChildren()) {
    if (dynamic_cast<MainScene*>(child)) return jsonQuote("MainScene");
    if (dynamic_cast<LevelsScene*>(child)) return jsonQuote("LevelsScene");
  }
  // Other screens: the class of the scene's first layer says what it is.
  for (fz::Node* child : scene->getChildren()) {
    if (dynamic_cast<BaseDialog*>(child)) continue;
    std::string name = typeid(*child).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status == 0 && demangled) name = demangled;
    std::free(demangled);
    return jsonQuote(name);
  }
  return jsonQuote("Scene");
}

const StateFieldRegistrar kSceneField("scene", [] { return sceneName(); });

const StateFieldRegistrar kDialogsField("dialogs", [] {
  std::string out = "[";
  for (const std::string& name : BaseDialog::getOpenDialogNames()) {
    if (out.size() > 1) out += ",";
    out += jsonQuote(name);
  }
  return out + "]";
});

const StateFieldRegistrar kMarkerField("marker", [] {
  LevelsScene* map = LevelsScene::getRunning();
  return map ? std::to_string(map->getMarkerLevel()) : std::string("null");
});

const StateFieldRegistrar kMapYField("mapY", [] {
  LevelsScene* map = LevelsScene::getRunning();
  if (!map) return std::string("null");
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(map->getMapContainer()->getPositionY()));
  return std::string(text);
});

}  // namespace
