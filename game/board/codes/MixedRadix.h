// A whole number of any size written digit by digit in mixed radix: each digit has its own base,
// known to whoever writes it and whoever reads it back. The codes pack a series of choices this
// way, each costing exactly its share of bits (a forced choice costs nothing).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace codes {

class MixedRadix {
 public:
  /// The number 0.
  MixedRadix() = default;
  /// The number the big-endian bytes spell.
  static MixedRadix fromBytes(const std::vector<uint8_t>& bytes);
  /// The number in big-endian bytes, as few as it needs (none for 0).
  std::vector<uint8_t> toBytes() const;

  /// Writing, last digit first: number = number * base + digit (digit < base, base >= 1).
  void push(uint32_t base, uint32_t digit);
  /// Reading, first digit first: answers number mod base and divides by it (base >= 1).
  uint32_t pop(uint32_t base);
  bool isZero() const { return mLimbs.empty(); }

 private:
  void trim();
  std::vector<uint32_t> mLimbs;  // little-endian, no zero limb on top
};

}  // namespace codes
