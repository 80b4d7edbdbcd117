// The desktop's decoder for pictures from outside the game (the promotion's download): SDL2_image
// over libpng and libjpeg-turbo, which are fuzzed continuously upstream, instead of the built-in
// stb_image that decodes our own generated resources.
#pragma once

namespace fz {

/// Installs the decoder as the engine's untrusted-picture decoder (setUntrustedImageDecoder).
void installSdlImageDecoder();

}  // namespace fz
