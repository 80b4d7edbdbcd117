#include "engine/io/Image.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"

namespace fz {
namespace {
constexpr int kMaxSide = 8192;
constexpr size_t kMaxFileBytes = 64u << 20;

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}
}  // namespace

bool decodeImage(const std::string& bytes, Image& out) {
  if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return false;
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = int(bytes.size());
  int w = 0, h = 0, comp = 0;
  // Read the header first: a hostile header must not make us allocate gigabytes.
  if (!stbi_info_from_memory(data, len, &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

namespace {
UntrustedImageDecoder sUntrustedDecoder = nullptr;
void (*sDecoderThreadDone)() = nullptr;

uint32_t bigEndian32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}

bool readPngSize(const std::string& b, int& w, int& h) {
  // Signature, then the IHDR chunk, which a PNG must start with: length 13, "IHDR", width, height.
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.size() < 33 || b.compare(0, 8, kSignature, 8) != 0) return false;
  if (bigEndian32(b, 8) != 13 || b.compare(12, 4, "IHDR") != 0) return false;
  uint32_t uw = bigEndian32(b, 16), uh = bigEndian32(b, 20);
  if (uw == 0 || uh == 0 || uw > uint32_t(INT_MAX) || uh > uint32_t(INT_MAX)) return false;
  w = int(uw);
  h = int(uh);
  return true;
}

// Every chunk must lie inside the bytes: libpng skips an unknown chunk by reading and checksumming
// as many bytes as its length claims, which for a 2 GB claim in a 300-byte body takes seconds.
bool pngChunksFit(const std::string& b) {
  size_t at = 8;
  while (at < b.size()) {
    if (b.size() - at < 12) return false;
    uint32_t len = bigEndian32(b, at);
    if (len > 0x7FFFFFFFu || size_t(len) > b.size() - at - 12) return false;
    if (b.compare(at + 4, 4, "IEND") == 0) return true;
    at += 12 + size_t(len);
  }
  return true;
}

bool readJpegSize(const std::string& b, int& w, int& h) {
  // Markers from SOI to the first start-of-frame (SOF0-SOF15 except DHT, JPG and DAC), whose
  // segment holds precision, height and width. Decoders take the size from that first frame.
  if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return false;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (uint8_t(b[at]) != 0xFF) return false;
    uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan data before any frame
    size_t len = size_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
    if (len < 2 || at + 2 + len > b.size()) return false;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (len < 7) return false;
      int hh = int(uint8_t(b[at + 5])) << 8 | uint8_t(b[at + 6]);
      int ww = int(uint8_t(b[at + 7])) << 8 | uint8_t(b[at + 8]);
      if (ww == 0 || hh == 0) return false;  // a height of 0 (set later by DNL) is not taken
      w = ww;
      h = hh;
      return true;
    }
    at += 2 + len;
  }
  return false;
}
// Start-of-scan markers. Inside entropy-coded data a 0xFF byte is always followed by 0x00 or a
// restart marker, so every FF DA in the file is a marker (one inside a metadata segment only makes
// the count larger, which errs on the side of refusing).
size_t countJpegScans(const std::string& b, size_t stopAbove) {
  size_t n = 0;
  for (size_t at = b.find("\xFF\xDA", 0, 2); at != std::string::npos; at = b.find("\xFF\xDA", at + 2, 2)) {
    if (++n > stopAbove) break;
  }
  return n;
}
}  // namespace

void setUntrustedImageDecoder(UntrustedImageDecoder decoder, void (*threadDone)()) {
  sUntrustedDecoder = decoder;
  sDecoderThreadDone = threadDone;
}

bool readImageHeaderSize(const std::string& bytes, int& width, int& height) {
  return readPngSize(bytes, width, height) || readJpegSize(bytes, width, height);
}

bool decodeUntrustedImage(const std::string& bytes, int maxSide, Image& out, std::string* why) {
  auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  int w = 0, h = 0;
  if (!readImageHeaderSize(bytes, w, h)) return refuse("not a PNG or JPEG picture with a readable size");
  if (w > maxSide || h > maxSide) {
    return refuse("picture of " + std::to_string(w) + " x " + std::to_string(h) + " is over " +
                  std::to_string(maxSide) + " x " + std::to_string(maxSide));
  }
  if (bytes[0] == '\x89' && !pngChunksFit(bytes)) return refuse("a PNG chunk runs past the end of the picture");
  if (bytes[0] == '\xFF' && countJpegScans(bytes, size_t(kMaxJpegScans)) > size_t(kMaxJpegScans))
    return refuse("a JPEG of over " + std::to_string(kMaxJpegScans) + " scans");
  if (!sUntrustedDecoder) return refuse("no decoder for pictures from outside");
  Image img;
  if (!sUntrustedDecoder(bytes, img)) return refuse("not a PNG or JPEG picture that decodes");
  if (img.width != w || img.height != h || img.rgba.size() != size_t(w) * size_t(h) * 4) {
    return refuse("decoded picture does not have its header's size");
  }
  out = std::move(img);
  return true;
}

namespace {
// The decoding threads: each marks itself finished; a new decode joins the finished ones, and
// the rest are joined at exit so that none outlives the queue it answers through.
struct DecodeThread {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> finished;
};
std::mutex sDecodeMutex;
std::list<DecodeThread> sDecodeThreadArr;
#ifdef __EMSCRIPTEN__
// The page has no threads, and the browser decoded the picture already (the engine's decoder only
// looks its pixels up).
bool sDecodesSynchronous = true;
#else
bool sDecodesSynchronous = false;
#endif

struct Decoded {
  bool ok = false;
  Image image;
  std::string why;
};

Decoded decodeWithBudget(const std::string& bytes, int maxSide, double budgetSeconds) {
  Decoded d;
  const auto start = std::chrono::steady_clock::now();
  d.ok = decodeUntrustedImage(bytes, maxSide, d.image, &d.why);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (d.ok && took > budgetSeconds) {
    // Too costly to decode again at every start: refused like a damaged picture.
    d = Decoded{};
    char text[96];
    std::snprintf(text, sizeof text, "the picture took %.1f s to decode, over its budget of %.1f s", took, budgetSeconds);
    d.why = text;
  }
  return d;
}

void joinFinished(bool all) {
  std::list<DecodeThread> done;
  {
    std::lock_guard<std::mutex> lock(sDecodeMutex);
    for (auto it = sDecodeThreadArr.begin(); it != sDecodeThreadArr.end();) {
      auto next = std::next(it);
      if (all || it->finished->load()) done.splice(done.end(), sDecodeThreadArr, it);
      it = next;
    }
  }
  for (DecodeThread& t : done) t.thread.join();
}
}  // namespace

void setUntrustedDecodesSynchronous(bool on) { sDecodesSynchronous = on; }

void waitForUntrustedDecodes() { joinFinished(true); }

void decodeUntrustedImageAsync(std::string bytes, int maxSide, double budgetSeconds, UntrustedImageDone done) {
  auto answer = [done = std::move(done)](Decoded d) mutable {
    MainQueue::getInstance().post([done = std::move(done), d = std::move(d)]() mutable {
      if (done) done(d.ok, std::move(d.image), d.why);
    });
  };
  if (sDecodesSynchronous) {
    MainQueue::getInstance().post([bytes = std::move(bytes), maxSide, budgetSeconds, done = std::move(answer)]() mutable {
      Decoded d = decodeWithBudget(bytes, maxSide, budgetSeconds);
      // Answered on the next drain, as a thread's answer would be.
      done(std::move(d));
    });
    return;
  }
  joinFinished(false);
  static bool registered = (std::atexit(waitForUntrustedDecodes), true);
  (void)registered;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([bytes = std::move(bytes), maxSide, budgetSeconds, answer = std::move(answer), finished]() mutable {
    answer(decodeWithBudget(bytes, maxSide, budgetSeconds));
    if (sDecoderThreadDone) sDecoderThreadDone();
    finished->store(true);
  });
  std::lock_guard<std::mutex> lock(sDecodeMutex);
  sDecodeThreadArr.push_back(DecodeThread{std::move(thread), std::move(finished)});
}

bool loadImageFile(const std::string& name, Image& out) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    logMissingResource(name);
    return false;
  }
  std::string bytes;
  if (!FileUtils::readFile(path, bytes, kMaxFileBytes)) {
    logDebug("image %s: unreadable", name.c_str());
    return false;
  }
  if (!decodeImage(bytes, out)) {
    logDebug("image %s: not a PNG or JPEG picture it can decode", name.c_str());
    return false;
  }
  return true;
}

bool encodePng(const Image& img, std::string& outBytes) {
  if (img.width <= 0 || img.height <= 0 || img.width > kMaxSide || img.height > kMaxSide ||
      img.rgba.size() != size_t(img.width) * size_t(img.height) * 4)
    return false;
  std::string bytes;
  if (!stbi_write_png_to_func(appendBytes, &bytes, img.width, img.height, 4, img.rgba.data(), img.width * 4))
    return false;
  outBytes = std::move(bytes);
  return true;
}

bool writePngFile(const std::string& path, const Image& img) {
  std::string bytes;
  if (!encodePng(img, bytes)) {
    logDebug("png %s: image sizes and pixels disagree", path.c_str());
    return false;
  }
  return FileUtils::writeFileAtomic(path, bytes, 0644);
}

}  // namespace fz
