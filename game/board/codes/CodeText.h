// The text side of the game's codes: bytes as URL-safe base64 without padding (only the canonical
// spelling of each byte string is read: unused low bits of the last character must be zero), and
// the CRC-32 that seals a code. A CRC-32 catches every change confined to 32 adjacent bits, so a
// code with any single character changed is always refused.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace codes {

/// The bytes as URL-safe base64 (A-Z a-z 0-9 - _), no padding.
std::string toBase64Url(const std::vector<uint8_t>& bytes);
/// The bytes of a URL-safe base64 text; false for any other character, an impossible length or
/// a last character whose unused bits are not zero.
bool fromBase64Url(const std::string& text, std::vector<uint8_t>& out);
/// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320).
uint32_t crc32(const uint8_t* data, size_t size);

}  // namespace codes
