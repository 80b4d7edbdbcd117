// The director runs one scene at a time and advances the world by tick(dt): queued input, then
// timers and actions, then results handed back by worker threads, then the end-of-frame release
// of autoreleased objects, then drawing when a renderer is attached and the frame needs it. Every
// tick updates the world at the caller's rate; only drawing is paced: a frame identical to the one
// on screen is not drawn again, and while only endless (ambient) animations move it is drawn at a
// lower rate. Headless runs call tick with a fixed step, so the same script gives the same frames.
#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/render/RenderQueue.h"

namespace fz {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

class Director {
 public:
  static Director* getInstance();

  // ----- screen
  /// The window (or offscreen target) in pixels. The design height fills it and the width follows
  /// its shape, up to the design width: the screens are drawn for a 9:16 portrait at the widest,
  /// and a wider frame shows them whole between two side bars.
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return mFrameSize; }
  /// Design resolution, scaled so that its full height shows; its width follows the frame.
  void setDesignResolutionSize(float width, float height);
  Size getDesignResolutionSize() const { return mDesignSize; }
  /// The design-space area new nodes lay out for (origin bottom-left): the running scene's own
  /// size, so that a window opened over it matches it whatever the frame did since; a scene being
  /// made takes the frame's present shape (Scene::init).
  Size getVisibleSize() const { return mVisibleSize; }
  Vec2 getVisibleOrigin() const { return Vec2(); }
  Size getWinSize() const { return mVisibleSize; }
  /// The design size the frame's present shape gives a scene made now.
  Size getFrameVisibleSize() const { return mFrameVisibleSize; }
  /// Called by a scene's init: from now on new nodes lay out for the frame's present shape.
  Size beginSceneLayout();
  /// The design-space size the frame shows: the running scene's layout (the one it was made for).
  Size getShownSize() const;
  /// Where the shown design area stands in a target of `width` x `height` pixels: its full height
  /// fills the target (or its full width, when it is wider than the target's shape leaves room
  /// for), centred; the rest of the target is bars.
  struct Viewport {
    float scale = 1;      // target pixels per design unit
    float x = 0, y = 0;   // the area's bottom-left corner, in pixels from the target's left and bottom
    float width = 0, height = 0;
    bool fills = true;    // no bars
  };
  Viewport fitViewport(float width, float height) const;
  /// Frame pixels per design unit.
  float getFrameScale() const { return mFrameScale; }
  /// A point of the window (pixels, y down) in design space (y up).
  Vec2 convertFrameToDesign(const Vec2& framePoint) const;

  // ----- scenes
  void runWithScene(Scene* scene);
  /// The new scene becomes the running one at the end of the current frame.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return mRunningScene.get(); }
  /// Set by a transition scene when it hands over to its incoming scene.
  void finishTransition(Scene* incoming);

  // ----- systems
  Scheduler* getScheduler() const { return mScheduler.get(); }
  ActionManager* getActionManager() const { return mActionManager.get(); }
  EventDispatcher* getEventDispatcher() const { return mEventDispatcher.get(); }

  // ----- the loop
  void tick(float dt);
  /// A stopped loop ignores tick() entirely (the application is in the background).
  void stopAnimation() { mAnimationStopped = true; }
  /// The first frame after the loop restarts is drawn whatever it shows (the window may have lost it).
  void startAnimation() {
    mAnimationStopped = false;
    mRedrawRequested = true;
  }
  bool isAnimationStopped() const { return mAnimationStopped; }
  /// Timers and actions freeze; input, worker results and drawing go on.
  void pause() { mPaused = true; }
  void resume() { mPaused = false; }
  bool isPaused() const { return mPaused; }
  void setAnimationInterval(float seconds) { mAnimationInterval = seconds; }
  float getAnimationInterval() const { return mAnimationInterval; }
  void setDisplayStats(bool on) { mDisplayStats = on; }
  double getTotalTime() const { return mTotalTime; }
  uint64_t getTotalFrames() const { return mTotalFrames; }
  /// Asks the program to end after this frame.
  void end() { mEndRequested = true; }
  bool isEndRequested() const { return mEndRequested; }

  // ----- input (queued, handled at the start of the next tick)
  struct InputEvent {
    enum Kind { Began, Moved, Ended, Key } kind;
    Vec2 point;
    KeyCode key;
    bool pressed;
  };
  /// Called at the start of every tick that runs (none while the loop is stopped) with the frame's
  /// length and the input it is about to handle, so a recorder can write a replay; empty: none.
  using TickObserver = std::function<void(float dt, const std::vector<InputEvent>& input)>;
  void setTickObserver(TickObserver observer) { mTickObserver = std::move(observer); }
  /// Runs at the end of every tick's update, once the autorelease pool is empty and before the
  /// frame is drawn (the game unloads pictures nothing holds any more there).
  void setAfterUpdateHook(std::function<void()> hook) { mAfterUpdateHook = std::move(hook); }
  void queueTouchBegan(const Vec2& designPoint);
  void queueTouchMoved(const Vec2& designPoint);
  void queueTouchEnded(const Vec2& designPoint);
  void queueKey(KeyCode code, bool pressed);

  // ----- frame pacing
  /// How often frames are drawn now: Full after input, a scene change or while an action that is
  /// not ambient runs; Ambient while only ambient actions (endless ones, or marked) and per-frame
  /// updates change the picture.
  enum class Pace { Full, Ambient };
  Pace getPace() const;
  /// Frames a second drawn while the pace is Ambient (30; the battery saver asks for 20). Clamped
  /// to 1..60.
  void setAmbientFrameRate(int framesPerSecond);
  int getAmbientFrameRate() const { return mAmbientFrameRate; }
  /// Whether the frame this tick leaves should be drawn and presented: false when it would show
  /// exactly what the last drawn frame shows, or when the pace is Ambient and the last drawn
  /// frame is younger than the ambient interval. A backend that draws on its own asks this after
  /// tick() and, when it answers false, neither draws nor presents. Builds the frame's queue,
  /// which a drawFrame() called right after it reuses (change nothing in between).
  bool needsRedraw();
  /// The next needsRedraw() answers true (the window was exposed, resized or lost its content).
  void requestRedraw() { mRedrawRequested = true; }
  /// Frames drawn through drawFrame() (screenshots not included).
  uint64_t getDrawnFrames() const { return mDrawnFrames; }

  // ----- drawing
  void setRenderer(Renderer* renderer) { mRenderer = renderer; }
  Renderer* getRenderer() const { return mRenderer; }
  void setClearColor(const Color4B& c) { mClearColor = c; }
  /// Collects and sorts the running scene's triangles (also used by screenshots and benches).
  const RenderQueue& buildRenderQueue();
  /// Draws the current frame through the renderer (no state changes) and keeps it as the frame
  /// on screen, which needsRedraw() compares the next frames with.
  void drawFrame();
  /// Draws the current frame through another renderer (a screenshot) without counting it as the
  /// frame on screen.
  void drawFrameTo(Renderer* renderer);

  /// Drops every scene, listener, timer and action and empties the pool (tests, shutdown).
  void reset();

 private:
  Director();
  void applyNextScene();
  void processInput();
  bool queueDiffersFromDrawn() const;
  void keepDrawnQueue();

  // What the frame on screen was drawn from: its vertices, and per command what the backend
  // sees (textures by id and pixel version, since a texture may die and its address be reused).
  struct DrawnCommand {
    uint64_t textureId;
    uint32_t textureVersion;
    uint32_t firstVertex, vertexCount;
    BlendMode blend;
  };

  std::unique_ptr<Scheduler> mScheduler;
  std::unique_ptr<ActionManager> mActionManager;
  std::unique_ptr<EventDispatcher> mEventDispatcher;
  RefPtr<Scene> mRunningScene;
  RefPtr<Scene> mNextScene;
  std::vector<InputEvent> mInputArr;
  TickObserver mTickObserver;
  std::function<void()> mAfterUpdateHook;
  Size mFrameSize{532, 852};
  Size mDesignSize{720, 1280};
  Size mVisibleSize{720, 1280};
  Size mFrameVisibleSize{720, 1280};
  float mFrameScale = 1;
  bool mAnimationStopped = false;
  bool mPaused = false;
  bool mDisplayStats = false;
  bool mEndRequested = false;
  float mAnimationInterval = 1.0f / 60;
  double mTotalTime = 0;
  uint64_t mTotalFrames = 0;
  Renderer* mRenderer = nullptr;
  Color4B mClearColor{0, 0, 0, 255};
  RenderQueue mQueue;
  bool mQueueFresh = false;  // mQueue was just built by needsRedraw() for drawFrame()
  std::vector<Vertex> mDrawnVertexArr;
  std::vector<DrawnCommand> mDrawnCommandArr;
  Color4B mDrawnClearColor{0, 0, 0, 255};
  bool mRedrawRequested = true;
  bool mSceneChanged = false;   // a scene was entered this tick
  double mLastActivityTime = -1e9;  // director time of the last input event or scene change
  bool mFingerDown = false;
  double mSinceDrawn = 1e9;      // seconds of ticks since the last drawn frame
  int mAmbientFrameRate = 30;
  uint64_t mDrawnFrames = 0;
};

}  // namespace fz
