// The instruments the game's sounds are built from: struck bars and bells with inharmonic
// partials, FM bells and electric piano, band-limited pads, formant voices, filtered noise and
// pitch-gliding thumps, plus the edge treatment (tail trim, fades) every effect gets. All
// deterministic: noise comes from seeded generators. With `wrap`, what runs past the end of the
// buffer continues at its start, so that loops carry their tails across the join.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ag::synth {

using Buf = std::vector<float>;

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

Buf silence(double seconds);
double noteHz(double semitonesFromA4);

/// A mallet on a tuned bar: fundamental, a soft octave and the bar's inharmonic partials
/// (2.76, 5.40, 8.93) dying faster the higher they are, and a short noise tick for the strike.
/// `bright` (0..1) scales the upper partials and the tick.
void mallet(Buf& b, double t0, double hz, double amp, double decay, double bright, bool wrap = false);

/// A two-operator FM bell: `ratio` sets the (inharmonic) partials, the index decays from `index`
/// so the tone starts rich and rings out pure.
void fmBell(Buf& b, double t0, double hz, double amp, double decay, double ratio, double index, bool wrap = false);

/// An FM electric piano note held for `dur`, released over `release`.
void epiano(Buf& b, double t0, double dur, double hz, double amp, double release, bool wrap = false);

/// Two slightly detuned band-limited saws with a slow attack: raw pad
/// material, meant to be filtered afterwards.
void padNote(Buf& b, double t0, double dur, double hz, double amp, double attack, double release, bool wrap = false);

/// A pitch-gliding sine from f0 to f1 (exponential over `dur`), decaying exponentially with
/// `decay`, through a soft saturator of strength `drive` (0 = pure) for harmonics.
void thump(Buf& b, double t0, double dur, double f0, double f1, double amp, double decay, double drive,
           bool wrap = false);

/// Noise band-limited between lo and hi Hz, both sweeping linearly to lo1 / hi1 over the burst;
/// envelope: `attack` seconds up, then (1 - t)^shape down to zero at the end.
void noiseBurst(Buf& b, double t0, double dur, double amp, double lo, double hi, double lo1, double hi1,
                uint32_t seed, double attack = 0.002, double shape = 2, bool wrap = false);

/// A voiced sound: a band-limited pulse gliding from f0 to f1 through resonant formant filters
/// (Hz), with a rattle (amplitude modulation at `rattleHz`) like a frog's croak.
void voice(Buf& b, double t0, double dur, double f0, double f1, double amp, const std::vector<double>& formants,
           double rattleHz, double attack = 0.008);

/// Mixes `src` into `dst` from t0 with a gain.
void mix(Buf& dst, const Buf& src, double t0 = 0, double gain = 1, bool wrap = false);

/// A two-pole low-pass run round the loop: the cutoff follows cutoffAt(seconds), and the filter
/// state at the start is the one the end leaves, so the join stays seamless.
void loopLowPass(Buf& b, const std::function<double(double seconds)>& cutoffAt);

/// Readies an effect for shipping: cuts the tail where it has fallen 66 dB below the peak
/// (keeping 10 ms more), fades the last 15 ms out, and shapes the start: a hard start gets a
/// 0.7 ms ramp (no step from silence), a soft one keeps its first 2 ms silent.
void finish(Buf& b, bool hardStart);

/// A look-ahead peak limiter: gain dips smoothly (1.5 ms ahead of a peak, 60 ms release) so that
/// no sample passes `ceiling` (linear). Only the few milliseconds of a strike's transient
/// are touched, which keeps short percussive sounds as loud as longer ones without clipping.
void limit(Buf& b, double ceiling);

/// Multiplies every sample.
void gain(Buf& b, double factor);

}  // namespace ag::synth
