/*
 * Runs a scene change as a scene that holds both the outgoing and the incoming one and draws them
 * itself. Entering it switches events off and enters the incoming scene hidden; the fade's curtain
 * actions then swap the two at the midpoint and call finish() at the end. Either finish() or, when
 * the transition is dropped early, cleanup() takes the outgoing scene down, and mFinished decides
 * which.
 */
#include "engine/scene/Transition.h"

#include "engine/action/Action.h"
#include "engine/action/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <set>

namespace fz {
namespace {
void collectSpriteTextures(const Node* node, std::set<Texture*>& out) {
  if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
    if (Texture* t = sprite->getTexture()) out.insert(t);
  }
  for (const Node* child : node->getChildren()) collectSpriteTextures(child, out);
}

// The outgoing scene is hidden for the rest of the transition and then goes: its large pictures
// leave memory now rather than sit beside the incoming scene's. Those the incoming scene also
// shows stay; a scene that is shown again reads its pictures before drawing them.
void unloadHiddenPictures(const Scene* hidden, const Scene* shown) {
  // Textures are compared by pointer, so a picture used by many sprites counts once and one shared
  // by both scenes is left loaded.
  std::set<Texture*> hiddenSet, shownSet;
  collectSpriteTextures(hidden, hiddenSet);
  if (shown) collectSpriteTextures(shown, shownSet);
  TextureCache* cache = TextureCache::getInstance();
  for (Texture* t : hiddenSet) {
    if (!shownSet.count(t) && cache->isLarge(t)) t->unload();
  }
}
}  // namespace

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
  // onEnter() and finish() use mIn without a check, so a null scene has to be refused here.
  if (!incoming || !Scene::init()) return false;
  mDuration = duration;
  mIn = incoming;
  return true;
}

void TransitionScene::setOutgoing(Scene* outgoing) { mOut = outgoing; }

void TransitionScene::onEnter() {
  Scene::onEnter();
  Director::getInstance()->getEventDispatcher()->setEnabled(false);
  mIn->setVisible(false);
  mIn->onEnter();
}

void TransitionScene::finish() {
  if (mFinished) return;
  mFinished = true;
  mIn->setVisible(true);
  if (mOut) {
    // The local reference keeps the scene alive through its own exit and cleanup, after mOut has
    // already been emptied.
    RefPtr<Scene> out = mOut;
    mOut.reset();
    out->onExit();
    out->cleanup();
  }
  Director::getInstance()->finishTransition(mIn.get());
}

void TransitionScene::onExit() { Scene::onExit(); }

void TransitionScene::cleanup() {
  Scene::cleanup();
  // A transition replaced before it finished takes its scenes down with it.
  if (!mFinished) {
    if (mOut) {
      mOut->onExit();
      mOut->cleanup();
      mOut.reset();
    }
    if (mIn && mIn->isRunning()) {
      mIn->onExit();
      mIn->cleanup();
    }
  }
}

void TransitionScene::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
  // Drawing order is outgoing, incoming, then this scene's children, which puts the curtain over
  // both.
  if (mOut && mOut->isVisible()) mOut->visit(queue, parentToWorld);
  if (mIn && mIn->isVisible()) mIn->visit(queue, parentToWorld);
  Scene::visit(queue, parentToWorld);
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
  auto* t = new TransitionFade();
  if (!t->init(duration, incoming, color)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

bool TransitionFade::init(float duration, Scene* incoming, const Color3B& color) {
  if (!initWithDuration(duration, incoming)) return false;
  mFadeColor = color;
  return true;
}

void TransitionFade::onEnter() {
  TransitionScene::onEnter();
  Size s = Director::getInstance()->getVisibleSize();
  mCurtain = LayerColor::create(Color4B(mFadeColor, 0), s.width, s.height);
  addChild(mCurtain, 1000);
  float half = mDuration / 2;
  // With a duration of 1 second the curtain takes 0.5 s to turn opaque, the scenes change places
  // while it covers them, and after another 0.5 s finish() runs.
  mCurtain->runAction(Sequence::create(
      FadeIn::create(half), CallFunc::create([this] {
        if (mOut) {
          mOut->setVisible(false);
          unloadHiddenPictures(mOut.get(), mIn.get());
        }
        mIn->setVisible(true);
      }),
      FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

}  // namespace fz
