#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/Texture.h"

namespace fz {

// What a texture's backend handle points at: the SDL texture and the renderer that made it, so the
// destroy hook reaches the right renderer and a renderer can free everything it made on its way out.
struct SdlRenderer::Upload {
  SDL_Texture* texture = nullptr;
  SdlRenderer* owner = nullptr;
  Texture* source = nullptr;
  size_t index = 0;  // place in the owner's mUploadArr
  int width = 0, height = 0;
};

namespace {
bool overlaps(const SdlRenderer::Box& a, const SdlRenderer::Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether a command paints every pixel of the target with opaque colour: one axis-aligned
// rectangle (two triangles) of a fully opaque texture at full alpha, drawn normally, reaching
// past all four edges. Alpha blending of an opaque source gives the source exactly.
bool coversTarget(const DrawCommand& cmd, const Vertex* all, float scale, float height, float w, float h) {
  if (cmd.vertexCount != 6 || cmd.blend != BlendMode::Alpha || !cmd.texture || !cmd.texture->isOpaque()) return false;
  const Vertex* v = all + cmd.firstVertex;
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (int i = 0; i < 6; ++i) {
    if (v[i].color.a != 255) return false;
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  for (int i = 0; i < 6; ++i)  // every corner on the bounds: a rectangle, not turned
    if ((v[i].x != x0 && v[i].x != x1) || (v[i].y != y0 && v[i].y != y1)) return false;
  // Both triangles of a rectangle use three of its corners each; together they must use all four.
  bool corner[4] = {false, false, false, false};
  for (int i = 0; i < 6; ++i) corner[(v[i].x == x1 ? 1 : 0) + (v[i].y == y1 ? 2 : 0)] = true;
  if (!(corner[0] && corner[1] && corner[2] && corner[3])) return false;
  // In target pixels (y down): left <= 0, right >= w, top <= 0, bottom >= h.
  return x0 * scale <= 0 && x1 * scale >= w && height - y1 * scale <= 0 && height - y0 * scale >= h;
}

void installDestroyHook() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Texture::setDestroyHook([](Texture* t) {
    if (!t->mBackendHandle) return;
    auto* up = static_cast<SdlRenderer::Upload*>(t->mBackendHandle);
    up->owner->forget(t);
  });
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {
  installDestroyHook();
  mWhite = Texture::createWithRgba(1, 1, std::vector<uint8_t>{255, 255, 255, 255}, "<white>");
  mWhite->retain();
  if (getName() == "opengl") mGlFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

SdlRenderer::~SdlRenderer() {
  mWhite->release();
  // Textures may outlive this renderer (the texture cache keeps them to the end of the process);
  // free their uploads now while the SDL renderer is still alive and leave them upload-free.
  while (!mUploadArr.empty()) forget(mUploadArr.back()->source);
}

std::string SdlRenderer::getName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(mRenderer, &info) != 0 || !info.name) return "";
  return info.name;
}

void SdlRenderer::forget(Texture* texture) {
  auto* up = static_cast<Upload*>(texture->mBackendHandle);
  if (!up) return;
  if (up->owner != this) {
    up->owner->forget(texture);
    return;
  }
  SDL_DestroyTexture(up->texture);
  size_t i = up->index;
  mUploadArr[i] = mUploadArr.back();
  mUploadArr[i]->index = i;
  mUploadArr.pop_back();
  mUploadCount = mUploadArr.size();
  texture->mBackendHandle = nullptr;
  texture->mBackendVersion = 0;
  delete up;
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
  if (!texture) texture = mWhite;
  auto* up = static_cast<Upload*>(texture->mBackendHandle);
  if (up && up->owner != this) {
    // Uploaded by another renderer (tests make several): this one needs its own copy.
    up->owner->forget(texture);
    up = nullptr;
  }
  if (up && texture->mBackendVersion == texture->getVersion()) return up->texture;

  int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
  if (up && (up->width != w || up->height != h)) {
    forget(texture);
    up = nullptr;
  }
  if (!up) {
    SDL_Texture* t = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
      logDebug("renderer: cannot upload %s (%dx%d): %s", texture->getName().c_str(), w, h, SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    up = new Upload{t, this, texture, mUploadArr.size(), w, h};
    mUploadArr.push_back(up);
    mUploadCount = mUploadArr.size();
    texture->mBackendHandle = up;
  }
  if (SDL_UpdateTexture(up->texture, nullptr, texture->getPixels().data(), w * 4) != 0)
    logDebug("renderer: cannot update %s: %s", texture->getName().c_str(), SDL_GetError());
  else {
    texture->isOpaque();       // learnt while the pixels are at hand, for covering draws
    texture->releasePixels();  // the upload holds the picture now; a file texture can read it again
  }
  texture->mBackendVersion = texture->getVersion();
  return up->texture;
}

void SdlRenderer::flush(SDL_Texture* texture, BlendMode blend) {
  if (mVertexArr.empty()) return;
  if (texture) {
    SDL_SetTextureBlendMode(texture, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(mRenderer, texture, mVertexArr.data(), int(mVertexArr.size()), nullptr, 0);
    ++mLastBatchCount;
  }
  mVertexArr.clear();
}

void SdlRenderer::render(const RenderQueue& queue, Color4B clear) {
  int outW = 0, outH = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(mRenderer))
    SDL_QueryTexture(target, nullptr, nullptr, &outW, &outH);
  else
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
  // The running scene's area, whole, in the target; a target of another shape shows bars.
  const Director::Viewport view = Director::getInstance()->fitViewport(float(outW), float(outH));
  const float scale = view.scale;
  const float left = view.x;
  const float height = float(outH) - view.y;

  SDL_SetRenderDrawColor(mRenderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderSetClipRect(mRenderer, nullptr);
  SDL_RenderClear(mRenderer);
  mLastBatchCount = 0;
  if (!view.fills) {
    // Nothing drawn outside the scene's area (pictures wider than it, windows sliding in).
    SDL_Rect clip{int(view.x), int(float(outH) - view.y - std::ceil(view.height)), int(std::ceil(view.width)),
                  int(std::ceil(view.height))};
    SDL_RenderSetClipRect(mRenderer, &clip);
  }

  // Order-preserving batching: a command joins an earlier batch of its texture and blend when it
  // overlaps nothing drawn since that batch (draws with no pixel in common can swap places without
  // any visible change); otherwise it opens a batch of its own. The look back is bounded so that a
  // frame of many overlapping quads costs no more than a few comparisons per quad.
  constexpr size_t kLookBackBatches = 48;
  constexpr size_t kLookBackBoxes = 2048;
  const std::vector<Vertex>& verts = queue.getVertices();
  const std::vector<DrawCommand>& cmds = queue.getCommands();
  // An opaque picture drawn over the whole target (a screen's full background) hides everything
  // drawn before it: those draws are left out, pixel for pixel the same frame.
  size_t first = 0;
  for (size_t i = cmds.size(); i-- > 0;) {
    if (coversTarget(cmds[i], verts.data(), scale, height, float(outW), float(outH))) {
      first = i;
      break;
    }
  }
  size_t used = 0;
  for (size_t ci = first; ci < cmds.size(); ++ci) {
    const DrawCommand& cmd = cmds[ci];
    SDL_Texture* tex = textureFor(cmd.texture);
    if (!tex || cmd.vertexCount == 0) continue;
    const Vertex* in = verts.data() + cmd.firstVertex;
    // The box a rasteriser may touch: the vertices' bounds and one pixel around them.
    Box box{left + in[0].x * scale, height - in[0].y * scale, left + in[0].x * scale, height - in[0].y * scale};
    for (uint32_t i = 1; i < cmd.vertexCount; ++i) {
      const float x = left + in[i].x * scale, y = height - in[i].y * scale;
      box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
    }
    box.x0 -= 1, box.y0 -= 1, box.x1 += 1, box.y1 += 1;
    // Wholly outside the target it draws no pixel: leaving it out changes nothing on screen and
    // keeps it from splitting batches (clouds drifting past an edge, the map's far icons).
    if (box.x1 <= 0 || box.y1 <= 0 || box.x0 >= float(outW) || box.y0 >= float(outH)) continue;

    Batch* into = nullptr;
    size_t compared = 0;
    for (size_t b = used; b > 0 && used - b < kLookBackBatches; --b) {
      Batch& candidate = mBatchArr[b - 1];
      if (candidate.texture == tex && candidate.blend == cmd.blend) {
        into = &candidate;
        break;
      }
      bool blocked = compared + candidate.boxes.size() > kLookBackBoxes;
      for (size_t k = 0; !blocked && k < candidate.boxes.size(); ++k) blocked = overlaps(candidate.boxes[k], box);
      compared += candidate.boxes.size();
      if (blocked) break;
    }
    if (!into) {
      if (used == mBatchArr.size()) mBatchArr.emplace_back();
      into = &mBatchArr[used++];
      into->texture = tex;
      into->blend = cmd.blend;
      into->vertices.clear();
      into->boxes.clear();
    }
    into->boxes.push_back(box);
    size_t base = into->vertices.size();
    into->vertices.resize(base + cmd.vertexCount);
    SDL_Vertex* out = into->vertices.data() + base;
    for (uint32_t i = 0; i < cmd.vertexCount; ++i) {
      out[i].position.x = left + in[i].x * scale;
      out[i].position.y = height - in[i].y * scale;
      out[i].color = SDL_Color{in[i].color.r, in[i].color.g, in[i].color.b, in[i].color.a};
      out[i].tex_coord.x = in[i].u;
      out[i].tex_coord.y = in[i].v;
    }
  }
  for (size_t b = 0; b < used; ++b) {
    Batch& batch = mBatchArr[b];
    mVertexArr.swap(batch.vertices);
    flush(batch.texture, batch.blend);
    mVertexArr.swap(batch.vertices);  // keep both buffers' memory for the next frame
  }
}

bool SdlRenderer::readPixels(Image& out) {
  int w = 0, h = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(mRenderer))
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  else
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
    logDebug("renderer: cannot read pixels: %s", SDL_GetError());
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba = std::move(px);
  return true;
}

bool SdlRenderer::captureFrame(Image& out) {
  // A capture is not the frame on screen: the director's idea of what the window shows stays.
  Director::getInstance()->drawFrameTo(this);
  if (!readPixels(out)) return false;
  // A screen has no transparency; the read-back alpha depends on the framebuffer format.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool SdlRenderer::saveFrame(const std::string& path, std::string& error) {
  Image img;
  if (!captureFrame(img)) {
    error = "cannot read the frame back";
    return false;
  }
  // The path comes from a script: only a regular file is ever written or replaced there, and no
  // folder is made for it.
  std::string png;
  if (!encodePng(img, png)) {
    error = "cannot encode the frame";
    return false;
  }
  return FileUtils::writeRegularFileAtomic(path, png, 0644, error);
}

void SdlRenderer::finish() {
  SDL_RenderFlush(mRenderer);
  if (mGlFinish) mGlFinish();
}

}  // namespace fz
