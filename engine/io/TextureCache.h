// Textures by resource name, loaded once. Background loads decode on one worker thread and hand
// the pixels back through the main queue, so textures are created and callbacks run on the main
// thread only (textures are reference counted without locks). Large pictures nothing else holds
// can be unloaded (kept by name and size, without pixels) and read again in the background before
// they are drawn (prefetch), so that pictures off screen do not sit in memory.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace fz {

struct Image;

class TextureCache {
 public:
  static TextureCache* getInstance();

  /// Synchronous, cached by name; nullptr + "missing resource: NAME" when missing or undecodable.
  Texture* addImage(const std::string& name);
  /// Decoded on the worker thread; the callback runs on the main thread when MainQueue is drained,
  /// with nullptr when the picture is missing. A cached name still answers through the queue.
  void addImageAsync(const std::string& name, std::function<void(Texture*)> callback);
  /// Headless determinism: no worker; the picture is decoded by the task posted to MainQueue, in
  /// the order asked, and its callback runs right after.
  void setSynchronousLoads(bool on);
  Texture* getTextureForKey(const std::string& name) const;
  void removeTexture(Texture* t);
  void removeAllTextures();
  /// Background loads asked for and not yet delivered (prefetches included).
  size_t getPendingCount() const { return mPendingMap.size() + mPrefetchMap.size(); }

  /// Pictures of at least this many bytes of pixels (0, the default: none) are large: addImage
  /// gives them unread (decoded when first drawn), a background load unloads them once it has
  /// answered its callers, and unloadUnused() lets them go when nothing but the cache holds them.
  /// Smaller pictures always stay, so the screens loaded ahead open without a wait.
  void setLargePictureBytes(size_t bytes) { mLargeBytes = bytes; }
  /// At least setLargePictureBytes' bytes and reloadable from its file.
  bool isLarge(const Texture* t) const;
  /// Unloads every large cached picture nothing else holds and no prefetch waits for; the bytes
  /// of pixels let go. Meant for the end of a frame, once the autorelease pool is empty.
  size_t unloadUnused();
  /// Reads a cached texture that is not resident again on the worker, so that it is drawable
  /// before it comes into view; nothing when it is resident, not cached, or already on its way.
  /// Headless (synchronous loads) it is read at once and handed over when MainQueue is drained.
  /// A large picture stays only while something (a sprite, a holder) references it.
  void prefetch(const std::string& name);
  /// Whether a prefetch of this name is on its way.
  bool isPrefetching(const std::string& name) const { return mPrefetchMap.count(name) > 0; }

  /// Stops the worker (pending loads are dropped) and joins it; runs at process exit.
  void shutdown();

 private:
  TextureCache();
  void startWorker();
  void workerLoop();
  /// Main thread: turns decoded pixels into a cached texture and answers every waiting callback.
  void deliver(const std::string& name, bool ok, Image&& img);
  Texture* insertTexture(const std::string& name, Image&& img);
  void request(const std::string& name);
  bool isLargeAndUnused(const Texture* t) const;

  // Main-thread state.
  std::map<std::string, RefPtr<Texture>> mTextureMap;
  std::map<std::string, std::vector<std::function<void(Texture*)>>> mPendingMap;
  std::map<std::string, RefPtr<Texture>> mPrefetchMap;
  bool mSynchronous = false;
  size_t mLargeBytes = 0;

  // Shared with the worker.
  std::mutex mQueueMutex;
  std::condition_variable mQueueCv;
  std::deque<std::string> mRequestArr;
  bool mStopping = false;
  std::thread mWorker;
};

}  // namespace fz
