#include "engine/io/ImagePrefetch.h"

#include <cstdlib>

#include "engine/io/FileUtils.h"

namespace fz {
namespace {
void clearAtExit() { ImagePrefetch::getInstance()->clear(); }
}  // namespace

ImagePrefetch* ImagePrefetch::getInstance() {
  // Never destroyed: an exit handler joins the threads while FileUtils still exists.
  static ImagePrefetch* instance = [] {
    FileUtils::getInstance();
    std::atexit(clearAtExit);
    return new ImagePrefetch();
  }();
  return instance;
}

void ImagePrefetch::start(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    auto job = std::make_unique<Job>();
    job->name = name;
    Job* j = job.get();
    // The thread neither logs nor touches anything but its job: a missing or damaged file is
    // reported by the load that finds the job failed and reads the file itself.
    j->thread = std::thread([j] {
      std::string bytes;
      j->ok = FileUtils::getInstance()->getContents(j->name, bytes) && decodeImage(bytes, j->image);
    });
    mJobArr.push_back(std::move(job));
  }
}

bool ImagePrefetch::take(const std::string& name, Image& out) {
  for (auto it = mJobArr.begin(); it != mJobArr.end(); ++it) {
    if ((*it)->name != name) continue;
    std::unique_ptr<Job> job = std::move(*it);
    mJobArr.erase(it);
    job->thread.join();
    if (!job->ok) return false;
    out = std::move(job->image);
    return true;
  }
  return false;
}

void ImagePrefetch::clear() {
  for (auto& job : mJobArr) job->thread.join();
  mJobArr.clear();
}

}  // namespace fz
