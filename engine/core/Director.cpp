#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace fz {

namespace {
// Input keeps frames at full speed this long after it stops, so a gesture's end and what it sets
// off are drawn smoothly before the pace drops.
constexpr double kInputHoldSeconds = 0.5;
// Ticks come with real, jittery lengths: an ambient frame is due once its interval is nearly
// over, so that 60 ticks a second give exactly 30 (or 20) frames rather than one fewer now and then.
constexpr double kAmbientSlackSeconds = 0.25 / 60;
}  // namespace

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
  // Actions are stepped as a scheduler entry, so pausing, which skips the scheduler, halts them as
  // well.
  mScheduler->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
  setDesignResolutionSize(720, 1280);
}

void Director::setFrameSize(float w, float h) {
  if (w <= 0 || h <= 0) return;
  mFrameSize = Size(w, h);
  mRedrawRequested = true;  // the same queue lands on different pixels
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
  // A later call before the switch replaces this scene, which then never enters.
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
  Node::noteGraphChanged();
  mLastActivityTime = mTotalTime;
  mRedrawRequested = true;
  if (auto* t = dynamic_cast<TransitionScene*>(next.get())) t->setOutgoing(old.get());
  next->onEnter();
  if (!toTransition) next->onEnterTransitionDidFinish();
}

void Director::finishTransition(Scene* incoming) {
  RefPtr<Scene> keep(incoming);
  RefPtr<Scene> transition = mRunningScene;
  mRunningScene = incoming;
  mVisibleSize = getShownSize();
  Node::noteGraphChanged();
  mLastActivityTime = mTotalTime;
  mRedrawRequested = true;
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
  if (!events.empty()) mLastActivityTime = mTotalTime;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Began:
        mFingerDown = true;
        mEventDispatcher->dispatchTouch(EventTouch::Phase::Began, e.point);
        break;
      case InputEvent::Moved: mEventDispatcher->dispatchTouch(EventTouch::Phase::Moved, e.point); break;
      case InputEvent::Ended:
        mFingerDown = false;
        mEventDispatcher->dispatchTouch(EventTouch::Phase::Ended, e.point);
        break;
      case InputEvent::Key: mEventDispatcher->dispatchKey(e.key, e.pressed); break;
    }
  }
}

void Director::tick(float dt) {
  if (mAnimationStopped) return;
  if (dt < 0) dt = 0;
  mQueueFresh = false;
  mSinceDrawn += dt;
  if (mTickObserver) mTickObserver(dt, mInputArr);
  processInput();
  if (!mPaused) mScheduler->update(dt);
  MainQueue::getInstance().drain();
  applyNextScene();
  AutoreleasePool::getInstance().clear();
  if (mAfterUpdateHook) mAfterUpdateHook();
  mTotalTime += dt;
  ++mTotalFrames;
  if (mRenderer && needsRedraw()) drawFrame();
}

const RenderQueue& Director::buildRenderQueue() {
  mQueueFresh = false;
  mQueue.clear();
  if (mRunningScene) mRunningScene->visit(mQueue, AffineTransform::identity());
  mQueue.sort();
  return mQueue;
}

void Director::setAmbientFrameRate(int fps) { mAmbientFrameRate = std::clamp(fps, 1, 60); }

Director::Pace Director::getPace() const {
  if (mFingerDown || mTotalTime - mLastActivityTime < kInputHoldSeconds) return Pace::Full;
  if (dynamic_cast<TransitionScene*>(mRunningScene.get())) return Pace::Full;
  if (mActionManager->hasBusyActions()) return Pace::Full;
  return Pace::Ambient;
}

bool Director::needsRedraw() {
  if (!mRedrawRequested && getPace() == Pace::Ambient &&
      mSinceDrawn + kAmbientSlackSeconds < 1.0 / mAmbientFrameRate)
    return false;
  buildRenderQueue();
  mQueueFresh = true;
  return mRedrawRequested || queueDiffersFromDrawn();
}

bool Director::queueDiffersFromDrawn() const {
  const std::vector<Vertex>& verts = mQueue.getVertices();
  const std::vector<DrawCommand>& cmds = mQueue.getCommands();
  if (mClearColor.r != mDrawnClearColor.r || mClearColor.g != mDrawnClearColor.g ||
      mClearColor.b != mDrawnClearColor.b || mClearColor.a != mDrawnClearColor.a)
    return true;
  if (verts.size() != mDrawnVertexArr.size() || cmds.size() != mDrawnCommandArr.size()) return true;
  // Bytes, not values: a vertex is four floats and four bytes with no padding, and two frames
  // built from the same state give the same bits.
  static_assert(sizeof(Vertex) == 4 * sizeof(float) + 4, "Vertex has padding");
  if (!verts.empty() && std::memcmp(verts.data(), mDrawnVertexArr.data(), verts.size() * sizeof(Vertex)) != 0)
    return true;
  for (size_t i = 0; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    const DrawnCommand& d = mDrawnCommandArr[i];
    const uint64_t id = c.texture ? c.texture->getId() : 0;
    const uint32_t version = c.texture ? c.texture->getVersion() : 0;
    if (id != d.textureId || version != d.textureVersion || c.firstVertex != d.firstVertex ||
        c.vertexCount != d.vertexCount || c.blend != d.blend)
      return true;
  }
  return false;
}

void Director::keepDrawnQueue() {
  mDrawnVertexArr.assign(mQueue.getVertices().begin(), mQueue.getVertices().end());
  const std::vector<DrawCommand>& cmds = mQueue.getCommands();
  mDrawnCommandArr.resize(cmds.size());
  for (size_t i = 0; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    mDrawnCommandArr[i] = {c.texture ? c.texture->getId() : 0, c.texture ? c.texture->getVersion() : 0u,
                           c.firstVertex, c.vertexCount, c.blend};
  }
  mDrawnClearColor = mClearColor;
}

void Director::drawFrame() {
  if (!mRenderer) return;
  // The queue needsRedraw() just built is this frame's, unless something ran in between.
  if (!mQueueFresh) buildRenderQueue();
  mQueueFresh = false;
  mRenderer->render(mQueue, mClearColor);
  keepDrawnQueue();
  mRedrawRequested = false;
  mSinceDrawn = 0;
  ++mDrawnFrames;
}

void Director::drawFrameTo(Renderer* renderer) {
  if (!renderer) return;
  buildRenderQueue();
  mQueueFresh = false;
  renderer->render(mQueue, mClearColor);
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
  mFingerDown = false;
  mRedrawRequested = true;
  mQueueFresh = false;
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
