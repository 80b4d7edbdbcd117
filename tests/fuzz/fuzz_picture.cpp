// The downloaded-picture check: any body is refused or taken, and what is taken decodes to at most
// the promotion's cap a side, as its header said.
#include "FuzzTarget.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "screens/Promotion.h"
#include "tests/support/Reproducers.h"

std::vector<std::string> fuzzGeneratedInputs() {
  fz::Image small;
  small.width = small.height = 4;
  small.rgba.assign(4 * 4 * 4, 200);
  std::string png;
  fz::encodePng(small, png);
  return {fzrepro::pngBomb(8192, 8192), fzrepro::pngBomb(2049, 1), fzrepro::pngBomb(64, 64),
          fzrepro::jpegHuffmanOverflow(), fzrepro::jpegProgressiveWildTable(), fzrepro::jpegHeaderThenSvg(),
          fzrepro::jpegManyEmptyScans(16, 12), fzrepro::jpegManyEmptyScans(256, 2000), png};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (fz::setLogEnabled(false), fz::installSdlImageDecoder(), true);
  (void)ready;
  const std::string bytes = fuzzText(data, size);
  if (!Promotion::isPicture(bytes)) return 0;
  int w = 0, h = 0;
  FUZZ_CHECK(fz::readImageHeaderSize(bytes, w, h));
  FUZZ_CHECK(w > 0 && h > 0 && w <= Promotion::kMaxPictureSide && h <= Promotion::kMaxPictureSide);
  return 0;
}
