// The game's sounds: short effects, jingles and two looping tunes synthesised as PCM (the
// instruments of SoundSynth.h; fixed seeds, so the same every build), levelled to a loudness
// target per group with the true peak kept under -1 dBFS, and encoded to MP3 by Debian's `lame`
// command, called with a fixed argument list (its gapless tag lets decoders cut the encoder's
// delay and padding, so loops join seamlessly).
#pragma once

#include <string>
#include <vector>

namespace ag {

struct SoundRecipe {
  std::string name;  // "connect_3.mp3"
  std::vector<float> (*make)(int variant);
  int variant;
  double lufs;             // integrated loudness the file is levelled to
  bool hardStart = false;  // a percussive start (pop, click, blast) rather than a soft one
  bool loop = false;       // music: plays round and round, so no fades at the edges
};

/// Loudness targets: effects and link tones sit together, jingles a little above the music.
constexpr double kEffectLufs = -16, kJingleLufs = -14, kMusicLufs = -15;
/// The highest true peak a shipped file may reach.
constexpr double kMaxTruePeakDb = -1;

const std::vector<SoundRecipe>& sounds();

constexpr int kSampleRate = 44100;

/// Synthesises, levels and encodes one sound into dir/name through a temporary WAV in tmpDir,
/// then decodes the MP3 to correct its level once more (encoding moves loudness and peaks a
/// little).
/// False (with a message on stderr) when lame is missing or fails.
bool writeSound(const SoundRecipe& sound, const std::string& dir, const std::string& tmpDir);

/// A 16-bit mono WAV file of the samples (clipped to [-1, 1]).
bool writeWav(const std::string& path, const std::vector<float>& samples);

}  // namespace ag
