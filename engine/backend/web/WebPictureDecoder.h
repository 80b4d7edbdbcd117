// Pictures from outside (downloads) are decoded by the browser, not by the engine: the fetch
// transport has the browser decode a PNG or JPEG answer before it is handed over and leaves the
// pixels here, keyed by the exact bytes; the engine's untrusted-picture decoder then answers those
// pixels for those bytes and refuses any bytes the browser has not decoded.
#pragma once
#include <string>

#include "engine/io/Image.h"

namespace fz {

class WebPictureDecoder {
 public:
  /// Installs decode() as the engine's decoder for pictures from outside.
  static void install();
  /// Keeps the browser's pixels for these bytes (the last few downloads only).
  static void remember(const std::string& bytes, Image pixels);
  /// The pixels the browser made from exactly these bytes; false when it made none.
  static bool decode(const std::string& bytes, Image& out);
};

}  // namespace fz
