// Inflating the compressed tile data Tiled writes (zlib by default, gzip on request) with the
// deflate decoder stb_image already carries, so every build, the browser's included, reads them.
// The caller says how many bytes the data must hold: anything else, a bad header or a checksum
// that does not match is refused with a reason, never a partial result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fz {

/// A zlib stream (RFC 1950) that inflates to exactly `size` bytes with a matching Adler-32.
bool inflateZlib(const std::string& in, size_t size, std::string& out, std::string& why);
/// One gzip member (RFC 1952): header fields skipped as its flags say, header CRC checked when
/// present, then the raw deflate stream, its CRC-32 and length checked against the trailer.
bool inflateGzip(const std::string& in, size_t size, std::string& out, std::string& why);

uint32_t adler32(const std::string& bytes);
uint32_t crc32(const void* data, size_t size);

}  // namespace fz
