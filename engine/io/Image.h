// Pictures as pixels: PNG and JPEG decoding (stb_image) into straight RGBA8, top row first, and PNG
// encoding for screenshots and downloaded pictures. Decoding refuses absurd sizes before allocating.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fz {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // straight RGBA8, top row first
};

/// PNG or JPEG bytes; false (out unchanged) on anything else, damaged data or over 8192 x 8192.
bool decodeImage(const std::string& bytes, Image& out);
/// Through FileUtils; a missing file logs "missing resource: NAME", an undecodable one one line.
bool loadImageFile(const std::string& name, Image& out);
/// False when the image's sizes and pixels disagree.
bool encodePng(const Image& img, std::string& outBytes);
/// Encodes and replaces the file atomically (0644).
bool writePngFile(const std::string& path, const Image& img);

}  // namespace fz
