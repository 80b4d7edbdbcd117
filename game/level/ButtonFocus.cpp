#include "level/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Button.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "level/BaseDialog.h"
#include "level/BoardInput.h"
#include "level/GameProp.h"
#include "level/GameScene.h"
#include "level/NewGuide.h"
#include "player/PlayerInfo.h"

namespace buttonfocus {

namespace {

constexpr float kScanSlack = 1e-4f;

// Before the board's keys (-130): the ring, while it shows in a level, owns the arrows and Space.
constexpr int kKeyPriority = -135;
constexpr int kTouchPriority = -140;
// Over every dialog.
constexpr float kRingZ = 50;
constexpr int kRingEdge = 8;

struct State {
  fz::RefPtr<fz::Node> focus;  // held, so a closing dialog cannot leave it dangling
  fz::RefPtr<fz::Sprite> ring;
  bool shown = false;
  bool padBack = false;  // B or Start passed on as the back key
  int ringWidth = 0, ringHeight = 0;
  float scanTime = 0;  // one switch: since the ring last stepped by itself
  bool pressing = false;  // the ring's own tap is under way: it is no finger taking over
};

State& state() {
  // Never destroyed: at exit the ring's picture must not be let go after the renderer has gone.
  static State* s = new State;
  return *s;
}

bool visibleUpTheTree(const fz::Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

bool pressable(fz::Node* n) {
  if (auto* b = dynamic_cast<fz::Button*>(n)) return b->isTouchable();
  if (auto* item = dynamic_cast<fz::MenuItem*>(n)) return item->isEnabled() && item->isRunning() && visibleUpTheTree(item);
  return false;
}

bool inside(const fz::Node* n, const fz::Node* ancestor) {
  for (; n; n = n->getParent())
    if (n == ancestor) return true;
  return false;
}

fz::Vec2 centreOf(const fz::Node* n) {
  const fz::Size s = n->getContentSize();
  return n->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f));
}

/// A node's box on the screen.
fz::Rect worldBox(const fz::Node* n) {
  const fz::Rect box = n->getBoundingBox();
  const fz::Node* parent = n->getParent();
  const fz::Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
  const fz::Vec2 b = parent ? parent->convertToWorldSpace(box.origin + fz::Vec2(box.size.width, box.size.height)) : a;
  return fz::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

/// The buttons a finger could press: those not under another button drawn later (the title's
/// folded switches wait behind its gear).
std::vector<fz::Node*> uncovered(const std::vector<fz::Node*>& inDrawOrder) {
  std::vector<fz::Node*> out;
  for (size_t i = 0; i < inDrawOrder.size(); ++i) {
    const fz::Vec2 c = centreOf(inDrawOrder[i]);
    bool covered = false;
    for (size_t j = i + 1; j < inDrawOrder.size() && !covered; ++j) covered = worldBox(inDrawOrder[j]).containsPoint(c);
    if (!covered) out.push_back(inDrawOrder[i]);
  }
  return out;
}

/// The topmost window is a dialog with buttons of its own.
bool topIsDialog();

/// A window of its own over the screen: a dialog, or the tutorial's overlay.
bool isWindow(fz::Node* n) {
  return (dynamic_cast<BaseDialog*>(n) || (n && n == GameScene::getNewGuide())) && visibleUpTheTree(n);
}

/// The booster a tutorial's step leads the finger to, while it waits to be picked: that step's
/// one stop (its picture is no button, and the dimming keeps everything else from the finger).
fz::Node* taughtBooster() {
  auto* guide = dynamic_cast<NewGuide*>(GameScene::getNewGuide());
  if (!guide || guide->getPropId() < 0 || !guide->getGuideProp()) return nullptr;
  GameProp* bar = GameScene::getGameProp();
  if (!bar || bar->getSelectPropId() == guide->getPropId() || guide->getNextButton()) return nullptr;
  fz::Node* booster = guide->getGuideProp();
  return booster->isRunning() && visibleUpTheTree(booster) ? booster : nullptr;
}

/// The buttons of the topmost window: the last visible dialog drawn, else the whole screen.
std::vector<fz::Node*> buttons() {
  std::vector<fz::Node*> all;
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene || dynamic_cast<fz::TransitionScene*>(scene)) return all;
  fz::Node* top = nullptr;
  scene->walkInDrawOrder([&](fz::Node* n) {
    if (isWindow(n)) top = n;
    if (pressable(n)) all.push_back(n);
  });
  all = uncovered(all);
  if (!top) return all;
  std::vector<fz::Node*> own;
  for (fz::Node* n : all)
    if (inside(n, top)) own.push_back(n);
  // The tutorial's dimming keeps the finger from everything but its own buttons and path.
  if (top == GameScene::getNewGuide()) {
    if (fz::Node* booster = taughtBooster()) own.push_back(booster);
    return own;
  }
  return own.empty() ? all : own;
}

bool topIsDialog() {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene || dynamic_cast<fz::TransitionScene*>(scene)) return false;
  fz::Node* top = nullptr;
  scene->walkInDrawOrder([&](fz::Node* n) {
    if (isWindow(n)) top = n;
  });
  if (!top) return false;
  if (top == GameScene::getNewGuide() && taughtBooster()) return true;
  bool own = false;
  top->walkInDrawOrder([&](fz::Node* n) { own = own || pressable(n); });
  return own;
}

/// Reading order: rows from the top of the screen, left to right within a row.
void sortForReading(std::vector<fz::Node*>& list) {
  std::stable_sort(list.begin(), list.end(), [](fz::Node* a, fz::Node* b) {
    const fz::Vec2 pa = centreOf(a), pb = centreOf(b);
    if (std::fabs(pa.y - pb.y) > 20) return pa.y > pb.y;
    return pa.x < pb.x;
  });
}

// A frame of the button's own size (not a stretched one, whose edges would thicken): a gold band
// between two dark lines.
fz::Texture* ringTexture(int w, int h) {
  std::vector<uint8_t> pixels(size_t(w * h * 4), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
      if (edge >= kRingEdge) continue;
      uint8_t* p = &pixels[size_t((y * w + x) * 4)];
      const bool dark = edge < 1 || edge >= kRingEdge - 1;
      p[0] = dark ? 40 : 255, p[1] = dark ? 24 : 214, p[2] = dark ? 60 : 64, p[3] = 255;
    }
  }
  return fz::Texture::createWithRgba(w, h, std::move(pixels), "focus_ring");
}

void hide() {
  State& s = state();
  s.shown = false;
  s.focus = nullptr;
  if (s.ring) {
    s.ring->removeFromParent();
    s.ring = nullptr;
  }
}

// The ring follows its button (dialogs drop in and slide) and stays on the running scene.
void placeRing() {
  State& s = state();
  if (!s.shown || !s.focus) return;
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene) return;
  const fz::Rect box = worldBox(s.focus.get());
  // In steps of 8 points, so that a button that breathes or drops in does not make a new frame
  // every frame.
  auto fit = [](float side) { return std::clamp((int(side) + 12 + 7) / 8 * 8, 2 * kRingEdge + 2, 1400); };
  const int w = fit(box.size.width), h = fit(box.size.height);
  const fz::Vec2 middle(box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f);
  if (!s.ring || s.ringWidth != w || s.ringHeight != h) {
    fz::Texture* texture = ringTexture(w, h);
    if (!texture) return;
    if (s.ring) s.ring->removeFromParent();
    s.ring = fz::Sprite::createWithTexture(texture);
    s.ring->setGlobalZOrder(kRingZ);
    s.ringWidth = w;
    s.ringHeight = h;
  }
  if (s.ring->getParent() != scene) {
    s.ring->removeFromParent();
    scene->addChild(s.ring.get());
  }
  s.ring->setPosition(scene->convertToNodeSpace(middle));
}

void focusOn(fz::Node* n) {
  State& s = state();
  s.focus = n;
  s.shown = n != nullptr;
  if (!n) hide();
  placeRing();
}

/// The focus is still a button of the topmost window; else the ring moves to that window's
/// first button (a dialog opened or closed under it), or goes.
void keepFocusCurrent() {
  State& s = state();
  if (!s.shown) return;
  std::vector<fz::Node*> list = buttons();
  if (s.focus && std::find(list.begin(), list.end(), s.focus.get()) != list.end()) {
    placeRing();
    return;
  }
  // A dialog that opened (or the one under a dialog that closed) takes the ring to its first
  // button; a new screen, or a level whose board takes the keys, lets it go until the next key.
  if (list.empty() || BoardInput::boardTakesKeys() || !topIsDialog()) {
    hide();
    return;
  }
  sortForReading(list);
  focusOn(list.front());
}

void next() {
  std::vector<fz::Node*> list = buttons();
  sortForReading(list);
  State& s = state();
  if (list.empty()) return hide();
  if (!s.shown || !s.focus) return focusOn(list.front());
  auto at = std::find(list.begin(), list.end(), s.focus.get());
  if (at == list.end()) return focusOn(list.front());
  ++at;
  // In a level the board is the stop after the last button.
  if (at == list.end()) return BoardInput::boardTakesKeys() ? hide() : focusOn(list.front());
  focusOn(*at);
}

/// The nearest button whose centre lies in the direction (dx, dy), straight ahead counting most.
void step(float dx, float dy) {
  State& s = state();
  std::vector<fz::Node*> list = buttons();
  if (list.empty()) return hide();
  if (!s.shown || !s.focus || std::find(list.begin(), list.end(), s.focus.get()) == list.end()) {
    sortForReading(list);
    return focusOn(list.front());
  }
  const fz::Vec2 from = centreOf(s.focus.get());
  fz::Node* best = nullptr;
  float bestScore = 0;
  for (fz::Node* n : list) {
    if (n == s.focus.get()) continue;
    const fz::Vec2 d = centreOf(n) - from;
    const float ahead = d.x * dx + d.y * dy, aside = std::fabs(d.x * dy - d.y * dx);
    if (ahead <= 1) continue;
    const float score = ahead + 2 * aside;
    if (!best || score < bestScore) best = n, bestScore = score;
  }
  if (best) focusOn(best);
}

void pressFocused() {
  State& s = state();
  if (!s.focus) return;
  fz::RefPtr<fz::Node> keep = s.focus;
  // A tap on its centre, handed to the listeners at once: the button answers as to a finger,
  // and a recording keeps the key alone (its replay presses the button again by the same key).
  const fz::Vec2 at = centreOf(keep.get());
  fz::EventDispatcher* d = fz::Director::getInstance()->getEventDispatcher();
  s.pressing = true;
  d->dispatchTouch(fz::EventTouch::Phase::Began, at);
  d->dispatchTouch(fz::EventTouch::Phase::Ended, at);
  s.pressing = false;
}

bool directionOf(fz::KeyCode code, float& dx, float& dy) {
  using K = fz::KeyCode;
  dx = dy = 0;
  switch (code) {
    case K::Up: case K::W: case K::PadUp: case K::Keypad8: dy = 1; return true;
    case K::Down: case K::S: case K::PadDown: case K::Keypad2: dy = -1; return true;
    case K::Left: case K::A: case K::PadLeft: case K::Keypad4: dx = -1; return true;
    case K::Right: case K::D: case K::PadRight: case K::Keypad6: dx = 1; return true;
    default: return false;
  }
}

bool isPressKey(fz::KeyCode code) {
  using K = fz::KeyCode;
  return code == K::Space || code == K::Enter || code == K::KeypadEnter || code == K::Keypad5 || code == K::PadA;
}

bool isPadKey(fz::KeyCode code) {
  using K = fz::KeyCode;
  return code == K::PadUp || code == K::PadDown || code == K::PadLeft || code == K::PadRight || code == K::PadA;
}

bool onKey(fz::KeyCode code, bool pressed) {
  using K = fz::KeyCode;
  State& s = state();
  // Outside a level the controller's B and Start are the back key (the level's own keys see to
  // them there).
  if ((code == K::PadB || code == K::PadStart) && !BoardInput::getLive()) {
    if (pressed == s.padBack) return true;
    s.padBack = pressed;
    fz::Director::getInstance()->getEventDispatcher()->dispatchKey(K::Back, pressed);
    return true;
  }
  float dx = 0, dy = 0;
  const bool direction = directionOf(code, dx, dy);
  if (code != K::Tab && !direction && !isPressKey(code)) return false;
  // The board's own keys while it takes them and the ring is not called up. A controller has no
  // Tab to call the ring up with: while a window over the board (the tutorial's overlay) shows a
  // button of its own, its d-pad and A go to that button first.
  if (code != K::Tab && !s.shown && BoardInput::boardTakesKeys() && !(isPadKey(code) && topIsDialog()))
    return false;
  if (!pressed) return true;
  keepFocusCurrent();
  if (code == K::Tab) {
    next();
  } else if (!s.shown) {
    step(0, 0);  // the first key only shows where the ring stands
  } else if (direction) {
    step(dx, dy);
  } else {
    pressFocused();
  }
  s.scanTime = 0;
  return true;
}

// One switch: the ring steps to the next button by itself (the board's cursor scans in a level
// whose board takes the keys).
void tick(float dt) {
  keepFocusCurrent();
  State& s = state();
  PlayerInfo* player = PlayerInfo::getInstance();
  if (player->getOneSwitch() == 0 || BoardInput::boardTakesKeys() || buttons().empty()) {
    s.scanTime = 0;
    return;
  }
  s.scanTime += dt;
  const float step = float(player->getSwitchTenths()) / 10.0f;
  if (s.scanTime + kScanSlack < step) return;  // frames of 1/60 s add up to a hair under a step
  s.scanTime -= step;
  next();
}

}  // namespace

void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  fz::Director* director = fz::Director::getInstance();
  fz::EventDispatcher* dispatcher = director->getEventDispatcher();
  auto* keys = fz::EventListenerKeyboard::create();
  keys->onKeyPressed = [](fz::KeyCode code, fz::Event* e) {
    if (onKey(code, true)) e->stopPropagation();
  };
  keys->onKeyReleased = [](fz::KeyCode code, fz::Event* e) {
    if (onKey(code, false)) e->stopPropagation();
  };
  dispatcher->addEventListenerWithFixedPriority(keys, kKeyPriority);
  auto* touch = fz::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [](fz::Touch*, fz::Event*) {
    if (!state().pressing) hide();
    return false;
  };
  dispatcher->addEventListenerWithFixedPriority(touch, kTouchPriority);

}

void afterUpdate() {
  // The frame's length from the director's clock: the pause dialog stops the scheduler, and its
  // buttons are scanned all the same.
  static double last = -1;
  const double now = fz::Director::getInstance()->getTotalTime();
  const float dt = last < 0 || now < last ? 0.0f : float(now - last);
  last = now;
  tick(dt);
}

fz::Node* focused() { return state().shown ? state().focus.get() : nullptr; }

bool isPressing() { return state().pressing; }

}  // namespace buttonfocus
