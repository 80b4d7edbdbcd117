// Pictures as pixels: PNG and JPEG decoding (stb_image) into straight RGBA8, top row first, and PNG
// encoding for screenshots and downloaded pictures. Decoding refuses absurd sizes before allocating.
#pragma once
#include <cstdint>
#include <functional>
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
/// nullptr removes it; without a decoder every untrusted picture is refused. `threadDone`, when
/// given, runs on a decoding thread before it ends (a library's per-thread state is freed there).
void setUntrustedImageDecoder(UntrustedImageDecoder decoder, void (*threadDone)() = nullptr);
/// A JPEG of more scans is refused before decoding: each scan is a pass over the whole picture, and
/// a 2 MB file of 124,480 empty scans kept the decoder busy for a minute. Real progressive
/// pictures have about ten.
constexpr int kMaxJpegScans = 100;
/// What decodeUntrustedImageAsync answers on the main thread.
using UntrustedImageDone = std::function<void(bool ok, Image image, const std::string& why)>;
/// decodeUntrustedImage on a thread of its own, so that no frame waits for it; `done` runs on the
/// main thread (through MainQueue). A decode that took longer than `budgetSeconds` is refused too.
/// In synchronous mode (the headless harness, for repeatable runs) it decodes when the queue runs.
void decodeUntrustedImageAsync(std::string bytes, int maxSide, double budgetSeconds, UntrustedImageDone done);
void setUntrustedDecodesSynchronous(bool on);
/// Waits for every decode still running (their answers are posted, not run). At exit and in tests.
void waitForUntrustedDecodes();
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
