/*
 * Turns a RenderQueue into WebGL calls in two passes. The first pass of render resolves each
 * command's texture through textureFor, copies its vertices into mFrameArr and lets flush close a
 * batch when texture or blend changes; the second uploads that array once and issues the batches.
 * Uploads are shared state: mUploadArr lists them and each Texture points back at its own through
 * mBackendHandle, so forget must update both. mGeneration tells live GL names from those of a lost
 * context. init has to succeed before render draws anything.
 */
#include "engine/backend/web/WebGlRenderer.h"

#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"

namespace fz {

// The link between one Texture and its GL name. index is this entry's own place in mUploadArr,
// which lets forget remove it without searching.
struct WebGlRenderer::Upload {
  GLuint texture = 0;
  WebGlRenderer* owner = nullptr;
  Texture* source = nullptr;
  size_t index = 0;
  uint32_t generation = 0;
  int width = 0, height = 0;
};

namespace {
// Design units to clip space: the design height fills the output height, x keeps the same scale.
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScale;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  gl_Position = vec4(aPos * uScale - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
})";
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vColor;
void main() { gl_FragColor = texture2D(uTex, vUv) * vColor; })";

// Returns 0 on failure, with the shader object already deleted. The log buffer is zero-filled and
// one byte is held back, so the text is terminated even when it is cut.
GLuint compile(GLenum type, const char* text) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {0};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    logDebug("webgl: shader does not compile: %s", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The destroy hook captures nothing, so it finds the renderer here; the one constructed last
// receives the calls.
WebGlRenderer* gHookOwner = nullptr;
}  // namespace

WebGlRenderer::WebGlRenderer() {
  gHookOwner = this;
  Texture::setDestroyHook([](Texture* t) {
    if (t->mBackendHandle && gHookOwner) gHookOwner->forget(t);
  });
  mWhite = Texture::createWithRgba(1, 1, std::vector<uint8_t>{255, 255, 255, 255}, "<white>");
  mWhite->retain();
}

WebGlRenderer::~WebGlRenderer() {
  // If this release destroys the texture, the hook calls forget, so gHookOwner is cleared only at
  // the end.
  mWhite->release();
  while (!mUploadArr.empty()) forget(mUploadArr.back()->source);
  if (mReady) {
    glDeleteProgram(mProgram);
    glDeleteBuffers(1, &mBuffer);
  }
  if (gHookOwner == this) gHookOwner = nullptr;
}

bool WebGlRenderer::init() {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  mProgram = glCreateProgram();
  glAttachShader(mProgram, vs);
  glAttachShader(mProgram, fs);
  // Locations take effect at link time, so they are bound first; render relies on 0, 1 and 2.
  glBindAttribLocation(mProgram, 0, "aPos");
  glBindAttribLocation(mProgram, 1, "aUv");
  glBindAttribLocation(mProgram, 2, "aColor");
  glLinkProgram(mProgram);
  // Attached shaders are only marked for deletion and live on until the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
  if (!ok) {
    logDebug("webgl: the program does not link");
    return false;
  }
  mScaleLoc = glGetUniformLocation(mProgram, "uScale");
  mSamplerLoc = glGetUniformLocation(mProgram, "uTex");
  glGenBuffers(1, &mBuffer);
  mReady = true;
  return true;
}

void WebGlRenderer::setOutputSize(int width, int height) {
  mWidth = width > 0 ? width : 1;
  mHeight = height > 0 ? height : 1;
}

void WebGlRenderer::contextLost() {
  mReady = false;
  mProgram = mBuffer = 0;
  ++mGeneration;  // every upload's name is now meaningless; textureFor makes new ones
}

bool WebGlRenderer::contextRestored() { return init(); }

void WebGlRenderer::forget(Texture* texture) {
  auto* up = static_cast<Upload*>(texture->mBackendHandle);
  if (!up) return;
  // A name from an older generation must not be deleted: the new context may have given the same
  // number to another texture.
  if (up->generation == mGeneration && mReady) glDeleteTextures(1, &up->texture);
  size_t i = up->index;
  // The last entry fills the gap: removing index 1 of 4 moves entry 3 to 1 and rewrites its index.
  // Removing the last entry just copies it onto itself.
  mUploadArr[i] = mUploadArr.back();
  mUploadArr[i]->index = i;
  mUploadArr.pop_back();
  texture->mBackendHandle = nullptr;
  texture->mBackendVersion = 0;
  delete up;
}

GLuint WebGlRenderer::textureFor(Texture* texture) {
  if (!texture) texture = mWhite;
  auto* up = static_cast<Upload*>(texture->mBackendHandle);
  if (up && up->generation != mGeneration) {
    forget(texture);  // made by a context that was lost
    up = nullptr;
  }
  if (up && texture->mBackendVersion == texture->getVersion()) return up->texture;
  int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
  if (!up) {
    up = new Upload{0, this, texture, mUploadArr.size(), mGeneration, w, h};
    glGenTextures(1, &up->texture);
    mUploadArr.push_back(up);
    texture->mBackendHandle = up;
  }
  glBindTexture(GL_TEXTURE_2D, up->texture);
  // Pictures of any size: WebGL 1 allows them with clamped edges and no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // This respecifies the whole image, so a texture may change size between versions.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->getPixels().data());
  up->width = w;
  up->height = h;
  texture->mBackendVersion = texture->getVersion();
  return up->texture;
}

void WebGlRenderer::flush(GLuint texture, BlendMode blend) {
  // Vertices added since the last flush form the batch: with mBatchStart 6 and 18 vertices, first
  // is 6, count 12, and the next batch starts at 18. An empty run adds nothing, which absorbs
  // render's first call with texture 0.
  size_t count = mFrameArr.size() - mBatchStart;
  if (count == 0) return;
  mBatchArr.push_back(Batch{texture, blend, GLint(mBatchStart), GLsizei(count)});
  mBatchStart = mFrameArr.size();
}

void WebGlRenderer::render(const RenderQueue& queue, Color4B clear) {
  // Reset before the early return, so a frame without a context reports no draws.
  mLastBatchCount = 0;
  if (!mReady) return;  // no context: nothing can be drawn until it comes back
  // The running scene's area, whole, in the canvas; a canvas of another shape shows bars.
  const Director::Viewport view = Director::getInstance()->fitViewport(float(mWidth), float(mHeight));
  const float scale = view.scale;
  const GLsizei viewW = view.fills ? mWidth : GLsizei(std::ceil(view.width));
  const GLsizei viewH = view.fills ? mHeight : GLsizei(std::ceil(view.height));

  glViewport(0, 0, mWidth, mHeight);
  glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
  // glClear ignores the viewport, so the bars get the clear colour too.
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(GLint(view.x), GLint(view.y), viewW, viewH);

  mFrameArr.clear();
  mBatchArr.clear();
  mBatchStart = 0;
  const std::vector<Vertex>& verts = queue.getVertices();
  GLuint current = 0;
  BlendMode currentBlend = BlendMode::Alpha;
  for (const DrawCommand& cmd : queue.getCommands()) {
    GLuint tex = textureFor(cmd.texture);
    // A skipped command leaves the current batch open, so its neighbours can still merge.
    if (!tex) continue;
    if (tex != current || cmd.blend != currentBlend) {
      flush(current, currentBlend);
      current = tex;
      currentBlend = cmd.blend;
    }
    const Vertex* in = verts.data() + cmd.firstVertex;
    for (uint32_t i = 0; i < cmd.vertexCount; ++i) {
      mFrameArr.push_back(GpuVertex{in[i].x, in[i].y, in[i].u, in[i].v, in[i].color.r, in[i].color.g, in[i].color.b,
                                    in[i].color.a});
    }
  }
  // No later change closes the last run, so it is flushed here.
  flush(current, currentBlend);
  if (mBatchArr.empty()) return;

  glUseProgram(mProgram);
  // The shader computes position * uScale - 1. With scale 0.5 and viewH 640, y = 1280 gives 1280 *
  // 2 * 0.5 / 640 - 1 = 1, the top edge, and y = 0 gives -1.
  glUniform2f(mScaleLoc, 2.0f * scale / float(viewW), 2.0f * scale / float(viewH));
  glUniform1i(mSamplerLoc, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mFrameArr.size() * sizeof(GpuVertex)), mFrameArr.data(), GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, u)));
  // GL_TRUE maps the colour bytes 0 to 255 onto 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, r)));
  glEnable(GL_BLEND);
  for (const Batch& b : mBatchArr) {
    // The SDL renderer's blend modes: "blend" keeps straight alpha, "add" adds colour only.
    if (b.blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++mLastBatchCount;
  }
}

}  // namespace fz
