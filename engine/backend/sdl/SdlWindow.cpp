#include "engine/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/backend/headless/FrameStats.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace fz {

namespace {

// The keys the game hears; every other key is left out (None).
KeyCode keyCodeOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_a: return KeyCode::A;
    case SDLK_d: return KeyCode::D;
    case SDLK_w: return KeyCode::W;
    case SDLK_s: return KeyCode::S;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Enter;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    default: return KeyCode::None;
  }
}

}  // namespace

bool SdlWindow::startVideo() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, bool* noDisplay) {
  if (noDisplay) *noDisplay = false;
  // Started once, by startVideo or here, and closed once, by the paths below or the destructor.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logDebug("window: no video (%s)", SDL_GetError());
    if (noDisplay) *noDisplay = true;
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing: the program would run
  // invisibly for ever. Only a user who chose such a driver gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !(chosen && *chosen)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (noDisplay) *noDisplay = true;
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!w->mWindow) {
    logDebug("window: cannot open (%s)", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  w->mSdlRenderer = SDL_CreateRenderer(w->mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w->mSdlRenderer) {
    logDebug("window: no OpenGL renderer (%s); trying any", SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    w->mSdlRenderer = SDL_CreateRenderer(w->mWindow, -1, 0);
  }
  if (!w->mSdlRenderer) {
    logDebug("window: no renderer (%s)", SDL_GetError());
    return nullptr;  // the destructor closes the window and the video subsystem
  }
  w->mRenderer = std::make_unique<SdlRenderer>(w->mSdlRenderer);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w->mWindow, &ww, &wh);
  Director* d = Director::getInstance();
  d->setFrameSize(float(ww), float(wh));
  d->setRenderer(w->mRenderer.get());
  // Game controllers are a comfort, not a need: without them the window plays on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) w->mControllers = true;
  else logDebug("window: no game controllers (%s)", SDL_GetError());
  return w;
}

SdlWindow::~SdlWindow() {
  Director* d = Director::getInstance();
  if (mRenderer && d->getRenderer() == mRenderer.get()) d->setRenderer(nullptr);
  mRenderer.reset();
  if (mSdlRenderer) SDL_DestroyRenderer(mSdlRenderer);
  if (mWindow) SDL_DestroyWindow(mWindow);
  for (SDL_GameController* pad : mPads) SDL_GameControllerClose(pad);
  mPads.clear();
  if (mControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::padButton(int button, bool pressed) {
  KeyCode code = KeyCode::None;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: code = KeyCode::PadUp; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: code = KeyCode::PadDown; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: code = KeyCode::PadLeft; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: code = KeyCode::PadRight; break;
    case SDL_CONTROLLER_BUTTON_A: code = KeyCode::PadA; break;
    case SDL_CONTROLLER_BUTTON_B: code = KeyCode::PadB; break;
    case SDL_CONTROLLER_BUTTON_START: code = KeyCode::PadStart; break;
    default: return;
  }
  if (mInBackground) return;
  Director::getInstance()->queueKey(code, pressed);
}

void SdlWindow::padStick(int axis, int value) {
  // The left stick is the d-pad: past half way it presses that direction, back under a third it
  // lets go (the gap keeps a stick resting near the line from pressing again and again).
  constexpr int kPress = 16384, kLetGo = 10923;
  int index = -1;
  KeyCode negative = KeyCode::None, positive = KeyCode::None;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) index = 0, negative = KeyCode::PadLeft, positive = KeyCode::PadRight;
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) index = 1, negative = KeyCode::PadUp, positive = KeyCode::PadDown;
  if (index < 0) return;
  int& held = mStick[index];  // -1, 0 or 1
  const int now = value >= kPress ? 1 : value <= -kPress ? -1 : (value > -kLetGo && value < kLetGo) ? 0 : held;
  if (now == held) return;
  Director* d = Director::getInstance();
  if (held != 0 && !mInBackground) d->queueKey(held < 0 ? negative : positive, false);
  held = now;
  if (held != 0 && !mInBackground) d->queueKey(held < 0 ? negative : positive, true);
}

void SdlWindow::enterBackground() {
  if (mInBackground) return;
  mInBackground = true;
  // The finger cannot stay down while the game is away: end the gesture where it was.
  if (mFingerDown) {
    mFingerDown = false;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Director* d = Director::getInstance();
    d->queueTouchEnded(d->convertFrameToDesign(Vec2(float(x), float(y))));
  }
  if (mHooks.didEnterBackground) mHooks.didEnterBackground();
}

void SdlWindow::enterForeground() {
  if (!mInBackground) return;
  mInBackground = false;
  if (mHooks.willEnterForeground) mHooks.willEnterForeground();
}

bool SdlWindow::resize(int width, int height, std::string& error) {
  if (!mWindow) {
    error = "no window";
    return false;
  }
  SDL_SetWindowSize(mWindow, width, height);
  return true;
}

bool SdlWindow::maximize(bool on, std::string& error) {
  if (!mWindow) {
    error = "no window";
    return false;
  }
  if (on) SDL_MaximizeWindow(mWindow);
  else SDL_RestoreWindow(mWindow);
  return true;
}

void SdlWindow::keepDesignShape(int width, int height) {
  // The screens are drawn for a 9:16 portrait: a window dragged to another shape is given the
  // width that suits its new height, so no full-width picture stops short of an edge. A window
  // the window manager will not resize (maximised, tiled) keeps its shape and shows a wider view.
  if (!mWindow || height <= 0) return;
  if (SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
  const int fitting = int(std::lround(height * 9.0 / 16.0));
  if (std::abs(fitting - width) > 1) SDL_SetWindowSize(mWindow, fitting, height);
}

void SdlWindow::handleEvent(const SDL_Event& e) {
  Director* d = Director::getInstance();
  switch (e.type) {
    case SDL_QUIT:
      mClosed = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          d->requestRedraw();  // the window system may have lost what the window showed
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          d->setFrameSize(float(e.window.data1), float(e.window.data2));
          keepDesignShape(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          enterForeground();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || mInBackground || mFingerDown) break;
      mFingerDown = true;
      d->queueTouchBegan(d->convertFrameToDesign(Vec2(float(e.button.x), float(e.button.y))));
      break;
    case SDL_MOUSEMOTION:
      if (!mFingerDown) break;
      d->queueTouchMoved(d->convertFrameToDesign(Vec2(float(e.motion.x), float(e.motion.y))));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !mFingerDown) break;
      mFingerDown = false;
      d->queueTouchEnded(d->convertFrameToDesign(Vec2(float(e.button.x), float(e.button.y))));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode code = keyCodeOf(e.key.keysym.sym);
      if (code == KeyCode::None || e.key.repeat || mInBackground) break;
      d->queueKey(code, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) mPads.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < mPads.size(); ++i) {
        SDL_Joystick* stick = SDL_GameControllerGetJoystick(mPads[i]);
        if (stick && SDL_JoystickInstanceID(stick) == e.cdevice.which) {
          SDL_GameControllerClose(mPads[i]);
          mPads.erase(mPads.begin() + long(i));
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      padStick(e.caxis.axis, e.caxis.value);
      break;
    default:
      break;
  }
}

bool SdlWindow::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  return !mClosed;
}

void SdlWindow::frame(float dt, FrameStats* stats) {
  Director* d = Director::getInstance();
  // A stopped director draws nothing; presenting then would show a stale or empty buffer.
  if (d->isAnimationStopped()) return;
  // The update runs without a renderer so that its cost and the draw's can be told apart.
  d->setRenderer(nullptr);
  double t0 = stats ? FrameStats::threadCpuSeconds() : 0;
  d->tick(dt);
  d->setRenderer(mRenderer.get());
  if (stats) stats->addUpdate(FrameStats::threadCpuSeconds() - t0);
  // Nothing new to show (or an ambient frame not due yet): the window keeps what it shows, and
  // neither the draw nor the present is paid for.
  if (!d->needsRedraw()) return;
  double w0 = stats ? FrameStats::wallSeconds() : 0, c0 = stats ? FrameStats::processCpuSeconds() : 0;
  d->drawFrame();
  if (stats) {
    mRenderer->finish();
    stats->addDraw(FrameStats::wallSeconds() - w0, FrameStats::processCpuSeconds() - c0,
                   mRenderer->getLastBatchCount());
  }
  SDL_RenderPresent(mSdlRenderer);
  if (mHooks.framePresented) mHooks.framePresented();
}

void SdlWindow::pace() {
  uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t frameTicks = freq / 60;
  uint64_t now = SDL_GetPerformanceCounter();
  if (mNextFrameTicks == 0 || now > mNextFrameTicks + frameTicks) {
    mNextFrameTicks = now + frameTicks;  // first frame, or far behind: do not try to catch up
    return;
  }
  if (now < mNextFrameTicks) {
    uint64_t ms = (mNextFrameTicks - now) * 1000 / freq;
    if (ms > 0) SDL_Delay(uint32_t(ms));
  }
  mNextFrameTicks += frameTicks;
}

void SdlWindow::run() {
  Director* d = Director::getInstance();
  uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t last = SDL_GetPerformanceCounter();
  while (pollEvents() && !d->isEndRequested()) {
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = std::min(float(double(now - last) / double(freq)), 1.0f / 15);
    last = now;
    if (mInBackground || d->isAnimationStopped()) {
      SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw; wait for the window to come back
      last = SDL_GetPerformanceCounter();
      continue;
    }
    frame(dt);
    pace();
  }
}

}  // namespace fz
