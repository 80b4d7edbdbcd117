// Pictures decoded ahead, each on a thread of its own, for a synchronous load that comes soon
// after: the desktop decodes the first scene's pictures while its window opens. TextureCache's
// addImage takes a prefetched picture (waiting for its decode if it is still under way) instead
// of decoding the file again, so the pixels are the same either way.
#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Image.h"

namespace fz {

class ImagePrefetch {
 public:
  static ImagePrefetch* getInstance();

  /// Main thread: starts decoding each name, found through FileUtils as a load would find it.
  void start(const std::vector<std::string>& names);
  /// Main thread: the prefetched picture of `name`, waited for; false when it was not prefetched
  /// (or no longer is) or its decode failed, and the caller loads it as usual.
  bool take(const std::string& name, Image& out);
  /// Waits for the decodes still running and drops every picture not taken.
  void clear();
  /// Pictures prefetched and not taken yet.
  size_t getPendingCount() const { return mJobArr.size(); }

 private:
  ImagePrefetch() = default;
  struct Job {
    std::string name;
    std::thread thread;
    Image image;  // written by the thread only, read after the join
    bool ok = false;
  };
  std::vector<std::unique_ptr<Job>> mJobArr;
};

}  // namespace fz
