// The game's sounds: short effects and two looping tunes synthesised as PCM (tones, chords,
// noise bursts with envelopes; a fixed seed, so the same every build) and encoded to MP3 by
// Debian's `lame` command, called with a fixed argument list.
#pragma once

#include <string>
#include <vector>

namespace ag {

struct SoundRecipe {
  std::string name;  // "connect_3.mp3"
  std::vector<float> (*make)(int variant);
  int variant;
};

const std::vector<SoundRecipe>& sounds();

constexpr int kSampleRate = 44100;

/// Synthesises and encodes one sound into dir/name through a temporary WAV in tmpDir.
/// False (with a message on stderr) when lame is missing or fails.
bool writeSound(const SoundRecipe& sound, const std::string& dir, const std::string& tmpDir);

/// A 16-bit mono WAV file of the samples (clipped to [-1, 1]).
bool writeWav(const std::string& path, const std::vector<float>& samples);

}  // namespace ag
