#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace fz {

Director* Director::getInstance() {
  // Made on first use and never destroyed: nodes call into it from their destructors, even
  // during static destruction at exit.
  static Director* director = new Director();
  return director;
}

Director::Director()
    : mScheduler(std::make_unique<Scheduler>()),
      mActionManager(std::make_unique<ActionManager>()),
      mEventDispatcher(std::make_unique<EventDispatcher>()) {
  ActionManager* am = mActionManager.get();
  mScheduler->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
  setDesignResolutionSize(720, 1280);
}

void Director::setFrameSize(float w, float h) {
  if (w <= 0 || h <= 0) return;
  mFrameSize = Size(w, h);
  setDesignResolutionSize(mDesignSize.width, mDesignSize.height);
}

void Director::setDesignResolutionSize(float w, float h) {
  if (w <= 0 || h <= 0) return;
  mDesignSize = Size(w, h);
  mFrameScale = mFrameSize.height / h;
  mFrameVisibleSize = Size(std::min(mFrameSize.width / mFrameScale, w), h);
  // What is on screen keeps its layout; only a scene made from now on takes the new shape.
  if (!mRunningScene) mVisibleSize = mFrameVisibleSize;
}

Size Director::beginSceneLayout() {
  mVisibleSize = mFrameVisibleSize;
  return mVisibleSize;
}

Size Director::getShownSize() const {
  Size s = mRunningScene ? mRunningScene->getLayoutSize() : mVisibleSize;
  return s.width > 0 && s.height > 0 ? s : mFrameVisibleSize;
}

Director::Viewport Director::fitViewport(float width, float height) const {
  Viewport v;
  const Size shown = getShownSize();
  if (width <= 0 || height <= 0 || shown.width <= 0 || shown.height <= 0) return v;
  // The full height first: a frame of the scene's own shape maps exactly as it always did.
  v.scale = height / mDesignSize.height;
  if (shown.width * v.scale > width + 0.5f) v.scale = width / shown.width;
  v.width = shown.width * v.scale;
  v.height = shown.height * v.scale;
  // Whole pixels for the bars keep the pictures as sharp as without them.
  v.x = std::floor((width - v.width) * 0.5f + 0.5f);
  v.y = std::floor((height - v.height) * 0.5f + 0.5f);
  if (v.x < 0) v.x = 0;
  if (v.y < 0) v.y = 0;
  v.fills = v.x == 0 && v.y == 0;
  return v;
}

Vec2 Director::convertFrameToDesign(const Vec2& p) const {
  Viewport v = fitViewport(mFrameSize.width, mFrameSize.height);
  return Vec2((p.x - v.x) / v.scale, (mFrameSize.height - v.y - p.y) / v.scale);
}

void Director::runWithScene(Scene* scene) {
  if (mRunningScene) {
    replaceScene(scene);
    return;
  }
  mNextScene = scene;
  applyNextScene();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logDebug("replaceScene: null scene ignored");
    return;
  }
  mNextScene = scene;
}

void Director::applyNextScene() {
  if (!mNextScene) return;
  RefPtr<Scene> next = mNextScene;
  mNextScene.reset();
  RefPtr<Scene> old = mRunningScene;
  bool toTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
  if (old) {
    if (toTransition) {
      old->onExitTransitionDidStart();  // it keeps running under the transition until it ends
    } else {
      old->onExitTransitionDidStart();
      old->onExit();
      old->cleanup();
    }
  }
  mRunningScene = next;
  mVisibleSize = getShownSize();  // windows opened over the new scene match its layout
  if (auto* t = dynamic_cast<TransitionScene*>(next.get())) t->setOutgoing(old.get());
  next->onEnter();
  if (!toTransition) next->onEnterTransitionDidFinish();
}

void Director::finishTransition(Scene* incoming) {
  RefPtr<Scene> keep(incoming);
  RefPtr<Scene> transition = mRunningScene;
  mRunningScene = incoming;
  mVisibleSize = getShownSize();
  if (transition) {
    transition->onExit();
    transition->cleanup();
  }
  incoming->onEnterTransitionDidFinish();
  mEventDispatcher->setEnabled(true);
}

void Director::queueTouchBegan(const Vec2& p) { mInputArr.push_back({InputEvent::Began, p, KeyCode::None, false}); }
void Director::queueTouchMoved(const Vec2& p) { mInputArr.push_back({InputEvent::Moved, p, KeyCode::None, false}); }
void Director::queueTouchEnded(const Vec2& p) { mInputArr.push_back({InputEvent::Ended, p, KeyCode::None, false}); }
void Director::queueKey(KeyCode code, bool pressed) { mInputArr.push_back({InputEvent::Key, {}, code, pressed}); }

void Director::processInput() {
  std::vector<InputEvent> events;
  events.swap(mInputArr);
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Began: mEventDispatcher->dispatchTouch(EventTouch::Phase::Began, e.point); break;
      case InputEvent::Moved: mEventDispatcher->dispatchTouch(EventTouch::Phase::Moved, e.point); break;
      case InputEvent::Ended: mEventDispatcher->dispatchTouch(EventTouch::Phase::Ended, e.point); break;
      case InputEvent::Key: mEventDispatcher->dispatchKey(e.key, e.pressed); break;
    }
  }
}

void Director::tick(float dt) {
  if (mAnimationStopped) return;
  if (dt < 0) dt = 0;
  if (mTickObserver) mTickObserver(dt, mInputArr);
  processInput();
  if (!mPaused) mScheduler->update(dt);
  MainQueue::getInstance().drain();
  applyNextScene();
  AutoreleasePool::getInstance().clear();
  if (mAfterUpdateHook) mAfterUpdateHook();
  if (mRenderer) drawFrame();
  mTotalTime += dt;
  ++mTotalFrames;
}

const RenderQueue& Director::buildRenderQueue() {
  mQueue.clear();
  if (mRunningScene) mRunningScene->visit(mQueue, AffineTransform::identity());
  mQueue.sort();
  return mQueue;
}

void Director::drawFrame() {
  if (!mRenderer) return;
  buildRenderQueue();
  mRenderer->render(mQueue, mClearColor);
}

void Director::reset() {
  mNextScene.reset();
  if (mRunningScene) {
    RefPtr<Scene> old = mRunningScene;
    mRunningScene.reset();
    old->onExit();
    old->cleanup();
  }
  mInputArr.clear();
  mEventDispatcher->removeAllEventListeners();
  mActionManager->removeAllActions();
  mScheduler->unscheduleAll();
  ActionManager* am = mActionManager.get();
  mScheduler->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
  mEventDispatcher->setEnabled(true);
  mAnimationStopped = false;
  mPaused = false;
  mEndRequested = false;
  AutoreleasePool::getInstance().clear();
}

}  // namespace fz
