#include "engine/render/Texture.h"

#include "engine/base/Log.h"

namespace fz {
namespace {
std::function<void(Texture*)>& destroyHook() {
  static std::function<void(Texture*)> h;
  return h;
}
uint64_t gNextId = 1;
}  // namespace

void Texture::setDestroyHook(std::function<void(Texture*)> hook) { destroyHook() = std::move(hook); }

Texture* Texture::createWithRgba(int width, int height, std::vector<uint8_t> pixels,
                                 const std::string& name) {
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) {
    logDebug("texture %s: %dx%d does not match %zu bytes", name.c_str(), width, height, pixels.size());
    return nullptr;
  }
  auto* t = new Texture();
  t->mWidth = width;
  t->mHeight = height;
  t->mPixels = std::move(pixels);
  t->mName = name;
  t->mId = gNextId++;
  t->autorelease();
  return t;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return;
  mWidth = width;
  mHeight = height;
  mPixels = std::move(pixels);
  ++mVersion;
}

Texture::~Texture() {
  if (destroyHook()) destroyHook()(this);
}

}  // namespace fz
