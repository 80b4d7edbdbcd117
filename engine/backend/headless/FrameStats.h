// Per-frame cost of a run: CPU time of the update (input, timers, actions) and time of the draw
// (queue building, SDL calls and the GPU finishing them), summarised as median, 99th percentile
// and maximum (one slow frame is a visible hitch even when the percentile hides it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fz {

class FrameStats {
 public:
  /// CPU time of the calling thread in seconds (the update runs on the main thread only).
  static double threadCpuSeconds();
  /// CPU time of the whole process (the GL rasteriser draws on its own threads).
  static double processCpuSeconds();
  /// Monotonic wall time in seconds.
  static double wallSeconds();

  void addUpdate(double seconds) { mUpdateArr.push_back(seconds); }
  /// One drawn frame; drawCalls is the renderer's draw calls for it (negative: not known).
  void addDraw(double wallSeconds, double cpuSeconds, int drawCalls = -1) {
    mDrawArr.push_back(wallSeconds);
    mDrawCpuArr.push_back(cpuSeconds);
    if (drawCalls >= 0) mDrawCallArr.push_back(double(drawCalls));
  }
  size_t getFrameCount() const { return mUpdateArr.size(); }

  /// The q-quantile (0..1, nearest rank) of the samples; 0 when there are none.
  static double quantile(std::vector<double> samples, double q);
  /// Lines such as "frame-stats update-cpu frames=600 median=0.041ms p99=0.090ms max=0.200ms";
  /// the draw calls per frame, when known, as "frame-stats draw-calls frames=600 median=31 p99=33 max=35
  /// last=31" (last: the frame on screen at the end, the screen a road ends on).
  std::string summary() const;

 private:
  std::vector<double> mUpdateArr, mDrawArr, mDrawCpuArr, mDrawCallArr;
};

}  // namespace fz
