// Hostile inputs that once broke the game, rebuilt from their description: the ordinary tests check
// the mend with them and the fuzz targets keep them in their corpus (tests/fuzz). Made in code
// because some are large or binary, and nothing binary is committed.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fzrepro {

inline void put32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
}

inline void pngChunk(std::string& png, const char* type, const std::string& data) {
  put32(png, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

/// A real, decodable 1-bit grey PNG of w x h, all black: a few KB that decode to w * h * 4 bytes.
inline std::string pngBomb(uint32_t w, uint32_t h) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, deflate, filter 0, no interlace
  pngChunk(png, "IHDR", ihdr);
  const size_t row = 1 + (w + 7) / 8;
  std::vector<unsigned char> raw(row * h, 0);
  uLongf size = compressBound(uLong(raw.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, raw.data(), uLong(raw.size()), 9);
  z.resize(size);
  pngChunk(png, "IDAT", z);
  pngChunk(png, "IEND", "");
  return png;
}

/// A baseline JPEG whose Huffman table declares more than 256 codes (17 of each length): a decoder
/// that trusts the counts writes past its 257-entry table.
inline std::string jpegHuffmanOverflow() {
  std::string j("\xFF\xD8", 2);
  j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');         // DQT, all ones
  j += std::string("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);  // SOF0 8x8, one component
  std::string dht("\xFF\xC4", 2);
  std::string table("\x00", 1);  // DC table 0
  table += std::string(16, char(17));
  for (int i = 0; i < 16 * 17; ++i) table += char(i & 0xFF);
  dht += char((table.size() + 2) >> 8);
  dht += char((table.size() + 2) & 0xFF);
  j += dht + table;
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);  // SOS
  j += std::string(16, '\x55');
  j += std::string("\xFF\xD9", 2);
  return j;
}

/// A progressive JPEG whose AC scan names a Huffman table no DHT defined.
inline std::string jpegProgressiveWildTable() {
  std::string j("\xFF\xD8", 2);
  j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
  j += std::string("\xFF\xC2\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);  // SOF2 16x16
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x33\x01\x3F\x00", 10);  // AC scan, table 3, Ss 1 Se 63
  j += std::string(40, '\xA5');
  j += std::string("\xFF\xD9", 2);
  return j;
}

/// A real progressive grey JPEG of side x side (8 * 2^k, at most 1024) whose DC scan is followed by
/// `scans` - 1 empty AC scans (one run of end-of-blocks over the whole picture each, as a decoder
/// allows a repeated scan). Each costs a pass over every block; 124,480 of them in 2 MB kept
/// libjpeg-turbo busy for a minute.
inline std::string jpegManyEmptyScans(int side, int scans) {
  int log2Blocks = 0;
  while ((1 << log2Blocks) < (side / 8) * (side / 8)) ++log2Blocks;
  auto packBits = [](const std::string& bits) {
    std::string out;
    for (size_t i = 0; i < bits.size(); i += 8) {
      std::string byte = bits.substr(i, 8);
      byte.resize(8, '1');  // padded with ones
      out += char(std::stoi(byte, nullptr, 2));
    }
    return out;
  };
  auto segment = [](const char* marker, const std::string& body) {
    size_t len = body.size() + 2;
    return std::string(marker, 2) + char(len >> 8) + char(len & 0xFF) + body;
  };
  std::string j("\xFF\xD8", 2);
  j += segment("\xFF\xDB", std::string(1, '\0') + std::string(64, '\x01'));
  std::string sof("\x08", 1);
  sof += char(side >> 8);
  sof += char(side & 0xFF);
  sof += char(side >> 8);
  sof += char(side & 0xFF);
  sof += std::string("\x01\x01\x11\x00", 4);
  j += segment("\xFF\xC2", sof);
  // One code of one bit in each table: DC difference 0, and an end-of-block run of 2^log2Blocks.
  std::string dc("\x00\x01", 2), ac("\x10\x01", 2);
  dc += std::string(15, '\0') + std::string(1, '\0');
  ac += std::string(15, '\0') + std::string(1, char(log2Blocks << 4));
  j += segment("\xFF\xC4", dc) + segment("\xFF\xC4", ac);
  j += segment("\xFF\xDA", std::string("\x01\x01\x00\x00\x00\x00", 6));
  j += packBits(std::string(size_t(1) << log2Blocks, '0'));
  const std::string acScan = segment("\xFF\xDA", std::string("\x01\x01\x00\x01\x3F\x00", 6)) +
                             packBits(std::string(1 + log2Blocks, '0'));
  for (int i = 1; i < scans; ++i) j += acScan;
  j += std::string("\xFF\xD9", 2);
  return j;
}

/// Bytes that begin as a JPEG of 16 x 16 (start of image, a table segment, a frame header) whose
/// table segment holds an SVG picture of the same size: a loader that picks the format by content
/// (and finds "<svg" before the first zero byte) draws the SVG.
inline std::string jpegHeaderThenSvg() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" "
      "fill=\"red\"/></svg>";
  svg.resize(255, '\x01');  // a segment length of 0x0101: no zero byte before the picture ends
  std::string j("\xFF\xD8\xFF\xDB\x01\x01", 6);
  j += svg;
  j += std::string("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
  j += std::string(2, '\x01');  // no marker after the frame: a content check says "not a JPEG"
  return j;
}

/// Text that opens `levels` elements after `prefix` (60,000 levels: about 180 KB).
inline std::string deepXml(const std::string& prefix, int levels = 60000) {
  std::string s = prefix;
  s.reserve(prefix.size() + size_t(levels) * 3);
  for (int i = 0; i < levels; ++i) s += "<a>";
  return s;
}

/// The nesting guard's old blind spots, each followed by deep nesting.
inline std::vector<std::string> deepXmlBypasses(const std::string& root) {
  return {deepXml("<" + root + "><!x[>"), deepXml("<" + root + "><\"/>"), deepXml("<" + root + "><=\"/>"),
          deepXml("<" + root + "><a b\"c='1'/>")};
}

}  // namespace fzrepro
