// MP3 decoding through libmpg123 and LAME tag reading; see Mp3Decoder.h.
#include "Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace sc {

// Decodes a whole MP3 file into mono float samples through libmpg123, and separately parses the
// LAME tag from file bytes already in memory; the two functions share no state. Decoding appends
// fixed-size reads until the library reports the end. A failure partway returns false with the
// samples decoded so far still in the output.
bool decodeMp3(const std::string& path, DecodedSound& out, bool gapless, std::string* error) {
  static std::once_flag initOnce;
  // Library setup runs once per process, even when several threads decode at the same time.
  std::call_once(initOnce, [] { mpg123_init(); });
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return fail(mpg123_plain_strerror(err));
  // Frees the handle on every return below. The error text is copied into a string before this
  // destructor runs.
  struct Closer {
    mpg123_handle* h;
    ~Closer() {
      mpg123_close(h);
      mpg123_delete(h);
    }
  } closer{mh};
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_MONO | MPG123_FORCE_FLOAT, 0);
  mpg123_param(mh, gapless ? MPG123_ADD_FLAGS : MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  if (mpg123_open(mh, path.c_str()) != MPG123_OK) return fail(mpg123_strerror(mh));
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK) return fail(mpg123_strerror(mh));
  if (channels != 1 || encoding != MPG123_ENC_FLOAT_32) return fail("decoder gave no mono float output");
  out.rate = int(rate);
  out.pcm.clear();
  std::vector<unsigned char> buf(1 << 16);
  for (;;) {
    size_t got = 0;
    int rc = mpg123_read(mh, buf.data(), buf.size(), &got);
    const float* f = reinterpret_cast<const float*>(buf.data());
    // Appended before the status is checked, because a read can deliver samples together with
    // MPG123_DONE.
    out.pcm.insert(out.pcm.end(), f, f + got / sizeof(float));
    if (rc == MPG123_DONE) break;
    if (rc == MPG123_NEW_FORMAT) continue;
    if (rc != MPG123_OK) return fail(mpg123_strerror(mh));
  }
  return true;
}

bool readLameTag(const std::string& data, LameTag& tag) {
  size_t at = 0;
  if (data.size() >= 10 && data.compare(0, 3, "ID3") == 0) {
    // ID3v2 sizes carry seven bits a byte: 0, 0, 2, 1 means 257, so the first frame starts at 267.
    at = 10 + (size_t(data[6] & 0x7f) << 21 | size_t(data[7] & 0x7f) << 14 | size_t(data[8] & 0x7f) << 7 |
               size_t(data[9] & 0x7f));
  }
  auto byte = [&](size_t i) { return i < data.size() ? static_cast<unsigned char>(data[i]) : 0u; };
  if (byte(at) != 0xFF || (byte(at + 1) & 0xE0) != 0xE0) return false;
  const bool mpeg1 = (byte(at + 1) & 0x18) == 0x18;
  const bool mono = (byte(at + 3) & 0xC0) == 0xC0;
  const size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  size_t x = at + 4 + sideInfo;
  if (data.compare(x, 4, "Info") != 0 && data.compare(x, 4, "Xing") != 0) return false;
  auto be32 = [&](size_t i) { return int(byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3)); };
  const int flags = be32(x + 4);
  // Optional fields follow in flag order; with all four present, the encoder name sits 120 bytes
  // after x.
  size_t p = x + 8;
  tag.frames = 0;
  if (flags & 1) {
    tag.frames = be32(p);
    p += 4;
  }
  if (flags & 2) p += 4;
  if (flags & 4) p += 100;
  if (flags & 8) p += 4;
  if (data.compare(p, 4, "LAME") != 0 && data.compare(p, 4, "Lavc") != 0 && data.compare(p, 4, "Lavf") != 0) return false;
  // Two 12-bit numbers share three bytes: 24 04 5C in hex gives delay 576 and padding 1116.
  tag.delay = int(byte(p + 21) << 4 | byte(p + 22) >> 4);
  tag.padding = int((byte(p + 22) & 0x0F) << 8 | byte(p + 23));
  tag.samplesPerFrame = mpeg1 ? 1152 : 576;
  return true;
}

}  // namespace sc
