/*
 * Checks PNG encoding and image decoding in memory, through files and through the asynchronous
 * path for untrusted pictures. The synchronous tests build small images, pass them through the
 * codec and compare raw RGBA bytes, or feed in bad input and expect a refusal. The asynchronous
 * test swaps in a process-wide decoder with an adjustable delay, so it must wait, drain the main
 * queue and then reset the decoder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "tests/io/IoTestSupport.h"

using fz::Image;
using fztest::LogCapture;

namespace {
// Each pixel depends on its position, so swapped rows, columns or channels break a comparison.
// Alpha varies too: pixel (4, 2) is 160, 120, 200, 249. Larger sizes wrap in uint8_t, as x = 7
// gives 280 - 256 = 24.
Image gradient(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.rgba.insert(img.rgba.end(), {uint8_t(x * 40), uint8_t(y * 60), 200, uint8_t(255 - x - y)});
  return img;
}
}  // namespace

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndTheTopRowFirst) {
  Image img = gradient(5, 3);
  std::string png;
  ASSERT_TRUE(fz::encodePng(img, png));
  EXPECT_EQ(png.compare(0, 4, "\x89PNG"), 0);
  Image back;
  ASSERT_TRUE(fz::decodeImage(png, back));
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgba, img.rgba);
}

TEST(ImageTest, WritePngFileIsAtomicAndReadable) {
  fztest::TempDir dir;
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(fz::writePngFile(path, gradient(4, 4)));
  EXPECT_EQ(dir.list(), std::vector<std::string>{"shot.png"});
  Image back;
  ASSERT_TRUE(fz::loadImageFile(path, back));
  EXPECT_EQ(back.rgba, gradient(4, 4).rgba);
}

TEST(ImageTest, BadBytesAndBadImagesAreRefused) {
  std::string png;
  ASSERT_TRUE(fz::encodePng(gradient(8, 8), png));
  // A PNG header claiming 100000 x 100000 pixels must be refused before any allocation.
  std::string huge = png;
  // Width and height are big-endian at offsets 16 and 20; 0x000186A0 is 100000.
  huge[16] = 0; huge[17] = 1; huge[18] = 0x86; huge[19] = 0xA0;
  huge[20] = 0; huge[21] = 1; huge[22] = 0x86; huge[23] = 0xA0;
  for (const std::string& bad : {std::string(), std::string("not a picture"), png.substr(0, png.size() / 2), huge,
                                 std::string("GIF89a\x01\x00\x01\x00", 10)}) {
    Image out;
    // A marker value: a refused decode must leave the caller's width alone.
    out.width = 7;
    EXPECT_FALSE(fz::decodeImage(bad, out));
    EXPECT_EQ(out.width, 7);
  }
  Image wrong;
  wrong.width = 2;
  wrong.height = 2;
  // One byte short of 2 * 2 * 4 = 16.
  wrong.rgba.resize(15);
  std::string bytes;
  EXPECT_FALSE(fz::encodePng(wrong, bytes));
}

TEST(ImageTest, MissingFileLogsTheName) {
  LogCapture log;
  Image out;
  EXPECT_FALSE(fz::loadImageFile("no_such_picture.png", out));
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.lines()[0], "missing resource: no_such_picture.png");
}

// A picture from outside that takes longer than its budget to decode is refused, however it
// decodes: at every start it would cost as much again.
TEST(ImageTest, AnUntrustedDecodeOverItsBudgetIsRefused) {
  // Static, so the lambda can read it without a capture.
  static int slowMs = 0;
  fz::setUntrustedImageDecoder([](const std::string&, fz::Image& out) {
    std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    out.width = out.height = 1;
    out.rgba.assign(4, 9);
    return true;
  });
  fz::Image one;
  one.width = one.height = 1;
  one.rgba.assign(4, 9);
  std::string png;
  ASSERT_TRUE(fz::encodePng(one, png));
  for (int ms : {0, 300}) {
    slowMs = ms;
    bool answered = false, ok = false;
    std::string why;
    fz::decodeUntrustedImageAsync(png, 16, 0.2, [&](bool good, fz::Image, const std::string& w) {
      answered = true, ok = good, why = w;
    });
    // The callback writes to this pass's locals, so it must run before they go out of scope.
    fz::waitForUntrustedDecodes();
    fz::MainQueue::getInstance().drain();
    EXPECT_TRUE(answered) << ms;
    EXPECT_EQ(ok, ms == 0) << ms << " ms: " << why;
    if (ms) {
      EXPECT_NE(why.find("over its budget"), std::string::npos) << why;
    }
  }
  fz::setUntrustedImageDecoder(nullptr);
}
