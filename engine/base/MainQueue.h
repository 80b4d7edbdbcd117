// Results that worker threads (texture loader, HTTP) hand back to the main thread. The director
// drains the queue once per frame, so every callback the game sees runs on the main thread.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace fz {

class MainQueue {
 public:
  static MainQueue& getInstance();
  /// Thread-safe: queue a function for the main thread.
  void post(std::function<void()> fn);
  /// Main thread: run everything queued so far, in order. Returns how many ran.
  size_t drain();
  size_t pending() const;

 private:
  mutable std::mutex mMutex;
  std::vector<std::function<void()>> mTaskArr;
};

}  // namespace fz
