// Measurements on mono PCM, the way the game's sounds are judged before they ship: integrated
// loudness after ITU-R BS.1770 / EBU R128 (K-weighting, 400 ms blocks every 100 ms, absolute gate
// at -70 LUFS and relative gate 10 LU below), true peak on a 4x oversampled signal, the levels at
// both edges, the share of energy in a frequency band, and how a loop's end meets its start.
#pragma once

#include <vector>

namespace sc {

/// The figure given for silence wherever a level in dB is asked for.
constexpr double kSilentDb = -200;

/// Amplitude (1 = full scale) to dBFS; kSilentDb for zero.
double toDb(double amplitude);

/// Integrated loudness in LUFS of a mono signal. A sound shorter than one 400 ms block is measured
/// padded with silence to one block (what a listener hears in that window). kSilentDb when every
/// block is gated out.
double integratedLoudness(const std::vector<float>& pcm, int rate);

/// Highest absolute value of the signal interpolated four times (windowed sinc), in dBTP.
double truePeakDb(const std::vector<float>& pcm);

/// Highest absolute sample in the first or the last `ms` milliseconds, in dBFS.
double startLevelDb(const std::vector<float>& pcm, int rate, double ms = 2);
double endLevelDb(const std::vector<float>& pcm, int rate, double ms = 2);

/// Average power spectrum (Hann-windowed frames of 4096 samples, half overlapping).
struct Spectrum {
  double binHz = 0;
  std::vector<double> power;  // bins 0 .. N/2
  /// Share of the energy (DC left out) in [lo, hi) Hz, 0..1.
  double fraction(double lo, double hi) const;
  /// The frequency of the strongest bin, refined between bins (for a tone: its pitch, to a few
  /// cents when the fundamental dominates).
  double peakHz() const;
};
Spectrum averageSpectrum(const std::vector<float>& pcm, int rate);

/// How a looping signal's end meets its start when it plays again.
struct LoopJoin {
  /// The step from the last sample to the first over the 99.9th percentile of the sample-to-sample
  /// steps inside the loop: about 1 or below when the join is as smooth as the music, far above
  /// for a click.
  double stepRatio = 0;
  /// The quietest 5 ms around the join (60 ms either side) against the median 5 ms level of the
  /// whole loop, in dB: a few dB below zero for music that runs on, far below for a gap.
  double dipDb = 0;
};
LoopJoin loopJoin(const std::vector<float>& pcm, int rate);

}  // namespace sc
