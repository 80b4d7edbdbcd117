// Loudness, peaks, spectra and loop joins; see SoundAnalysis.h.
#include "SoundAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace sc {
namespace {

// One second-order section in direct form I.
struct Biquad {
  // Coefficients are already divided by a0, so step() has no division. The history starts at zero
  // and carries over between calls: use one instance per signal and feed it in order.
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double step(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values move first; the other way round, both history slots would hold the newest
    // sample.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting curve (a high shelf of about +4 dB above 1.5 kHz, then a high-pass near 38 Hz)
// designed for any sample rate from the analogue prototype BS.1770 tabulates at 48 kHz, so that
// 44.1 kHz files are weighted exactly as 48 kHz ones.
std::vector<double> kWeighted(const std::vector<float>& pcm, int rate) {
  const double pi = 3.14159265358979323846;
  double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(pi * f0 / rate);
  double vh = std::pow(10.0, gainDb / 20.0);
  double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  f0 = 38.13547087602444;
  q = 0.5003270373238773;
  k = std::tan(pi * f0 / rate);
  a0 = 1.0 + k / q + k * k;
  // The numerator stays 1, -2, 1 without division by a0, as in the BS.1770 table.
  Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  std::vector<double> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = highPass.step(shelf.step(pcm[i]));
  return out;
}

// The offset is the one BS.1770 defines: a mean square of 0.1 gives -10.691. Callers must rule out
// 0, whose logarithm is minus infinity.
double blockLoudness(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

// In-place radix-2 transform without scaling; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order, so that with 8 values index 1 trades places with 4. The
  // test i < j makes each pair swap once instead of being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    double ang = -2 * 3.14159265358979323846 / double(len);
    std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t j = 0; j < len / 2; ++j) {
        std::complex<double> u = a[i + j], v = a[i + j + len / 2] * w;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

double rms(const std::vector<float>& pcm, long from, long count) {
  const long n = static_cast<long>(pcm.size());
  double sum = 0;
  for (long i = 0; i < count; ++i) {
    // The remainder of a negative number is negative in C++, hence the added n: position -3 of 100
    // becomes 97.
    long at = ((from + i) % n + n) % n;  // wraps, so windows may straddle the loop's join
    sum += double(pcm[size_t(at)]) * pcm[size_t(at)];
  }
  return std::sqrt(sum / double(std::max(1L, count)));
}

}  // namespace

double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : kSilentDb; }

double integratedLoudness(const std::vector<float>& pcm, int rate) {
  // Blocks of 400 ms that start every 100 ms: 19200 and 4800 samples at 48 kHz.
  const size_t block = size_t(rate) * 4 / 10, hop = size_t(rate) / 10;
  std::vector<float> padded = pcm;
  // A sound shorter than one block is filled with silence, so it still yields one block, at a
  // lower loudness.
  if (padded.size() < block) padded.resize(block, 0.0f);
  std::vector<double> k = kWeighted(padded, rate);
  // Running sums of squares make every block a subtraction.
  std::vector<double> cum(k.size() + 1, 0.0);
  for (size_t i = 0; i < k.size(); ++i) cum[i + 1] = cum[i] + k[i] * k[i];
  std::vector<double> blocks;
  for (size_t at = 0; at + block <= k.size(); at += hop) blocks.push_back((cum[at + block] - cum[at]) / double(block));
  // Averages the mean squares of the blocks above the gate, not their decibels. Silent blocks are
  // skipped before the logarithm, and 0 means no block passed.
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double z : blocks) {
      if (z > 0 && blockLoudness(z) > gate) {
        sum += z;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  double absolute = gatedMean(-70);
  if (absolute <= 0) return kSilentDb;
  // The second gate lies 10 below the loudness of the first pass: a first result of -20 drops
  // blocks at or below -30, so pauses do not pull the figure down.
  double relative = gatedMean(blockLoudness(absolute) - 10);
  return relative > 0 ? blockLoudness(relative) : kSilentDb;
}

double truePeakDb(const std::vector<float>& pcm) {
  // Four phases of a Blackman-windowed sinc, 32 taps each: within a few hundredths of a dB of
  // the true inter-sample peak up to a quarter of the sample rate, and never below it by more.
  constexpr int kPhases = 4, kHalf = 16;
  // Built on the first call and shared by later ones.
  static const auto taps = [] {
    std::array<std::array<double, 2 * kHalf>, kPhases> t{};
    const double pi = 3.14159265358979323846;
    for (int p = 0; p < kPhases; ++p) {
      for (int j = 0; j < 2 * kHalf; ++j) {
        // Phase p stands for the point p/4 of a sample after sample i, and tap j weighs sample i +
        // j - 15. The read loop below must use the same offset.
        double x = (j - kHalf + 1) - double(p) / kPhases;  // distance from the output point
        double sinc = x == 0 ? 1.0 : std::sin(pi * x) / (pi * x);
        double w = 0.42 + 0.5 * std::cos(pi * x / (kHalf + 1)) + 0.08 * std::cos(2 * pi * x / (kHalf + 1));
        t[size_t(p)][size_t(j)] = sinc * w;
      }
      // Unity gain at low frequencies for every phase, so that a slow wave reads its own peak.
      double sum = 0;
      for (double v : t[size_t(p)]) sum += v;
      for (double& v : t[size_t(p)]) v /= sum;
    }
    return t;
  }();
  const long n = static_cast<long>(pcm.size());
  double peak = 0;
  for (long i = 0; i < n; ++i) {
    peak = std::max(peak, double(std::fabs(pcm[size_t(i)])));
    // Starts at 1 because phase 0 falls on the sample itself, which has just been measured.
    for (int p = 1; p < kPhases; ++p) {
      double y = 0;
      for (int j = 0; j < 2 * kHalf; ++j) {
        long at = i + j - kHalf + 1;
        // Samples beyond either end count as silence.
        if (at >= 0 && at < n) y += taps[size_t(p)][size_t(j)] * pcm[size_t(at)];
      }
      peak = std::max(peak, std::fabs(y));
    }
  }
  return toDb(peak);
}

double startLevelDb(const std::vector<float>& pcm, int rate, double ms) {
  // Cut to the sound's length; 5 ms at 44.1 kHz is 220 samples. An empty sound leaves the peak at
  // 0, which toDb turns into kSilentDb.
  size_t n = std::min(pcm.size(), size_t(ms * rate / 1000));
  float m = 0;
  for (size_t i = 0; i < n; ++i) m = std::max(m, std::fabs(pcm[i]));
  return toDb(m);
}

double endLevelDb(const std::vector<float>& pcm, int rate, double ms) {
  size_t n = std::min(pcm.size(), size_t(ms * rate / 1000));
  float m = 0;
  for (size_t i = pcm.size() - n; i < pcm.size(); ++i) m = std::max(m, std::fabs(pcm[i]));
  return toDb(m);
}

double Spectrum::fraction(double lo, double hi) const {
  double total = 0, band = 0;
  // Bin 0 is left out, so a constant offset affects neither the band nor the total.
  for (size_t b = 1; b < power.size(); ++b) {
    total += power[b];
    double hz = b * binHz;
    // The upper edge is excluded, so adjoining bands never count a bin twice.
    if (hz >= lo && hz < hi) band += power[b];
  }
  return total > 0 ? band / total : 0;
}

double Spectrum::peakHz() const {
  // The fit needs a neighbour on both sides, so the first and last bins can never be the peak.
  if (power.size() < 3) return 0;
  size_t best = 1;
  for (size_t b = 2; b + 1 < power.size(); ++b)
    if (power[b] > power[best]) best = b;
  // A parabola through the log powers of the peak and its neighbours finds the true centre.
  double a = std::log(power[best - 1] + 1e-30), m = std::log(power[best] + 1e-30), c = std::log(power[best + 1] + 1e-30);
  double denom = a - 2 * m + c;
  // Log powers 1, 3, 2 give a shift of 0.17 bins towards the stronger neighbour; three on a
  // straight line give no shift.
  double shift = denom != 0 ? 0.5 * (a - c) / denom : 0;
  return (double(best) + shift) * binHz;
}

Spectrum averageSpectrum(const std::vector<float>& pcm, int rate) {
  constexpr size_t kSize = 4096;
  Spectrum s;
  s.binHz = double(rate) / kSize;
  s.power.assign(kSize / 2 + 1, 0.0);
  std::vector<float> x = pcm;
  if (x.size() < kSize) x.resize(kSize, 0.0f);
  std::vector<std::complex<double>> frame(kSize);
  // Frames overlap by half, where the Hann windows add up to a constant. A remainder too short for
  // a full frame is not measured.
  for (size_t at = 0; at + kSize <= x.size(); at += kSize / 2) {
    for (size_t i = 0; i < kSize; ++i) {
      double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * double(i) / kSize);
      frame[i] = x[at + i] * w;
    }
    fft(frame);
    // Powers are summed over the frames and not divided by their number, so they grow with length;
    // shares and peak positions are unaffected.
    for (size_t b = 0; b <= kSize / 2; ++b) s.power[b] += std::norm(frame[b]);
  }
  return s;
}

LoopJoin loopJoin(const std::vector<float>& pcm, int rate) {
  LoopJoin j;
  const long n = static_cast<long>(pcm.size());
  // Below 200 ms the default result is returned, which also ensures that the vectors below are not
  // empty.
  if (n < rate / 5) return j;
  std::vector<float> steps(size_t(n - 1));
  for (long i = 0; i + 1 < n; ++i) steps[size_t(i)] = std::fabs(pcm[size_t(i + 1)] - pcm[size_t(i)]);
  // The step that 99.9 % of steps do not exceed, so a few clicks inside the sound do not set the
  // measure.
  auto nth = steps.begin() + long(double(steps.size()) * 0.999);
  std::nth_element(steps.begin(), nth, steps.end());
  // The floor avoids a division by zero in a constant sound.
  double typical = std::max(1e-9, double(*nth));
  j.stepRatio = std::fabs(pcm[0] - pcm[size_t(n - 1)]) / typical;

  // Windows of 5 ms, searched 60 ms to either side of the join: 240 and 2880 samples at 48 kHz.
  const long win = rate / 200, reach = rate * 60 / 1000;
  std::vector<double> levels;
  for (long at = 0; at + win <= n; at += win) levels.push_back(rms(pcm, at, win));
  std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
  double median = levels[levels.size() / 2];
  double quietest = 1e9;
  // Negative starts wrap to the end of the sound inside rms, so the windows run across the join.
  // Half-window steps keep a short gap from being split between two windows.
  for (long at = -reach; at + win <= reach; at += win / 2) quietest = std::min(quietest, rms(pcm, at, win));
  // Negative when the join is quieter than the middle level: 0.05 against 0.1 gives about -6 dB.
  j.dipDb = toDb(quietest) - toDb(median);
  return j;
}

}  // namespace sc
