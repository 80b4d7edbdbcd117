// Script command `layout`: where everything visible on the screen stands, as one JSON object
// {"layout":[...]}. One entry per visible frame, label, button, menu item and sprite of each open
// dialog (a layer inside a dialog, such as the Spring exchange, counts as a window of its own) and
// of the running scene's top layer, with its owner's class name, its text, its picture and its box
// [x, y, width, height] in design coordinates. The layout test and anyone chasing an overlap read
// it; a label also gives the size of its drawn text, and every entry the index of the nearest
// reported node it stands on ("on"), so that a count can be checked against its button.
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "ScriptRegistry.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "level/BaseDialog.h"
#include "level/NewGuide.h"

namespace {

using Args = std::vector<std::string>;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  float area() const { return w * h; }
};

std::string className(const fz::Node* n) {
  const char* raw = typeid(*n).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : raw;
  std::free(demangled);
  return name;
}

/// The node's content rectangle in world (design) coordinates, as an upright box around its
/// transformed corners.
Box worldBox(const fz::Node* n, const fz::Size& size) {
  const fz::Vec2 corners[4] = {n->convertToWorldSpace(fz::Vec2(0, 0)),
                               n->convertToWorldSpace(fz::Vec2(size.width, 0)),
                               n->convertToWorldSpace(fz::Vec2(0, size.height)),
                               n->convertToWorldSpace(fz::Vec2(size.width, size.height))};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const fz::Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

/// The world scale along x and y (lengths of the transformed unit vectors).
fz::Vec2 worldScale(const fz::Node* n) {
  fz::Vec2 o = n->convertToWorldSpace(fz::Vec2(0, 0));
  fz::Vec2 ex = n->convertToWorldSpace(fz::Vec2(1, 0)) - o;
  fz::Vec2 ey = n->convertToWorldSpace(fz::Vec2(0, 1)) - o;
  return fz::Vec2(std::hypot(ex.x, ex.y), std::hypot(ey.x, ey.y));
}

/// Shown: it and every ancestor visible, and itself not faded out (a clear layer may still hold
/// what is drawn).
bool isShown(const fz::Node* n) {
  if (n->getDisplayedOpacity() == 0) return false;
  for (const fz::Node* p = n; p; p = p->getParent()) {
    if (!p->isVisible()) return false;
  }
  return true;
}

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(std::round(v * 10) / 10));
  return text;
}

class LayoutWriter {
 public:
  explicit LayoutWriter(fz::Size screen) : mScreen(screen) {}

  /// A window: its frame, then everything shown inside it. The frame is the window's body: the
  /// largest shown picture among its children and grandchildren that does not cover the whole
  /// screen (a backing drawn behind a small frame counts), else the largest picture at all (a
  /// full-screen window such as the level intro). Dialogs and layers inside it are windows of
  /// their own.
  void addWindow(fz::Node* window) {
    std::string owner = className(window);
    fz::Node* frame = nullptr;
    fz::Node* cover = nullptr;
    float frameArea = 0, coverArea = 0;
    auto consider = [&](fz::Node* n) {
      if (!isShown(n) || isWindow(n) || !dynamic_cast<fz::Sprite*>(n) || dynamic_cast<fz::Label*>(n)) return;
      float area = worldBox(n, n->getContentSize()).area();
      if (area >= mScreen.width * mScreen.height * 0.9f) {
        if (area > coverArea) cover = n, coverArea = area;
      } else if (area > frameArea) {
        frame = n, frameArea = area;
      }
    };
    for (fz::Node* child : window->getChildren()) {
      consider(child);
      if (!isWindow(child) && !dynamic_cast<fz::Button*>(child))
        for (fz::Node* grandchild : child->getChildren()) consider(grandchild);
    }
    // A few small pictures on a full-screen window (the level intro): the window is the cover.
    if (!frame || (cover && frameArea < mScreen.width * mScreen.height * 0.25f)) frame = cover;
    std::vector<fz::Node*> nested;
    walk(window, owner, frame, -1, nested);
    for (fz::Node* n : nested) addWindow(n);
  }

  /// The scene's top layer: its own direct children, without descending.
  /// The tutorial's overlay on it, a layer that is no dialog, is a window too: its words are what
  /// a new player reads first. The other layers on it that are no dialog (a level's bar with its
  /// pause button, its row of props) are listed whole under their own class, without a frame:
  /// their buttons are the scene's as much as its own.
  void addTopLevel(fz::Node* layer) {
    std::string owner = className(layer);
    std::vector<fz::Node*> guides, layers;
    for (fz::Node* child : layer->getChildren()) {
      if (!isShown(child)) continue;
      if (dynamic_cast<const NewGuide*>(child)) guides.push_back(child);
      else if (dynamic_cast<const fz::Layer*>(child) && !dynamic_cast<const BaseDialog*>(child)) layers.push_back(child);
      if (isWindow(child)) continue;
      entry(child, owner, kindOf(child), -1);
    }
    for (fz::Node* n : layers) addSceneLayer(n);
    for (fz::Node* n : guides) addWindow(n);
  }

  /// A layer of the scene that is no dialog: everything shown in it, and in the layers inside it.
  void addSceneLayer(fz::Node* layer) {
    std::vector<fz::Node*> nested;
    walk(layer, className(layer), nullptr, -1, nested);
    for (fz::Node* n : nested) addSceneLayer(n);
  }

  std::string json() const {
    std::string out = "{\"layout\":[";
    for (size_t i = 0; i < mEntryArr.size(); ++i) out += (i ? "," : "") + mEntryArr[i];
    // The design area the window shows, so that a reader can tell what lies off screen.
    return out + "],\"screen\":[0.0,0.0," + number(mScreen.width) + "," + number(mScreen.height) + "]}";
  }

 private:
  static bool isWindow(const fz::Node* n) {
    return dynamic_cast<const BaseDialog*>(n) || dynamic_cast<const fz::Layer*>(n);
  }

  static const char* kindOf(const fz::Node* n) {
    if (dynamic_cast<const fz::Button*>(n)) return "button";
    if (dynamic_cast<const fz::MenuItem*>(n)) return "menuitem";
    if (dynamic_cast<const fz::Label*>(n)) return "label";
    if (dynamic_cast<const fz::Sprite*>(n)) return "sprite";
    return nullptr;
  }

  void walk(fz::Node* node, const std::string& owner, fz::Node* frame, int on, std::vector<fz::Node*>& nested) {
    const fz::Label* title = nullptr;
    if (auto* b = dynamic_cast<fz::Button*>(node)) title = b->getTitleLabel();
    for (fz::Node* child : node->getChildren()) {
      if (!isShown(child) || child == title) continue;
      if (isWindow(child)) {
        // Dialogs are listed on their own; another layer is a window inside this one.
        if (!dynamic_cast<BaseDialog*>(child)) nested.push_back(child);
        continue;
      }
      const char* kind = child == frame ? "frame" : kindOf(child);
      int index = kind ? entry(child, owner, kind, on) : on;
      walk(child, owner, frame, index, nested);
    }
  }

  /// Appends one entry and answers its index, or `on` when the node takes no room.
  int entry(fz::Node* n, const std::string& owner, const char* kind, int on) {
    if (!kind) return on;
    Box b = worldBox(n, n->getContentSize());
    if (b.w < 0.5f || b.h < 0.5f) return on;
    std::string text = "null", picture = "null", extra;
    if (auto* label = dynamic_cast<fz::Label*>(n)) {
      text = jsonQuote(label->getString());
      fz::Size t = label->getTextSize();
      fz::Vec2 s = worldScale(n);
      extra = ",\"textSize\":[" + number(t.width * s.x) + "," + number(t.height * s.y) + "],\"fontSize\":" +
              number(label->getFontSize() * s.y);
    } else if (auto* button = dynamic_cast<fz::Button*>(n)) {
      std::string title = button->getTitleText();
      if (!title.empty()) text = jsonQuote(title);
      picture = jsonQuote(button->getNormalImageName());
    } else if (auto* item = dynamic_cast<fz::MenuItem*>(n)) {
      picture = jsonQuote(item->getNormalImageName());
    } else if (auto* sprite = dynamic_cast<fz::Sprite*>(n)) {
      if (!sprite->getResourceName().empty()) picture = jsonQuote(sprite->getResourceName());
    }
    std::string e = "{\"owner\":" + jsonQuote(owner) + ",\"kind\":\"" + kind + "\",\"text\":" + text +
                    ",\"picture\":" + picture + ",\"box\":[" + number(b.x) + "," + number(b.y) + "," + number(b.w) +
                    "," + number(b.h) + "]" + extra + ",\"on\":" + (on < 0 ? std::string("null") : std::to_string(on)) +
                    "}";
    mEntryArr.push_back(e);
    return int(mEntryArr.size()) - 1;
  }

  fz::Size mScreen;
  std::vector<std::string> mEntryArr;
};

const ScriptCommandRegistrar kLayout("layout", [](ScriptContext& ctx, const Args& a) {
  if (a.size() != 1) {
    ctx.report("usage: layout");
    return 2;
  }
  fz::Director* director = fz::Director::getInstance();
  fz::Scene* scene = director->getRunningScene();
  LayoutWriter writer(director->getShownSize());
  if (scene && !dynamic_cast<fz::TransitionScene*>(scene)) {
    for (fz::Node* child : scene->getChildren()) {
      if (isShown(child) && !dynamic_cast<BaseDialog*>(child)) writer.addTopLevel(child);
    }
    for (BaseDialog* dialog : BaseDialog::getOpenDialogs()) {
      // A dialog may be a clear layer (its dimming drawn by a layer below): only hidden counts.
      bool visible = true;
      for (const fz::Node* p = dialog; p; p = p->getParent()) visible = visible && p->isVisible();
      if (visible) writer.addWindow(dialog);
    }
  }
  ctx.printJson(writer.json());
  return 0;
});

}  // namespace
