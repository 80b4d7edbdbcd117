#include "engine/io/TextureCache.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/ImagePrefetch.h"

namespace fz {
namespace {
// Decodes without logging: the worker must not touch the log (its sink belongs to the main thread).
bool decodeQuiet(const std::string& name, Image& out) {
  std::string bytes;
  if (!FileUtils::getInstance()->getContents(name, bytes)) return false;
  return decodeImage(bytes, out);
}

void stopAtExit() { TextureCache::getInstance()->shutdown(); }

constexpr int kMaxSide = 8192;  // what decodeImage accepts
}  // namespace

TextureCache* TextureCache::getInstance() {
  // Never destroyed: textures may outlive static destruction order (the backend's destroy hook,
  // queued callbacks); the worker is joined by an exit handler instead.
  static TextureCache* instance = new TextureCache();
  return instance;
}

TextureCache::TextureCache() {
  // Made first so that they are destroyed after the exit handler below has joined the worker.
  MainQueue::getInstance();
  FileUtils::getInstance();
}

static std::function<bool(std::vector<uint8_t>&)> readAgainFrom(const std::string& name) {
  return [name](std::vector<uint8_t>& out) {
    Image again;
    if (!decodeQuiet(name, again)) return false;
    out = std::move(again.rgba);
    return true;
  };
}

Texture* TextureCache::insertTexture(const std::string& name, Image&& img) {
  Texture* t = Texture::createWithRgba(img.width, img.height, std::move(img.rgba), name);
  if (!t) return nullptr;
  // The renderer frees the pixels once uploaded; the file gives them back if it asks again.
  t->setReload(readAgainFrom(name));
  mTextureMap[name] = t;
  return t;
}

Texture* TextureCache::addImage(const std::string& name) {
  if (Texture* t = getTextureForKey(name)) return t;
  Image img;
  // Decoded ahead while the window opened (the first scene's pictures): taken as they are.
  if (ImagePrefetch::getInstance()->take(name, img)) return insertTexture(name, std::move(img));
  std::string bytes;
  int w = 0, h = 0;
  if (!FileUtils::getInstance()->getContents(name, bytes)) {
    logMissingResource(name);
    return nullptr;
  }
  if (mLargeBytes > 0 && readImageHeaderSize(bytes, w, h) && w > 0 && h > 0 && w <= kMaxSide &&
      h <= kMaxSide && size_t(w) * size_t(h) * 4 >= mLargeBytes) {
    // A large picture is decoded when it is first drawn: a scene often makes one it shows only
    // later or never (an overlay, a page far down the map).
    Texture* t = Texture::createUnloaded(w, h, name, readAgainFrom(name));
    mTextureMap[name] = t;
    return t;
  }
  if (!decodeImage(bytes, img)) {
    logMissingResource(name);
    return nullptr;
  }
  return insertTexture(name, std::move(img));
}

void TextureCache::addImageAsync(const std::string& name, std::function<void(Texture*)> callback) {
  if (Texture* t = getTextureForKey(name)) {
    RefPtr<Texture> hold(t);
    MainQueue::getInstance().post([hold, cb = std::move(callback)] {
      if (cb) cb(hold.get());
    });
    return;
  }
  auto& waiting = mPendingMap[name];
  waiting.push_back(std::move(callback));
  if (waiting.size() > 1) return;  // already being decoded; this caller is answered with the first
  request(name);
}

void TextureCache::prefetch(const std::string& name) {
  Texture* t = getTextureForKey(name);
  if (!t || t->isResident() || mPrefetchMap.count(name) || mPendingMap.count(name)) return;
  mPrefetchMap[name] = t;
  request(name);
}

void TextureCache::request(const std::string& name) {
  if (mSynchronous) {
    // Decoded when the queue runs, one picture at a time, so that a screen asking for many
    // (the title's loading) never holds them all decoded at once.
    MainQueue::getInstance().post([this, name] {
      Image img;
      bool ok = decodeQuiet(name, img);
      deliver(name, ok, std::move(img));
    });
    return;
  }
  startWorker();
  {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mRequestArr.push_back(name);
  }
  mQueueCv.notify_one();
}

void TextureCache::deliver(const std::string& name, bool ok, Image&& img) {
  if (auto pf = mPrefetchMap.find(name); pf != mPrefetchMap.end()) {
    RefPtr<Texture> t = pf->second;
    mPrefetchMap.erase(pf);
    // A picture that changed size on disk is not taken; drawing it reads the file again.
    if (ok && !t->isResident()) t->restorePixels(std::move(img.rgba));
    return;  // a prefetch only asks for cached textures, so no load waits on the same name
  }
  auto it = mPendingMap.find(name);
  if (it == mPendingMap.end()) return;
  auto callbacks = std::move(it->second);
  mPendingMap.erase(it);
  Texture* t = getTextureForKey(name);
  if (!t && ok) t = insertTexture(name, std::move(img));
  if (!t) logMissingResource(name);
  RefPtr<Texture> hold(t);  // a callback that empties the cache must not free it under the others
  for (auto& cb : callbacks) {
    if (cb) cb(t);
  }
  // Loaded ahead (the title's loading screen): a large picture keeps only its name and size (its
  // callers may hold it) until it is first drawn or prefetched, so pictures for later screens do
  // not all sit in memory at once.
  if (t && isLarge(t)) t->unload();
}

bool TextureCache::isLarge(const Texture* t) const {
  return mLargeBytes > 0 && t->canReload() &&
         size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4 >= mLargeBytes;
}

bool TextureCache::isLargeAndUnused(const Texture* t) const {
  return isLarge(t) && t->getReferenceCount() == 1;  // the cache's own
}

size_t TextureCache::unloadUnused() {
  size_t freed = 0;
  for (auto& [name, t] : mTextureMap) {
    // Cheapest tests first: this runs every frame over every cached picture.
    if (t->getReferenceCount() != 1 || !t->isResident() || !isLarge(t.get()) || mPrefetchMap.count(name)) continue;
    const size_t bytes = size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4;
    if (t->unload()) freed += bytes;
  }
  return freed;
}

void TextureCache::setSynchronousLoads(bool on) { mSynchronous = on; }

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = mTextureMap.find(name);
  return it == mTextureMap.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* t) {
  if (!t) return;
  for (auto it = mTextureMap.begin(); it != mTextureMap.end();) {
    if (it->second.get() == t) it = mTextureMap.erase(it);
    else ++it;
  }
}

void TextureCache::removeAllTextures() { mTextureMap.clear(); }

void TextureCache::startWorker() {
  if (mWorker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    if (mStopping) return;
  }
  mWorker = std::thread([this] { workerLoop(); });
  static bool registered = (std::atexit(stopAtExit), true);
  (void)registered;
}

void TextureCache::workerLoop() {
  while (true) {
    std::string name;
    {
      std::unique_lock<std::mutex> lock(mQueueMutex);
      mQueueCv.wait(lock, [this] { return mStopping || !mRequestArr.empty(); });
      if (mStopping) return;
      name = std::move(mRequestArr.front());
      mRequestArr.pop_front();
    }
    auto img = std::make_shared<Image>();
    bool ok = decodeQuiet(name, *img);
    MainQueue::getInstance().post([this, name, ok, img] { deliver(name, ok, std::move(*img)); });
  }
}

void TextureCache::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mStopping = true;
    mRequestArr.clear();
  }
  mQueueCv.notify_all();
  if (mWorker.joinable()) mWorker.join();
}

}  // namespace fz
