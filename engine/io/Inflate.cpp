#include "engine/io/Inflate.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace fz {
namespace {

// The decoded size is known before inflating: one byte of room beyond it tells "too long" apart
// from "exactly right" without letting the decoder grow its buffer.
bool inflateRaw(const char* data, size_t len, bool zlibHeader, size_t size, std::string& out, std::string& why) {
  if (len > size_t(INT_MAX) || size >= size_t(INT_MAX)) {
    why = "compressed data too large";
    return false;
  }
  std::string buf(size + 1, '\0');
  int got = zlibHeader ? stbi_zlib_decode_buffer(buf.data(), int(buf.size()), data, int(len))
                       : stbi_zlib_decode_noheader_buffer(buf.data(), int(buf.size()), data, int(len));
  if (got < 0) {
    const char* reason = stbi_failure_reason();
    why = reason && std::strcmp(reason, "output buffer limit") == 0
              ? "compressed data holds more than " + std::to_string(size) + " bytes"
              : "corrupt compressed data";
    return false;
  }
  if (size_t(got) != size) {
    why = "compressed data holds " + std::to_string(got) + " bytes, " + std::to_string(size) + " expected";
    return false;
  }
  buf.resize(size);
  out = std::move(buf);
  return true;
}

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

const std::array<uint32_t, 256>& crcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

uint32_t adler32(const std::string& bytes) {
  uint32_t a = 1, b = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    // 5552 bytes is the longest run before b can pass 2^32 (the bound zlib uses).
    size_t end = std::min(bytes.size(), i + 5552);
    for (; i < end; ++i) {
      a += static_cast<unsigned char>(bytes[i]);
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

uint32_t crc32(const void* data, size_t size) {
  const auto& t = crcTable();
  const auto* p = static_cast<const unsigned char*>(data);
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool inflateZlib(const std::string& in, size_t size, std::string& out, std::string& why) {
  // Two header bytes, at least one deflate byte, the Adler-32 of the result at the end.
  if (in.size() < 7) {
    why = "zlib data too short";
    return false;
  }
  const auto* u = reinterpret_cast<const unsigned char*>(in.data());
  if ((u[0] & 0x0F) != 8 || (u[0] >> 4) > 7 || (u[0] * 256 + u[1]) % 31 != 0 || (u[1] & 0x20)) {
    why = "not a zlib stream (bad header)";
    return false;
  }
  // The decoder reads ahead of the last code and gives up when the input ends first: it is given
  // the checksum behind the stream as room to read into, as a whole file always has.
  std::string result;
  if (!inflateRaw(in.data(), in.size(), true, size, result, why)) return false;
  const unsigned char* tail = u + in.size() - 4;
  uint32_t stored = uint32_t(tail[0]) << 24 | uint32_t(tail[1]) << 16 | uint32_t(tail[2]) << 8 | uint32_t(tail[3]);
  if (stored != adler32(result)) {
    why = "zlib checksum does not match the data";
    return false;
  }
  out = std::move(result);
  return true;
}

bool inflateGzip(const std::string& in, size_t size, std::string& out, std::string& why) {
  enum : unsigned { kText = 1, kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16 };
  const auto* u = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  // Ten fixed header bytes and eight trailer bytes around the deflate stream.
  if (n < 18 || u[0] != 0x1F || u[1] != 0x8B) {
    why = "not a gzip stream";
    return false;
  }
  if (u[2] != 8) {
    why = "gzip compression method " + std::to_string(u[2]) + " is not deflate";
    return false;
  }
  const unsigned flags = u[3];
  if (flags & 0xE0) {
    why = "gzip header has reserved flags set";
    return false;
  }
  size_t pos = 10;
  const size_t end = n - 8;  // where the trailer starts
  if (flags & kExtra) {
    if (pos + 2 > end) {
      why = "gzip header truncated";
      return false;
    }
    size_t extra = size_t(u[pos]) | size_t(u[pos + 1]) << 8;
    pos += 2;
    if (extra > end - pos) {
      why = "gzip header truncated";
      return false;
    }
    pos += extra;
  }
  for (unsigned zeroEnded : {unsigned(kName), unsigned(kComment)}) {
    if (!(flags & zeroEnded)) continue;
    while (pos < end && u[pos] != 0) ++pos;
    if (pos >= end) {
      why = "gzip header truncated";
      return false;
    }
    ++pos;  // the terminating zero
  }
  if (flags & kHeaderCrc) {
    if (pos + 2 > end) {
      why = "gzip header truncated";
      return false;
    }
    uint32_t stored = uint32_t(u[pos]) | uint32_t(u[pos + 1]) << 8;
    if (stored != (crc32(u, pos) & 0xFFFF)) {
      why = "gzip header checksum does not match";
      return false;
    }
    pos += 2;
  }
  if (pos >= end) {
    why = "gzip stream has no data";
    return false;
  }
  std::string result;
  if (!inflateRaw(in.data() + pos, n - pos, false, size, result, why)) return false;  // trailer as read-ahead
  if (le32(u + end) != crc32(result.data(), result.size()) || le32(u + end + 4) != uint32_t(result.size())) {
    why = "gzip checksum or length does not match the data";
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace fz
