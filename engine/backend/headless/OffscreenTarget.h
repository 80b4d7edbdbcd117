// A drawing target with no display: SDL's "offscreen" video driver with the OpenGL renderer (Mesa's
// llvmpipe gives the same pixels as a real window), or SDL's software renderer on a plain surface
// where no GL is available. Headless runs open one only when a screenshot is asked for.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace fz {

struct Image;
class SdlRenderer;

class OffscreenTarget {
 public:
  enum class Kind { OpenGL, Software };

  /// A target of width x height pixels; nullptr (and one log line) when neither kind can be made.
  /// The environment variable FZ_OFFSCREEN=software skips OpenGL (to check the fallback).
  static std::unique_ptr<OffscreenTarget> open(int width, int height);
  /// Same, of the given kind only.
  static std::unique_ptr<OffscreenTarget> open(int width, int height, Kind kind);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  Kind getKind() const { return mKind; }
  int getWidth() const { return mWidth; }
  int getHeight() const { return mHeight; }
  SdlRenderer* getRenderer() const { return mRenderer.get(); }

  /// Draws the director's current frame here and reads it back (opaque RGBA, top row first).
  /// Drawing changes no game state.
  bool captureFrame(Image& out);
  /// captureFrame, then the PNG file written atomically; false with a reason on failure.
  bool saveFrame(const std::string& path, std::string& error);

 private:
  OffscreenTarget() = default;
  bool openGl();
  bool openSoftware();

  Kind mKind = Kind::Software;
  int mWidth = 0, mHeight = 0;
  bool mVideoInit = false;
  SDL_Window* mWindow = nullptr;
  SDL_Surface* mSurface = nullptr;
  SDL_Renderer* mSdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> mRenderer;
};

}  // namespace fz
