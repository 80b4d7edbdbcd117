/*
 * Gives dialogs their shared behaviour: a dimmed layer that takes touches, a one-time closing
 * guard, common motions and control of the scene's back key. Each instance enters a registry in
 * its constructor and leaves it in its destructor. getOpenDialogs and releaseBackKey check that
 * registry against the running scene, since a live dialog need not be in it. A subclass calls init
 * first, builds its content, and asks for key events separately through enableKeyListener.
 */
#include "level/BaseDialog.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "art/Pictures.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "board/KernelGame.h"
#include "player/PlayerInfo.h"
#include "level/TouchArea.h"

namespace {
// Every live dialog, so the harness can say which are open without knowing their classes.
std::vector<BaseDialog*>& liveDialogs() {
  // Holds plain pointers and owns nothing; the destructor's erase is what keeps them from
  // dangling.
  static std::vector<BaseDialog*> arr;
  return arr;
}
}  // namespace

BaseDialog::BaseDialog() { liveDialogs().push_back(this); }

BaseDialog::~BaseDialog() {
  auto& arr = liveDialogs();
  arr.erase(std::remove(arr.begin(), arr.end(), this), arr.end());
}

void BaseDialog::onEnter() {
  fz::LayerColor::onEnter();
  // Done on entering rather than in init, because a subclass adds its buttons after the base init
  // has returned.
  touch_area::growAll(this);
}

bool BaseDialog::init() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  // This is the base constant, 100. A subclass that declares its own kDimAlpha only hides the name
  // and must set its opacity itself.
  if (!initWithColor(fz::Color4B(0, 0, 0, kDimAlpha), size.width, size.height)) return false;
  // The dimming is the layer's own alpha; the window drawn on it stays fully opaque.
  setCascadeOpacityEnabled(false);
  addSwallowListener(this);
  return true;
}

void BaseDialog::addSwallowListener(fz::Node* owner) {
  auto* listener = fz::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch, and with swallowing on it then goes no further down.
  listener->onTouchBegan = [](fz::Touch*, fz::Event*) { return true; };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

void BaseDialog::enableKeyListener() {
  auto* listener = fz::EventListenerKeyboard::create();
  listener->onKeyReleased = [this](fz::KeyCode code, fz::Event* event) { onKeyReleased(code, event); };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void BaseDialog::onKeyReleased(fz::KeyCode, fz::Event*) {}

bool BaseDialog::tryBeginClose() {
  // Nothing here lowers the flag again; a dialog that stays open after all has to call
  // setClosing(false).
  if (mIsClosing) return false;
  mIsClosing = true;
  return true;
}

void BaseDialog::playEffect(const std::string& name) {
  if (PlayerInfo::getInstance()->getEffectEnabled()) fz::Audio::getInstance()->playEffect(name);
}

void BaseDialog::playButtonSound() { playEffect("button.mp3"); }

void BaseDialog::coverVisibleScreen(fz::Node* picture) {
  if (!picture) return;
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  fz::Size own = picture->getContentSize();
  if (own.width <= 0 || own.height <= 0) return;
  // The larger ratio wins so that neither side leaves a gap: a 720 x 1280 picture on a 1080 x 1280
  // screen gets max(1.5, 1) = 1.5 and overflows in height.
  float scale = std::max(screen.width / own.width, screen.height / own.height);
  if (scale > 1) picture->setScale(scale);
}

fz::Sprite* BaseDialog::createSprite(const std::string& name) { return createSheetOrFileSprite(name); }

void BaseDialog::addTo(fz::Node* parent, fz::Node* child, int z) {
  if (parent && child) parent->addChild(child, z);
}

fz::ActionInterval* BaseDialog::createSquash() {
  // Reduced motion keeps the squash's half second, so what follows it comes at the same time.
  if (PlayerInfo::getInstance()->getReducedMotion()) return fz::DelayTime::create(0.5f);
  return fz::Sequence::create(fz::EaseSineIn::create(fz::ScaleTo::create(0.2f, 1.2f, 0.8f)),
                              fz::EaseBackOut::create(fz::ScaleTo::create(0.3f, 1.0f)));
}

void BaseDialog::runDropIn(fz::Node* frame) {
  if (!frame) return;
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  if (PlayerInfo::getInstance()->getReducedMotion()) {
    frame->setPosition(size.width * 0.5f, size.height * 0.5f);  // in place at once, no drop
    return;
  }
  // On a screen 1280 high the frame travels from y 1780 down to 640.
  frame->setPosition(size.width * 0.5f, size.height + 500);
  frame->runAction(fz::MoveTo::create(0.3f, fz::Vec2(size.width * 0.5f, size.height * 0.5f)));
}

void BaseDialog::runExit(fz::Node* frame, const fz::Vec2& offset, std::function<void()> done) {
  // With no frame to animate, done runs at once, inside this call, so the caller's closing step
  // still happens.
  if (!frame) {
    if (done) done();
    return;
  }
  // A drop-in still under way would otherwise go on moving the frame during the exit.
  frame->stopAllActions();
  frame->runAction(fz::Sequence::create(createSquash(), fz::CallFunc::create([] { playEffect("replace_scene.mp3"); }),
                                        fz::MoveBy::create(0.3f, offset),
                                        fz::CallFunc::create([done] {
                                          if (done) done();
                                        })));
}

std::string BaseDialog::getDialogName() const {
  // typeid on the object itself gives the subclass's type, not BaseDialog.
  const char* raw = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : raw;
  // __cxa_demangle allocates its result with malloc, so it is freed here, after the copy into
  // name; freeing null is harmless.
  std::free(demangled);
  return name;
}

std::vector<BaseDialog*> BaseDialog::getOpenDialogs() {
  std::vector<BaseDialog*> open;
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene) return open;
  const auto& live = liveDialogs();
  // The registry is in order of construction, so the scene is walked to get drawing order; dialogs
  // outside the running scene drop out on the way.
  scene->walkInDrawOrder([&](fz::Node* node) {
    for (BaseDialog* d : live) {
      if (d == node) {
        open.push_back(d);
        break;
      }
    }
  });
  return open;
}

std::vector<std::string> BaseDialog::getOpenDialogNames() {
  std::vector<std::string> names;
  for (BaseDialog* d : getOpenDialogs()) names.push_back(d->getDialogName());
  return names;
}

fz::Sprite* BaseDialog::createWindowFrame() {
  fz::Sprite* frame = createSprite("win_frame.png");
  if (!frame) {
    frame = fz::Sprite::create();
    frame->setContentSize(fz::Size(660, 900));
  }
  return frame;
}

void BaseDialog::blockBackKey() { KernelGame::getInstance()->setIsKeyboard(false); }

void BaseDialog::releaseBackKey() {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  bool otherOpen = false;
  if (scene) {
    for (BaseDialog* d : liveDialogs()) {
      // Dialogs of another scene, or already closing, do not hold the back key.
      if (d == this || d->getScene() != scene || d->isClosing()) continue;
      bool inside = false;  // windows opened on top of this one go with it
      // Climbs the whole parent chain, so a window nested several levels inside this one counts as
      // part of it.
      for (fz::Node* n = d->getParent(); n; n = n->getParent()) inside = inside || n == this;
      if (!inside) otherOpen = true;
    }
  }
  if (!otherOpen) KernelGame::getInstance()->setIsKeyboard(true);
}

void BaseDialog::closeOnBackKey(fz::Event* event) {
  // Stopped before the guard is asked, so a second press during the closing delay does not reach
  // the scene either.
  if (event) event->stopPropagation();
  if (!tryBeginClose()) return;
  runAction(fz::Sequence::create(fz::DelayTime::create(0.1f), fz::CallFunc::create([this] {
    // The key is released first because removeFromParent can destroy this dialog; nothing may use
    // it after that.
    releaseBackKey();
    removeFromParent();
  })));
}
