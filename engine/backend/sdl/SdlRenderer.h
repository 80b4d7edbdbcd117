// Draws the engine's sorted triangle list with SDL_RenderGeometry: consecutive commands that share a
// texture and a blend mode go out as one call, so a board of one sprite sheet costs a handful of
// calls. The same code serves the window and the offscreen target; it never changes game state.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/RenderQueue.h"

namespace fz {

struct Image;

class SdlRenderer : public Renderer {
 public:
  /// Draws through `renderer`, which the caller keeps alive for the life of this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears the target and draws the queue; the design height fills the target's height.
  void render(const RenderQueue& queue, Color4B clearColor) override;
  /// The target's current pixels (straight RGBA, top row first); call before presenting.
  bool readPixels(Image& out);
  /// Draws the director's current frame here and reads it back (opaque RGBA, top row first).
  bool captureFrame(Image& out);
  /// captureFrame, then a PNG written atomically (parent folders made); false with a reason.
  bool saveFrame(const std::string& path, std::string& error);
  /// Waits until the GPU has drawn everything asked so far (timing only; no-op off OpenGL).
  void finish();

  SDL_Renderer* getSdlRenderer() const { return mRenderer; }
  /// SDL's name of the renderer ("opengl", "software", ...).
  std::string getName() const;
  /// SDL_RenderGeometry calls made by the last render() (commands of one texture and blend that
  /// no other draw between them overlaps go out together).
  int getLastBatchCount() const { return mLastBatchCount; }
  /// Textures uploaded and still alive.
  size_t getUploadCount() const { return mUploadCount; }

  /// Frees the upload of one texture (the engine calls it through Texture's destroy hook).
  void forget(class Texture* texture);
  /// What a texture's backend handle points at.
  struct Upload;
  /// Pixels a draw may touch, in target pixels.
  struct Box {
    float x0, y0, x1, y1;
  };

 private:
  SDL_Texture* textureFor(class Texture* texture);
  void flush(SDL_Texture* texture, BlendMode blend);

  SDL_Renderer* mRenderer;
  class Texture* mWhite = nullptr;  // solid quads draw with a 1x1 white texture
  std::vector<SDL_Vertex> mVertexArr;
  // One frame's batches in drawing order, kept from frame to frame for their memory.
  struct Batch {
    SDL_Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<Box> boxes;
  };
  std::vector<Batch> mBatchArr;
  std::vector<Upload*> mUploadArr;  // every live upload, so the destructor can free them all
  size_t mUploadCount = 0;
  int mLastBatchCount = 0;
  void (*mGlFinish)() = nullptr;
};

}  // namespace fz
