/*
 * Moves a texture between two conditions: pixels in memory, or released and obtainable again
 * through mReload. Creation picks the starting condition, releasePixels and unload let the pixels
 * go, and getPixels, readAgain and restorePixels bring them back. Both reading paths end in
 * readPixels, but only getPixels adds to the late-read count. The destroy hook, id counter and
 * late-read counter are shared by all textures and have no lock.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"

namespace fz {
namespace {
std::function<void(Texture*)>& destroyHook() {
  static std::function<void(Texture*)> h;
  return h;
}
uint64_t gNextId = 1;
uint64_t gLateReads = 0;
}  // namespace

void Texture::setDestroyHook(std::function<void(Texture*)> hook) { destroyHook() = std::move(hook); }

Texture* Texture::createWithRgba(int width, int height, std::vector<uint8_t> pixels,
                                 const std::string& name) {
  // Widening to size_t before multiplying keeps the product out of int range limits; a 2x3 picture
  // needs 24 bytes.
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

Texture* Texture::createUnloaded(int width, int height, const std::string& name,
                                 std::function<bool(std::vector<uint8_t>& out)> reload) {
  if (width <= 0 || height <= 0 || !reload) return nullptr;
  auto* t = new Texture();
  t->mWidth = width;
  t->mHeight = height;
  t->mReleased = true;
  t->mReload = std::move(reload);
  t->mName = name;
  t->mId = gNextId++;
  t->autorelease();
  return t;
}

bool Texture::isOpaque() const {
  if (mOpaque < 0) {
    if (mReleased) return false;  // not known, and reading the file for it is not worth it
    bool opaque = !mPixels.empty();
    // Alpha is every fourth byte starting at index 3, so two pixels check bytes 3 and 7.
    for (size_t i = 3; opaque && i < mPixels.size(); i += 4) opaque = mPixels[i] == 255;
    mOpaque = opaque ? 1 : 0;
  }
  return mOpaque == 1;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> pixels) {
  mOpaque = -1;
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return;
  mWidth = width;
  mHeight = height;
  mPixels = std::move(pixels);
  mReleased = false;
  mReload = nullptr;  // the file no longer holds these pixels
  ++mVersion;
}

void Texture::releasePixels() {
  if (!mReload || mReleased) return;
  // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
  // capacity.
  std::vector<uint8_t>().swap(mPixels);
  mReleased = true;
}

bool Texture::unload() {
  if (!mReload) return false;
  releasePixels();
  if (mBackendHandle && destroyHook()) destroyHook()(this);
  return true;
}

void Texture::restorePixels(std::vector<uint8_t> pixels) {
  // Pixels that arrive after another read or an upload are dropped; mVersion stays, since the
  // picture is the same.
  if (isResident() || pixels.size() != size_t(mWidth) * size_t(mHeight) * 4) return;
  mPixels = std::move(pixels);
  mReleased = false;
}

uint64_t Texture::getLateReadCount() { return gLateReads; }

void Texture::readAgain() {
  if (!isResident()) readPixels();
}

const std::vector<uint8_t>& Texture::getPixels() const {
  if (!mReleased) return mPixels;
  ++gLateReads;
  readPixels();
  return mPixels;
}

void Texture::readPixels() const {
  // Cleared before the read, so a failed reload is not tried again on each call.
  mReleased = false;
  const size_t bytes = size_t(mWidth) * size_t(mHeight) * 4;
  if (!mReload(mPixels) || mPixels.size() != bytes) {
    // The file went away or changed under us: draw nothing rather than stale or short memory.
    logDebug("texture %s: its pixels cannot be read again; drawn transparent", mName.c_str());
    mPixels.assign(bytes, 0);
  }
}

Texture::~Texture() {
  // Unlike unload, this calls the hook even when mBackendHandle is null.
  if (destroyHook()) destroyHook()(this);
}

}  // namespace fz
