// Decodes an MP3 into mono float PCM with libmpg123, the decoder Debian's SDL_mixer plays MP3s
// with, and reads the encoder's gapless information (LAME tag: encoder delay and padding).
#pragma once

#include <string>
#include <vector>

namespace sc {

struct DecodedSound {
  int rate = 0;
  std::vector<float> pcm;  // mono; multi-channel files are mixed down
};

/// With `gapless`, the LAME tag's delay and padding are cut away, as SDL_mixer plays the file;
/// without, the raw decoder output is kept, as a decoder that ignores the tag would give it.
/// False, with `error` set, when the file cannot be read or decoded.
bool decodeMp3(const std::string& path, DecodedSound& out, bool gapless = true, std::string* error = nullptr);

/// What the LAME (Info/Xing) tag in the first frame says.
struct LameTag {
  int frames = 0;   // MPEG frames after the tag frame
  int delay = 0;    // encoder delay in samples, before the decoder's own 529
  int padding = 0;  // samples added at the end to fill the last frame
  int samplesPerFrame = 1152;
};

/// False when the data has no LAME tag.
bool readLameTag(const std::string& data, LameTag& tag);

}  // namespace sc
