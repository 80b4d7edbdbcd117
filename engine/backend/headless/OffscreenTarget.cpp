/*
 * Creates an SDL renderer that shows nothing on screen and wraps it in an SdlRenderer, which does
 * the drawing and reading back. Each attempt in open fills a new object; when one fails, dropping
 * that object runs the destructor, which releases whatever had been made so far. OpenGL is tried
 * first and the software surface second, unless the environment or the caller picks the kind.
 */
#include "engine/backend/headless/OffscreenTarget.h"

#include <cstdlib>
#include <cstring>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"

namespace fz {

std::unique_ptr<OffscreenTarget> OffscreenTarget::open(int width, int height) {
  const char* force = std::getenv("FZ_OFFSCREEN");
  if (force && std::strcmp(force, "software") == 0) return open(width, height, Kind::Software);
  if (auto t = open(width, height, Kind::OpenGL)) return t;
  return open(width, height, Kind::Software);
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::open(int width, int height, Kind kind) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
  t->mWidth = width;
  t->mHeight = height;
  t->mKind = kind;
  bool ok = kind == Kind::OpenGL ? t->openGl() : t->openSoftware();
  if (!ok) return nullptr;
  // Made only after the SDL side succeeded, so a target that open returns has a renderer and the
  // capture methods use it without a null check.
  t->mRenderer = std::make_unique<SdlRenderer>(t->mSdlRenderer);
  return t;
}

bool OffscreenTarget::openGl() {
  // The offscreen driver needs no X server; a process that already runs a window keeps its driver
  // and simply gets a hidden window of its own.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SDL reads the driver hint during this call, so the hint has to be set before it. Subsystem
  // starts are counted, so this is also correct when video is already running.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logDebug("offscreen: no video driver (%s)", SDL_GetError());
    return false;
  }
  // Set at once, so that a failure further down still gets its matching SDL_QuitSubSystem in the
  // destructor.
  mVideoInit = true;
  mWindow = SDL_CreateWindow("Fizzlemoor", 0, 0, mWidth, mHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!mWindow) {
    logDebug("offscreen: no window (%s)", SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  mSdlRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
  SDL_RendererInfo info;
  // The render driver hint is only a wish and SDL may choose another driver, so the name of the
  // one obtained is compared.
  if (!mSdlRenderer || SDL_GetRendererInfo(mSdlRenderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
    logDebug("offscreen: no OpenGL renderer (%s)", mSdlRenderer ? info.name : SDL_GetError());
    return false;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(mSdlRenderer, &w, &h);
  // A frame of another size would not match getWidth and getHeight, so the attempt counts as
  // failed.
  if (w != mWidth || h != mHeight) {
    logDebug("offscreen: asked for %dx%d, got %dx%d", mWidth, mHeight, w, h);
    return false;
  }
  return true;
}

bool OffscreenTarget::openSoftware() {
  // This path needs neither a window nor the video subsystem; RGBA32 means the bytes R, G, B, A in
  // memory on either endianness.
  mSurface = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!mSurface) {
    logDebug("offscreen: no surface (%s)", SDL_GetError());
    return false;
  }
  mSdlRenderer = SDL_CreateSoftwareRenderer(mSurface);
  if (!mSdlRenderer) {
    logDebug("offscreen: no software renderer (%s)", SDL_GetError());
    return false;
  }
  return true;
}

OffscreenTarget::~OffscreenTarget() {
  mRenderer.reset();  // frees texture uploads while the SDL renderer lives
  // The SDL renderer draws into the surface or the window, so it goes before both, and the video
  // subsystem goes last.
  if (mSdlRenderer) SDL_DestroyRenderer(mSdlRenderer);
  if (mSurface) SDL_FreeSurface(mSurface);
  if (mWindow) SDL_DestroyWindow(mWindow);
  if (mVideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenTarget::captureFrame(Image& out) { return mRenderer->captureFrame(out); }

bool OffscreenTarget::saveFrame(const std::string& path, std::string& error) {
  return mRenderer->saveFrame(path, error);
}

}  // namespace fz
