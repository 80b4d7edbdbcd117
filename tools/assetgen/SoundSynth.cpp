// Instruments and edge treatment; see SoundSynth.h.
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace ag::synth {
namespace {

// Instruments add themselves sample by sample into a shared mono buffer through put, which decides
// what happens at the buffer's edges. Since they only add, layers can be rendered in any order.
// Oscillator phases, filter memories and noise seeds live inside each call, so the same arguments
// give the same samples. The whole-buffer steps at the end (loop filter, trimming and fades,
// limiter, gain) rewrite what is already there, so they belong after the last instrument.
long sampleAt(double t) { return std::lround(t * kRate); }

// Adds v at start + i; false once past the end of a buffer that does not wrap.
inline bool put(Buf& b, long start, long i, double v, bool wrap) {
  // The double modulo also brings negative positions into range: with n = 100, -5 becomes 95 and
  // 105 becomes 5. A wrapping buffer must not be empty, as n is the divisor.
  long idx = start + i;
  const long n = static_cast<long>(b.size());
  if (wrap) idx = ((idx % n) + n) % n;
  else if (idx >= n) return false;
  // Without wrapping, a position before the buffer is skipped but still returns true, so a note
  // starting too early keeps running until its audible part.
  if (idx >= 0) b[size_t(idx)] += static_cast<float>(v);
  return true;
}

// A linear congruential generator that relies on unsigned overflow wrapping at 32 bits, which
// makes each seed's noise repeatable.
struct Rng {
  uint32_t x;
  explicit Rng(uint32_t seed) : x(seed * 2654435761u + 12345u) {}
  double next() {  // -1..1
    x = x * 1664525u + 1013904223u;
    // The low 8 bits are dropped because they repeat soonest in such a generator; the result runs
    // from -1 to just below 1.
    return (x >> 8) / double(1 << 24) * 2 - 1;
  }
};

// RBJ band-pass (constant peak gain) for formants.
struct BandPass {
  // There is no b1 because it is zero for this filter. The x and y fields remember the last two
  // inputs and outputs, so each formant needs its own instance.
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(double hz, double q) {
    double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double step(double x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Raised-cosine rise from 0 to 1, at 0.5 halfway through. Only the ratio t / attack counts, so any
// unit works if both share it: finish passes sample counts.
double smoothAttack(double t, double attack) {
  if (attack <= 0 || t >= attack) return 1;
  return 0.5 - 0.5 * std::cos(kPi * t / attack);
}

}  // namespace

Buf silence(double seconds) { return Buf(size_t(sampleAt(seconds)), 0.0f); }

double noteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

void mallet(Buf& b, double t0, double hz, double amp, double decay, double bright, bool wrap) {
  struct Partial {
    double ratio, level, decayScale;
  };
  const Partial partials[] = {{1.0, 1.0, 1.0},
                              {2.0, 0.22 * bright, 0.55},
                              {2.76, 0.30 * bright, 0.32},
                              {5.40, 0.16 * bright, 0.16},
                              {8.93, 0.08 * bright, 0.08}};
  const long s0 = sampleAt(t0);
  // After 8 decays the fundamental is down to e^-8, about 0.0003. The 1e-5 cut-off below takes
  // 11.5 decays, so it only shortens the faster partials: the last one, at 0.08 of the decay,
  // stops after 0.92.
  const long len = sampleAt(decay * 8);
  for (const Partial& p : partials) {
    double f = hz * p.ratio;
    // High partials are dropped before they can fold back as aliases: at 2000 Hz the 8.93 partial
    // would be 17860 Hz. A bright of 0 leaves only the fundamental.
    if (f > 16000 || p.level <= 0) continue;
    double d = decay * p.decayScale;
    double w = 2 * kPi * f / kRate;
    for (long i = 0; i < len; ++i) {
      double t = double(i) / kRate;
      double env = std::exp(-t / d);
      if (env < 1e-5) break;
      if (!put(b, s0, i, amp * p.level * env * smoothAttack(t, 0.0015) * std::sin(w * i), wrap)) break;
    }
  }
  // The strike: 5 ms of noise around 3-7 kHz, a little over the fundamental's attack.
  noiseBurst(b, t0, 0.006, amp * 0.35 * (0.3 + bright), 2500, 8000, 2000, 6000, uint32_t(hz * 7), 0.0008, 3, wrap);
}

void fmBell(Buf& b, double t0, double hz, double amp, double decay, double ratio, double index, bool wrap) {
  const long s0 = sampleAt(t0);
  const long len = sampleAt(decay * 8);
  const double wc = 2 * kPi * hz / kRate, wm = wc * ratio;
  for (long i = 0; i < len; ++i) {
    double t = double(i) / kRate;
    double env = std::exp(-t / decay);
    if (env < 1e-5) break;
    // The modulation fades about three times faster than the loudness, so a bright strike mellows
    // towards a plain sine.
    double idx = index * std::exp(-t / (decay * 0.35));
    double v = std::sin(wc * i + idx * std::sin(wm * i));
    if (!put(b, s0, i, amp * env * smoothAttack(t, 0.002) * v, wrap)) break;
  }
}

void epiano(Buf& b, double t0, double dur, double hz, double amp, double release, bool wrap) {
  const long s0 = sampleAt(t0);
  const long len = sampleAt(dur + release * 6);
  const double w = 2 * kPi * hz / kRate;
  for (long i = 0; i < len; ++i) {
    double t = double(i) / kRate;
    double env = std::exp(-t / (dur * 1.5 + 0.2));
    // The release multiplies the running decay and equals 1 at t = dur, so the level doesn't jump
    // when the key lifts.
    if (t > dur) env *= std::exp(-(t - dur) / release);
    if (env < 1e-5) break;
    double idx = 0.25 + 1.6 * std::exp(-t / 0.12);
    double v = std::sin(w * i + idx * std::sin(w * i)) + 0.12 * std::sin(14 * w * i) * std::exp(-t / 0.015);
    if (!put(b, s0, i, amp * env * smoothAttack(t, 0.003) * v, wrap)) break;
  }
}

void padNote(Buf& b, double t0, double dur, double hz, double amp, double attack, double release, bool wrap) {
  const long s0 = sampleAt(t0);
  const long len = sampleAt(dur + release);
  // Saws with polyBLEP corrections at the wrap: alias-free enough under the pad's low-pass.
  auto blep = [](double t, double dt) {
    // The phase t lies in 0..1. Just after the wrap the correction starts at -1, which turns the
    // saw's -1 into 0, the middle of its jump; just before the wrap it climbs towards 1. This
    // spreads the jump over two samples.
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
      t = (t - 1) / dt;
      return t * t + t + t + 1;
    }
    return 0.0;
  };
  double phase[2] = {0.0, 0.37};
  // The saws sit 6 cents above and below the note and so beat slowly, about 1.8 times a second at
  // middle C.
  const double step[2] = {hz * std::pow(2.0, 6 / 1200.0) / kRate, hz * std::pow(2.0, -6 / 1200.0) / kRate};
  for (long i = 0; i < len; ++i) {
    double t = double(i) / kRate;
    double env = smoothAttack(t, attack);
    if (t > dur) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - dur) / release));
    double v = 0;
    for (int o = 0; o < 2; ++o) {
      v += 2 * phase[o] - 1 - blep(phase[o], step[o]);
      phase[o] += step[o];
      if (phase[o] >= 1) phase[o] -= 1;
    }
    if (!put(b, s0, i, amp * 0.35 * env * v, wrap)) break;
  }
}

void thump(Buf& b, double t0, double dur, double f0, double f1, double amp, double decay, double drive, bool wrap) {
  const long s0 = sampleAt(t0);
  const long len = sampleAt(dur);
  double phase = 0;
  // Dividing by tanh(drive) keeps the peak at 1 however hard the sine is driven. A drive of 0
  // skips the shaping, which would otherwise divide by zero.
  const double norm = drive > 0 ? std::tanh(drive) : 1;
  for (long i = 0; i < len; ++i) {
    double t = double(i) / kRate;
    // The glide is even in pitch, not in hertz: 95 to 38 Hz passes 60 Hz halfway. Both frequencies
    // must be above zero.
    double f = f0 * std::pow(f1 / f0, std::min(1.0, t / dur));
    // Phase is summed step by step because the frequency moves; sin(2 * pi * f * t) would give the
    // wrong pitch during a glide.
    phase += 2 * kPi * f / kRate;
    double v = std::sin(phase);
    if (drive > 0) v = std::tanh(drive * v) / norm;
    double env = std::exp(-t / decay) * smoothAttack(t, 0.0012) * std::min(1.0, (dur - t) / 0.01);
    if (!put(b, s0, i, amp * env * v, wrap)) break;
  }
}

void noiseBurst(Buf& b, double t0, double dur, double amp, double lo, double hi, double lo1, double hi1,
                uint32_t seed, double attack, double shape, bool wrap) {
  const long s0 = sampleAt(t0);
  const long len = sampleAt(dur);
  Rng rng(seed);
  double l1 = 0, l2 = 0, h1 = 0, h2 = 0;
  for (long i = 0; i < len; ++i) {
    double u = double(i) / len, t = double(i) / kRate;
    double white = rng.next();
    // Both band edges move linearly over the burst, so the coefficients are recomputed per sample:
    // an upper edge going from 4200 to 700 Hz is at 2450 halfway.
    double aHi = 1 - std::exp(-2 * kPi * (hi + (hi1 - hi) * u) / kRate);
    double aLo = 1 - std::exp(-2 * kPi * (lo + (lo1 - lo) * u) / kRate);
    l1 += aHi * (white - l1);  // low-pass at `hi`
    l2 += aHi * (l1 - l2);
    h1 += aLo * (l2 - h1);  // minus a low-pass at `lo`: what remains is the band
    h2 += aLo * (h1 - h2);
    double env = smoothAttack(t, attack) * std::pow(1 - u, shape);
    if (!put(b, s0, i, amp * 2.2 * (l2 - h2) * env, wrap)) break;
  }
}

void voice(Buf& b, double t0, double dur, double f0, double f1, double amp, const std::vector<double>& formants,
           double rattleHz, double attack) {
  const long s0 = sampleAt(t0);
  const long len = sampleAt(dur);
  std::vector<BandPass> filters;
  for (double f : formants) filters.emplace_back(f, 5.0);
  double phase = 0;
  for (long i = 0; i < len; ++i) {
    double t = double(i) / kRate, u = t / dur;
    double f = f0 * std::pow(f1 / f0, u);
    phase += 2 * kPi * f / kRate;
    // A glottal-like source: harmonics falling 6 dB per octave up to 6 kHz.
    double src = 0;
    int k = 1;
    // A falling pitch gains harmonics until the cap: 28 fit below 6 kHz at 210 Hz, while 85 Hz
    // stops at 40.
    for (; k * f < 6000 && k <= 40; ++k) src += std::sin(k * phase) / k;
    double out = 0.35 * src;  // some of the raw source for body
    for (size_t j = 0; j < filters.size(); ++j) out += filters[j].step(src) * (j == 0 ? 1.6 : 1.2);
    // Squared below, this swings the level between 0.16 and 1. A rattleHz of 0 holds it steady at
    // 0.49.
    double rattle = 0.7 + 0.3 * std::sin(2 * kPi * rattleHz * t);
    double env = smoothAttack(t, attack) * std::min(1.0, (dur - t) / 0.03) * rattle * rattle;
    if (!put(b, s0, i, amp * env * out, false)) break;
  }
}

void mix(Buf& dst, const Buf& src, double t0, double g, bool wrap) {
  const long s0 = sampleAt(t0);
  for (size_t i = 0; i < src.size(); ++i)
    if (!put(dst, s0, long(i), src[i] * g, wrap)) break;
}

// cutoffAt receives seconds from the loop's start and must come round to the same value at its
// end, or the seam becomes audible; tune's 16-beat period fits its 48 and 64 beat loops whole.
void loopLowPass(Buf& b, const std::function<double(double)>& cutoffAt) {
  const size_t n = b.size();
  // A separate output is needed because the second pass must read the unfiltered input again.
  Buf out(n);
  double y1 = 0, y2 = 0;
  // Two passes round the loop: the first only settles the filter into the state the loop's
  // end leaves it in.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      double a = 1 - std::exp(-2 * kPi * cutoffAt(double(i) / kRate) / kRate);
      y1 += a * (b[i] - y1);
      y2 += a * (y1 - y2);
      if (pass == 1) out[i] = static_cast<float>(y2);
    }
  }
  b.swap(out);
}

void finish(Buf& b, bool hardStart) {
  if (b.empty()) return;
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  // -66 dB is about 0.0005 of the peak. For an all-zero buffer the floor is 0 and nothing counts
  // as below it, so the length stays.
  const float floor = peak * static_cast<float>(std::pow(10.0, -66 / 20.0));
  size_t last = b.size();
  while (last > 0 && std::fabs(b[last - 1]) < floor) --last;
  // Only 10 ms are kept after the last audible sample, so the 15 ms fade also covers the final 5
  // ms of sound.
  b.resize(std::min(b.size(), last + size_t(sampleAt(0.010))));
  const size_t fadeOut = std::min(b.size(), size_t(sampleAt(0.015)));
  for (size_t i = 0; i < fadeOut; ++i) {
    double u = double(i + 1) / fadeOut;  // 0 just before the fade, 1 at the last sample
    b[b.size() - fadeOut + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * u));
  }
  if (hardStart) {
    const size_t ramp = size_t(sampleAt(0.0007));
    for (size_t i = 0; i < std::min(ramp, b.size()); ++i) b[i] *= static_cast<float>(smoothAttack(double(i), double(ramp)));
  } else {
    // These samples are overwritten, not faded, so a soft-start recipe must begin later than 2 ms;
    // kLead sees to that.
    const size_t quiet = size_t(sampleAt(0.002));
    for (size_t i = 0; i < std::min(quiet, b.size()); ++i) b[i] = 0;
  }
}

void limit(Buf& b, double ceiling) {
  const size_t n = b.size();
  const long ahead = sampleAt(0.0015);
  std::vector<double> need(n, 1.0);
  for (size_t i = 0; i < n; ++i) {
    double a = std::fabs(b[i]);
    if (a > ceiling) need[i] = ceiling / a;
  }
  // Each dip is reached over `ahead` samples with a raised-cosine ramp before the peak, then
  // released exponentially.
  std::vector<double> g(n, 1.0);
  for (size_t i = 0; i < n; ++i) {
    if (need[i] >= 1) continue;
    for (long k = -ahead; k <= 0; ++k) {
      long j = long(i) + k;
      if (j < 0) continue;
      double w = 0.5 - 0.5 * std::cos(kPi * double(-k) / double(ahead));  // 0 at the peak, 1 furthest
      // Overlapping dips keep the deepest gain. With a ceiling of 0.8 and a peak of 1.0, the gain
      // is 0.9 halfway down the ramp and 0.8 at the peak.
      g[size_t(j)] = std::min(g[size_t(j)], need[i] + (1 - need[i]) * w);
    }
  }
  const double release = 1 - std::exp(-1.0 / (0.06 * kRate));
  double level = 1;
  for (size_t i = 0; i < n; ++i) {
    // Drops are followed at once, since g already holds the ramp; recovery takes a 60 ms time
    // constant. The level never exceeds g, which keeps samples within the ceiling, though peaks
    // between samples can still pass it.
    level = g[i] < level ? g[i] : level + (g[i] - level) * release;
    b[i] = static_cast<float>(b[i] * level);
  }
}

// Nothing is clamped, so raising the level can exceed full scale until limit runs.
void gain(Buf& b, double factor) {
  for (float& v : b) v = static_cast<float>(v * factor);
}

}  // namespace ag::synth
