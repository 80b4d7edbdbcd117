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
/// Decodes a picture that came from outside the game (a download) with a decoder hardened for
/// hostile input; the backend installs one (the desktop's is libpng / libjpeg-turbo). Answers false
/// on anything it refuses.
using UntrustedImageDecoder = bool (*)(const std::string& bytes, Image& out);
/// nullptr removes it; without a decoder every untrusted picture is refused.
void setUntrustedImageDecoder(UntrustedImageDecoder decoder);
/// Width and height from a PNG's IHDR chunk or a JPEG's first frame header, without decoding.
bool readImageHeaderSize(const std::string& bytes, int& width, int& height);
/// A PNG or JPEG from outside: its header's size must be within maxSide x maxSide before any byte
/// is decoded (a small file can claim gigabytes of pixels), then the installed decoder decodes it
/// and its result must have that size. False with the reason in why.
bool decodeUntrustedImage(const std::string& bytes, int maxSide, Image& out, std::string* why = nullptr);
/// Through FileUtils; a missing file logs "missing resource: NAME", an undecodable one one line.
bool loadImageFile(const std::string& name, Image& out);
/// False when the image's sizes and pixels disagree.
bool encodePng(const Image& img, std::string& outBytes);
/// Encodes and replaces the file atomically (0644).
bool writePngFile(const std::string& path, const Image& img);

}  // namespace fz
