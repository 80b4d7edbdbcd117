// The browser page around the engine: a WebGL canvas that fills the window in the design's aspect
// at the screen's pixel density, the page's pointer, touch and key events as the one finger and
// the back key, hidden/visible as background/foreground, and the frame loop on the browser's
// animation frames. The page script (fizzlemoor.js) turns DOM events into the calls below.
#pragma once
#include <functional>
#include <memory>

#include "engine/backend/headless/FrameStats.h"

namespace fz {

class WebGlRenderer;

class WebPage {
 public:
  struct Hooks {
    std::function<void()> didEnterBackground;
    std::function<void()> willEnterForeground;
  };

  static WebPage* getInstance();

  /// Makes the WebGL context on the page's canvas and the renderer, and sizes the canvas; false
  /// (one log line) when the browser gives no WebGL.
  bool open();
  void setHooks(Hooks hooks) { mHooks = std::move(hooks); }
  /// Hands the frame loop to the browser; returns at once.
  void run();
  WebGlRenderer* getRenderer() const { return mRenderer.get(); }

  // What the page script reports (frame pixels, origin at the canvas's top left).
  void touch(int phase, float x, float y);  // 0 began, 1 moved, 2 ended, 3 cancelled
  void backKey(bool pressed);
  void visibility(bool visible);
  void resized();
  /// Another tab took the game over: it goes to the background for good (no frames, no input,
  /// no sound) and the page shows why; "Play here" loads the page afresh.
  void suspend();
  void contextLost();
  void contextRestored();
  /// One frame: real time since the last one, clamped to 1/15 s as on the desktop.
  void frame();
  /// Measuring: each frame's update and draw (until WebGL has finished it) are timed apart, as
  /// the desktop's --frame-stats does; starting again clears what was measured.
  void setMeasuring(bool on);
  const FrameStats& getStats() const { return mStats; }

 private:
  WebPage() = default;

  std::unique_ptr<WebGlRenderer> mRenderer;
  Hooks mHooks;
  bool mInBackground = false;
  bool mSuspended = false;
  bool mFingerDown = false;
  float mFingerX = 0, mFingerY = 0;
  double mLastMs = 0;
  bool mFirstFrameShown = false;
  bool mMeasuring = false;
  FrameStats mStats;
};

}  // namespace fz
