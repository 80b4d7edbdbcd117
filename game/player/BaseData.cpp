/*
 * Turns bytes into text and back by regrouping bits, 8 at a time on one side and 6 on the other.
 * Both directions depend on kAlphabet: saveData indexes it directly, parseData through a reverse
 * table built on its first call.
 */
#include "player/BaseData.h"

#include <array>

namespace {

// A fixed shuffle of the standard 64 digits. Changing it makes every existing profile unreadable.
constexpr char kAlphabet[] = "Qw3ErT9yUiOp0AsDfGhJkL+zXcVbNm/1qWeR2tYuIoP4aSdFgHjKl5ZxCvBnM678";
// sizeof counts the closing zero byte, hence 65.
static_assert(sizeof(kAlphabet) == 65, "the alphabet has 64 digits");

// Position of each byte in the alphabet, -1 for bytes that are not digits.
std::array<int, 256> makeReverse() {
  std::array<int, 256> rev{};
  rev.fill(-1);
  for (int i = 0; i < 64; ++i) rev[static_cast<unsigned char>(kAlphabet[i])] = i;
  return rev;
}

}  // namespace

const char* BaseData::getAlphabet() { return kAlphabet; }

std::string BaseData::saveData(const char* bytes, unsigned len) {
  std::string out;
  out.reserve((len + 2) / 3 * 4);
  // Unsigned bytes keep values from 0x80 up from widening to negative numbers, which would spoil
  // the upper bits of v.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  unsigned i = 0;
  for (; i + 3 <= len; i += 3) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  unsigned rest = len - i;
  // The byte 0x4D becomes 0x4D0000, which gives digits 19 and 16.
  if (rest == 1) {
    unsigned v = p[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string BaseData::parseData(const std::string& text) {
  static const std::array<int, 256> kReverse = makeReverse();
  std::string out;
  unsigned group = 0;
  int count = 0;
  for (unsigned char c : text) {
    int d = kReverse[c];
    if (d < 0) break;  // "=" and anything outside the alphabet end the value
    group = (group << 6) | unsigned(d);
    if (++count == 4) {
      out += char((group >> 16) & 0xFF);
      out += char((group >> 8) & 0xFF);
      out += char(group & 0xFF);
      group = 0;
      count = 0;
    }
  }
  // Two digits hold 12 bits, of which the low 4 are padding: 19 and 16 make 1232, and 1232 >> 4 is
  // 0x4D again. Three digits hold 18 bits with 2 to drop.
  if (count == 2) {
    out += char((group >> 4) & 0xFF);
  } else if (count == 3) {
    out += char((group >> 10) & 0xFF);
    out += char((group >> 2) & 0xFF);
  }
  return out;
}
