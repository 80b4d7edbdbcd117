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

Texture* TextureCache::insertTexture(const std::string& name, Image&& img) {
  Texture* t = Texture::createWithRgba(img.width, img.height, std::move(img.rgba), name);
  if (!t) return nullptr;
  // The renderer frees the pixels once uploaded; the file gives them back if it asks again.
  t->setReload([name](std::vector<uint8_t>& out) {
    Image again;
    if (!decodeQuiet(name, again)) return false;
    out = std::move(again.rgba);
    return true;
  });
  mTextureMap[name] = t;
  return t;
}

Texture* TextureCache::addImage(const std::string& name) {
  if (Texture* t = getTextureForKey(name)) return t;
  Image img;
  if (!ImagePrefetch::getInstance()->take(name, img) && !decodeQuiet(name, img)) {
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
  if (mSynchronous) {
    auto img = std::make_shared<Image>();
    bool ok = decodeQuiet(name, *img);
    MainQueue::getInstance().post([this, name, ok, img] { deliver(name, ok, std::move(*img)); });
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
