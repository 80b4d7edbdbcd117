// The star bar on the moves box: a radial timer cuts star_progress.png about that picture's centre,
// and the picture stands centred on game_movebg.png. Whatever part of the bar is shown must then lie
// in the box's light groove, between the dark outline and the inner disc, at every angle; a bar
// off its groove shows its first few percent as a loose blob over the disc's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/Image.h"

namespace fs = std::filesystem;

namespace {

bool load(const std::string& name, fz::Image& out) {
  std::ifstream in(fs::path(FZ_RES_DIR) / "res" / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return fz::decodeImage(bytes.str(), out);
}

const uint8_t* pixel(const fz::Image& img, int x, int y) { return &img.rgba[size_t(y * img.width + x) * 4]; }

// The box's groove is drawn light (every channel high); its outline is dark and its disc lilac.
bool isGroove(const uint8_t* p) { return p[3] > 200 && p[0] >= 236 && p[1] >= 226 && p[2] >= 244; }

TEST(MovesRing, TheStarBarLiesInTheBoxGrooveAllTheWayRound) {
  fz::Image box, bar;
  if (!load("game_movebg.png", box) || !load("star_progress.png", bar))
    GTEST_SKIP() << "the generated pictures are not built";
  const double bx = box.width / 2.0, by = box.height / 2.0;
  const double cx = bar.width / 2.0, cy = bar.height / 2.0;
  for (int step = 0; step < 72; ++step) {
    const double a = step * 2 * M_PI / 72, dx = std::cos(a), dy = std::sin(a);
    // The bar's solid extent along this ray, from the bar picture's centre.
    double barIn = -1, barOut = -1;
    for (double r = 0; r < cx + cy; r += 0.5) {
      int x = int(cx + dx * r), y = int(cy + dy * r);
      if (x < 0 || y < 0 || x >= bar.width || y >= bar.height) break;
      if (pixel(bar, x, y)[3] > 200) {
        if (barIn < 0) barIn = r;
        barOut = r;
      }
    }
    ASSERT_GE(barIn, 0) << "the bar has a gap at " << step * 5 << " degrees";
    // The groove along the same ray, from the box picture's centre: the light run outside the disc.
    double grooveIn = -1, grooveOut = -1;
    for (double r = 0; r < bx + by; r += 0.5) {
      int x = int(bx + dx * r), y = int(by + dy * r);
      if (x < 0 || y < 0 || x >= box.width || y >= box.height) break;
      if (isGroove(pixel(box, x, y))) {
        if (grooveIn < 0) grooveIn = r;
        grooveOut = r;
      } else if (grooveIn >= 0) {
        break;
      }
    }
    ASSERT_GE(grooveIn, 0) << "the box has no groove at " << step * 5 << " degrees";
    EXPECT_GE(barIn, grooveIn - 1.5) << "at " << step * 5 << " degrees the bar runs over the inner disc";
    EXPECT_LE(barOut, grooveOut + 1.5) << "at " << step * 5 << " degrees the bar runs over the outline";
    // And it fills most of the groove's width, so it reads as the groove filling up.
    EXPECT_GE(barOut - barIn, 0.7 * (grooveOut - grooveIn)) << "at " << step * 5 << " degrees";
  }
}

}  // namespace
