// Draws the engine's sorted triangle list with WebGL 1 (GLES2): consecutive commands that share a
// texture and a blend mode go out as one draw call, exactly as the SDL renderer batches them, so
// the page and the desktop draw the same frame. Textures upload on first use and again when their
// pixels change; a lost context drops every upload and the next frame makes them again.
#pragma once
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "engine/render/RenderQueue.h"

namespace fz {

class Texture;

class WebGlRenderer : public Renderer {
 public:
  /// Uses the WebGL context current at construction; call init() before the first frame.
  WebGlRenderer();
  ~WebGlRenderer() override;
  WebGlRenderer(const WebGlRenderer&) = delete;
  WebGlRenderer& operator=(const WebGlRenderer&) = delete;

  /// Compiles the shader and makes the vertex buffer; false (one log line) when WebGL refuses.
  bool init();
  /// The canvas's drawing-buffer size in pixels.
  void setOutputSize(int width, int height);
  void render(const RenderQueue& queue, Color4B clearColor) override;

  /// The context is gone: every GL name died with it, so forget them without deleting.
  void contextLost();
  /// A new context: make the program and buffer again; textures upload again on their next use.
  bool contextRestored();
  bool isReady() const { return mReady; }

  /// Draw calls made by the last render().
  int getLastBatchCount() const { return mLastBatchCount; }
  /// Frees one texture's upload (Texture's destroy hook).
  void forget(Texture* texture);

  struct Upload;

 private:
  GLuint textureFor(Texture* texture);
  void flush(GLuint texture, BlendMode blend);

  struct GpuVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  bool mReady = false;
  uint32_t mGeneration = 1;  // bumped by a lost context: older uploads are dead names
  GLuint mProgram = 0, mBuffer = 0;
  GLint mScaleLoc = -1, mSamplerLoc = -1;
  int mWidth = 1, mHeight = 1;
  Texture* mWhite = nullptr;  // solid quads draw with a 1x1 white texture
  std::vector<GpuVertex> mFrameArr;  // the whole frame's vertices, in drawing order
  struct Batch {
    GLuint texture;
    BlendMode blend;
    GLint first;
    GLsizei count;
  };
  std::vector<Batch> mBatchArr;
  size_t mBatchStart = 0;
  std::vector<Upload*> mUploadArr;
  int mLastBatchCount = 0;
};

}  // namespace fz
