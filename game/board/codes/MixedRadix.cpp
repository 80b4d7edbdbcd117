/*
 * Long multiplication and division by one 32-bit digit. Digits come back last in, first out, with
 * the same bases: pushing (4, 2) then (3, 1) makes 2 * 3 + 1 = 7, from which pop(3) gives 1 and
 * pop(4) gives 2.
 */
#include "board/codes/MixedRadix.h"

namespace codes {

MixedRadix MixedRadix::fromBytes(const std::vector<uint8_t>& bytes) {
  MixedRadix n;
  for (uint8_t b : bytes) n.push(256, b);
  return n;
}

std::vector<uint8_t> MixedRadix::toBytes() const {
  std::vector<uint8_t> out;
  for (size_t i = mLimbs.size(); i-- > 0;)
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(mLimbs[i] >> shift));
  size_t lead = 0;
  while (lead < out.size() && out[lead] == 0) ++lead;
  out.erase(out.begin(), out.begin() + long(lead));
  return out;
}

void MixedRadix::push(uint32_t base, uint32_t digit) {
  uint64_t carry = digit;
  for (uint32_t& limb : mLimbs) {
    // At most (2^32 - 1) * 2^32, so 64 bits hold it.
    const uint64_t v = uint64_t(limb) * base + carry;
    limb = uint32_t(v);
    carry = v >> 32;
  }
  if (carry) mLimbs.push_back(uint32_t(carry));
  trim();
}

uint32_t MixedRadix::pop(uint32_t base) {
  if (base <= 1) return 0;
  uint64_t rem = 0;
  for (size_t i = mLimbs.size(); i-- > 0;) {
    const uint64_t v = (rem << 32) | mLimbs[i];
    // `rem` is below `base`, so the quotient fits one limb.
    mLimbs[i] = uint32_t(v / base);
    rem = v % base;
  }
  trim();
  return uint32_t(rem);
}

void MixedRadix::trim() {
  while (!mLimbs.empty() && mLimbs.back() == 0) mLimbs.pop_back();
}

}  // namespace codes
