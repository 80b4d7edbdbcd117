/*
 * Collects functions under a mutex and runs them in batches on the thread that drains.
 */
#include "engine/base/MainQueue.h"

namespace fz {

MainQueue& MainQueue::getInstance() {
  static MainQueue q;
  return q;
}

void MainQueue::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mMutex);
  mTaskArr.push_back(std::move(fn));
}

size_t MainQueue::drain() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    tasks.swap(mTaskArr);
  }
  // Run without the lock, so a task may call post() itself; what it adds waits for the next drain.
  for (auto& t : tasks) t();
  return tasks.size();
}

size_t MainQueue::pending() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mTaskArr.size();
}

}  // namespace fz
