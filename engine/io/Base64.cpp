/*
 * Converts between bytes and base64 text in groups of three bytes to four characters, packing each
 * group into the low 24 bits of one integer. The decoder strips whitespace first, so its length
 * and padding checks see only what is left.
 */
#include "engine/io/Base64.h"

#include <cstdint>

namespace fz {
namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

// When this returns false, out may still hold the groups decoded before the bad one. Empty text
// gives true and an empty out.
bool base64Decode(const std::string& text, std::string& out) {
  out.clear();
  std::string clean;
  clean.reserve(text.size());
  for (unsigned char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    clean += char(c);
  }
  if (clean.size() % 4 != 0) return false;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    bool last = i + 4 == clean.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      unsigned char c = clean[i + k];
      if (c == '=') {
        // Padding only at the very end, and only in the last two places.
        if (!last || k < 2) return false;
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad) return false;
      v[k] = valueOf(c);
      if (v[k] < 0) return false;
    }
    // "TWE=" gives 19, 22, 4 and a padded 0, so n is 0x4D6100; with one pad only the bytes "Ma"
    // are written.
    uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
    out += char(n >> 16);
    if (pad < 2) out += char((n >> 8) & 0xFF);
    if (pad < 1) out += char(n & 0xFF);
  }
  return true;
}

std::string base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    size_t left = bytes.size() - i;
    // Going through uint8_t keeps a byte such as 0xFF from being sign-extended into the upper bits
    // where char is signed.
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (left > 1) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (left > 2) n |= uint32_t(uint8_t(bytes[i + 2]));
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += left > 1 ? kAlphabet[(n >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[n & 63] : '=';
  }
  return out;
}

}  // namespace fz
