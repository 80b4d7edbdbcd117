/*
 * Both base64 directions stream through a 32-bit accumulator: new bits enter at the low end, and
 * `bits` counts those not yet given out. Older bits drift off the top unmasked, which does no harm
 * because at most 12 are pending at once. The checksum walks a table built on its first use.
 */
#include "board/codes/CodeText.h"

#include <array>

namespace codes {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

}  // namespace

std::string toBase64Url(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() * 8 + 5) / 6);
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 63];
    }
  }
  // One byte over leaves 2 bits, two leave 4; they move up over zeros. The byte 0xFF gives 63,
  // then 3 << 4 = 48: "_w".
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
  return out;
}

bool fromBase64Url(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  // One character alone carries 6 bits: no byte, and no canonical text ends that way.
  if (text.size() % 4 == 1) return false;
  out.reserve(text.size() * 6 / 8);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = valueOf(c);
    // `out` keeps the bytes decoded so far, so callers must go by the answer.
    if (v < 0) return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  // The bits left over are the padding of the last character: zero in the one spelling we write.
  return (acc & ((1u << bits) - 1)) == 0;
}

uint32_t crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = makeCrcTable();
  // Starting from all ones makes leading zero bytes count; empty input answers 0.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace codes
