// The text form of stored values: base64 bit layout (three bytes to four 6-bit digits, "=" padding)
// written with the game's own order of the 64 digits, so stored values are not plain to read.
// Stateless; the alphabet never changes, or every stored profile would read back as garbage.
#pragma once
#include <string>

class BaseData {
 public:
  /// The 64 digits in the game's order (a permutation of A-Z, a-z, 0-9, '+', '/').
  static const char* getAlphabet();
  /// Encodes len bytes; a final group of one or two bytes is padded with zero bits and "=".
  static std::string saveData(const char* bytes, unsigned len);
  /// Decodes up to the first "=" or the first character that is not a digit of the alphabet;
  /// a final group of k characters (2 or 3) gives k - 1 bytes, a lone character gives nothing.
  static std::string parseData(const std::string& text);
};
