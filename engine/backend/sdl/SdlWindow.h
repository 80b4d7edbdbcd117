// The desktop window: an SDL2 window (resizable) with the OpenGL renderer, showing the design
// resolution at full height. The mouse is the one finger (left button), Escape, Backspace and the
// Android back key are the back key, the arrows, WASD, the numeric keypad, Space, Enter, Delete
// and Tab are reported as the engine's keys, a game controller's d-pad (or left stick), A, B and
// Start as its Pad keys, and minimising or losing focus sends the application to the
// background until the window is restored or focused again.
#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fz {

class FrameStats;
class SdlRenderer;

class SdlWindow {
 public:
  /// The application's transitions (either may be empty).
  struct Hooks {
    std::function<void()> didEnterBackground;
    std::function<void()> willEnterForeground;
    /// After each frame is handed to the display (start-up timing listens for the first one).
    std::function<void()> framePresented;
  };

  /// Opens the window and makes it the director's frame and renderer; nullptr when no window or
  /// renderer can be made. SDL's offscreen and dummy video drivers count as no display unless
  /// SDL_VIDEODRIVER asked for them; `noDisplay` (optional) is set when there is no display.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                         bool* noDisplay = nullptr);
  /// Starts SDL's video subsystem ahead of `open` (which then finds it started). Call it before
  /// the process starts threads of its own: starting video may fork a helper (the session bus
  /// launcher), and a child forked while another thread holds the allocator's lock hangs for ever,
  /// taking the window's start with it. False when video cannot start; `open` then says why.
  static bool startVideo();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void setHooks(Hooks hooks) { mHooks = std::move(hooks); }
  SdlRenderer* getRenderer() const { return mRenderer.get(); }
  SDL_Window* getSdlWindow() const { return mWindow; }
  bool isInBackground() const { return mInBackground; }
  bool isClosed() const { return mClosed; }
  /// Asks for a window of width x height pixels (the window manager and the window's own 9:16
  /// shape may answer with another); false with a reason when there is no window.
  bool resize(int width, int height, std::string& error);
  /// Asks the window manager to maximise the window, or to restore it to its size before.
  bool maximize(bool on, std::string& error);

  /// Turns pending window events into director input and application transitions; false once
  /// the window has been closed.
  bool pollEvents();
  /// Advances the director by dt, draws the frame and shows it; with stats, the update's CPU
  /// time and the draw's time (until the GPU is done) are added to them.
  void frame(float dt, FrameStats* stats = nullptr);
  /// Sleeps what is left of a 1/60 s frame since the previous call.
  void pace();
  /// The interactive loop: real frame time clamped to 1/15 s, about 60 frames a second, until
  /// the window closes or the director is asked to end.
  void run();

  /// Handles one event (exposed so tests can feed synthetic events).
  void handleEvent(const SDL_Event& e);
  /// Gives a resized window the 9:16 width of its height (not when maximised or full screen).
  void keepDesignShape(int width, int height);

 private:
  SdlWindow() = default;
  void enterBackground();
  void enterForeground();
  void padButton(int button, bool pressed);
  void padStick(int axis, int value);

  SDL_Window* mWindow = nullptr;
  SDL_Renderer* mSdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> mRenderer;
  Hooks mHooks;
  bool mInBackground = false;
  bool mClosed = false;
  bool mFingerDown = false;
  bool mControllers = false;
  std::vector<SDL_GameController*> mPads;
  int mStick[2] = {0, 0};  // the left stick's direction on each axis as a pressed d-pad: -1, 0, 1
  uint64_t mNextFrameTicks = 0;
};

}  // namespace fz
