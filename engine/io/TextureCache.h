// Textures by resource name, loaded once. Background loads decode on one worker thread and hand
// the pixels back through the main queue, so textures are created and callbacks run on the main
// thread only (textures are reference counted without locks).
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
  /// Headless determinism: decode inside addImageAsync; the callback is still posted to MainQueue.
  void setSynchronousLoads(bool on);
  Texture* getTextureForKey(const std::string& name) const;
  void removeTexture(Texture* t);
  void removeAllTextures();
  /// Background loads asked for and not yet delivered.
  size_t getPendingCount() const { return mPendingMap.size(); }

  /// Stops the worker (pending loads are dropped) and joins it; runs at process exit.
  void shutdown();

 private:
  TextureCache();
  void startWorker();
  void workerLoop();
  /// Main thread: turns decoded pixels into a cached texture and answers every waiting callback.
  void deliver(const std::string& name, bool ok, Image&& img);
  Texture* insertTexture(const std::string& name, Image&& img);

  // Main-thread state.
  std::map<std::string, RefPtr<Texture>> mTextureMap;
  std::map<std::string, std::vector<std::function<void(Texture*)>>> mPendingMap;
  bool mSynchronous = false;

  // Shared with the worker.
  std::mutex mQueueMutex;
  std::condition_variable mQueueCv;
  std::deque<std::string> mRequestArr;
  bool mStopping = false;
  std::thread mWorker;
};

}  // namespace fz
