/*
 * Reads the CPU and monotonic clocks in seconds and reduces the recorded per-frame samples to text
 * lines. Times are held in seconds and become milliseconds only when line() prints them. summary()
 * gets its figures from quantile(), which works on its own copy of the samples, so the recorded
 * frame order survives.
 */
#include "engine/backend/headless/FrameStats.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace fz {
namespace {
double clockSeconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string line(const char* name, const std::vector<double>& samples) {
  char buf[192];
  std::snprintf(buf, sizeof buf, "frame-stats %s frames=%zu median=%.3fms p99=%.3fms max=%.3fms\n", name,
                samples.size(), FrameStats::quantile(samples, 0.5) * 1e3, FrameStats::quantile(samples, 0.99) * 1e3,
                FrameStats::quantile(samples, 1.0) * 1e3);
  return buf;
}
}  // namespace

double FrameStats::threadCpuSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }
double FrameStats::processCpuSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double FrameStats::wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double FrameStats::quantile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  q = std::clamp(q, 0.0, 1.0);
  // Nearest rank: the smallest sample with at least q of the samples at or below it.
  size_t rank = size_t(std::ceil(q * double(samples.size())));
  // Four samples at q 0.5 give rank 2 and index 1: the lower middle sample, not an average. At q 0
  // the rank is 0, and subtracting from it would wrap.
  size_t index = rank == 0 ? 0 : rank - 1;
  // Only the element at index has to land in its sorted place, so a full sort is not needed.
  std::nth_element(samples.begin(), samples.begin() + long(index), samples.end());
  return samples[index];
}

std::string FrameStats::summary() const {
  std::string out = line("update-cpu", mUpdateArr);
  // addDraw fills both draw lists together, so one check covers the two lines.
  if (!mDrawArr.empty()) {
    out += line("draw-wall", mDrawArr);
    out += line("draw-cpu", mDrawCpuArr);
  }
  if (!mDrawCallArr.empty()) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frame-stats draw-calls frames=%zu median=%.0f p99=%.0f max=%.0f last=%.0f\n",
                  mDrawCallArr.size(), quantile(mDrawCallArr, 0.5), quantile(mDrawCallArr, 0.99),
                  quantile(mDrawCallArr, 1.0), mDrawCallArr.back());
    out += buf;
  }
  return out;
}

}  // namespace fz
