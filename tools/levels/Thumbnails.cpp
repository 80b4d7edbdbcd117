/*
 * Paints boards as small PNG pictures, one file per level and one sheet with all of them. Each
 * board is drawn through a Canvas, which shifts the same drawing code to a place in the target
 * image: first at the origin of its own picture, then in its slot on the sheet. The sheet is sized
 * from the highest level number and written last, after the single pictures.
 */
#include "tools/levels/Thumbnails.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>

#include "engine/io/Image.h"

namespace fzlevels {

namespace {

constexpr int kCell = 16;
// The picture size comes from the largest side, not from the board at hand, so the slots of the
// sheet are equal.
constexpr int kBoardPx = kCell * kMaxSide;
constexpr int kPerRow = 15;
constexpr int kGap = 6;

using Rgb = std::array<uint8_t, 3>;

// Indexed by element type minus the first type of its group: type 20 uses 20 - 18 = 2, blue.
const Rgb kColours[5] = {{240, 68, 58}, {255, 201, 40}, {58, 155, 240}, {91, 208, 74}, {163, 91, 234}};

struct Canvas {
  fz::Image& img;
  int ox, oy;
  void fill(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        int px = ox + i, py = oy + j;
        // Clips to the whole image, not to the slot. Top walls need it: they start at y - 1, which
        // is -1 for the top row of a single picture.
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
        uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
        p[0] = c[0]; p[1] = c[1]; p[2] = c[2]; p[3] = 255;
      }
  }
  void disc(int cx, int cy, int rad, Rgb c) {
    for (int j = -rad; j <= rad; ++j)
      for (int i = -rad; i <= rad; ++i)
        if (i * i + j * j <= rad * rad) fill(cx + i, cy + j, 1, 1, c);
  }
};

// Paints from floor to walls, so later layers cover earlier ones: sugar hides the piece below it,
// and jam under syrup shows only as a one-pixel rim. Holes and pass holes skip the rest, walls
// included.
void drawBoard(Canvas& cv, const Board& b) {
  cv.fill(0, 0, kBoardPx, kBoardPx, {44, 40, 60});
  for (int r = 0; r < b.rows; ++r) {
    for (int c = 0; c < b.cols; ++c) {
      const Cell& k = b.at(r, c);
      int x = c * kCell, y = (b.rows - 1 - r) * kCell;  // row 0 at the bottom of the picture
      if (k.hole) continue;
      if (k.passHole) {
        for (int i = 0; i < kCell; i += 4) cv.fill(x + i, y, 1, kCell, {90, 90, 110});
        continue;
      }
      cv.fill(x, y, kCell, kCell, (r + c) % 2 ? Rgb{226, 222, 236} : Rgb{206, 202, 222});
      if (k.jam) cv.fill(x, y, kCell, kCell, {246, 150, 190});
      if (k.syrup) cv.fill(x + 1, y + 1, kCell - 2, kCell - 2, k.syrup == 2 ? Rgb{200, 120, 20} : Rgb{240, 170, 50});
      int e = k.element;
      if (e >= 18 && e <= 22) cv.disc(x + 8, y + 8, 5, kColours[e - 18]);
      if (e >= 8 && e <= 12) {
        cv.fill(x + 2, y + 2, 12, 12, {60, 40, 30});
        cv.fill(x + 3, y + 3, 10, 10, kColours[e - 8]);
      }
      if (e == 23) cv.disc(x + 8, y + 8, 5, {150, 95, 40});
      if (k.sugar) {
        cv.fill(x + 1, y + 1, kCell - 2, kCell - 2, {250, 246, 235});
        for (int i = 0; i < k.sugar; ++i) cv.fill(x + 3 + i * 3, y + 11, 2, 2, {200, 80, 120});
      }
      if (k.package) {
        cv.fill(x + 2, y + 2, 12, 12, {170, 110, 60});
        cv.fill(x + 7, y + 2, 2, 12, {240, 220, 120});
      }
      if (k.cowhide) {
        cv.fill(x + 1, y + 1, 14, 3, {250, 250, 250});
        cv.fill(x + 1, y + 12, 14, 3, {250, 250, 250});
        cv.fill(x + 4, y + 1, 3, 2, {20, 20, 20});
        cv.fill(x + 10, y + 13, 3, 2, {20, 20, 20});
      }
      if (k.monster) {
        cv.disc(x + 8, y + 9, 6, {40, 140, 60});
        cv.fill(x + 5, y + 5, 2, 2, {255, 255, 255});
        cv.fill(x + 10, y + 5, 2, 2, {255, 255, 255});
      }
      Rgb wall{110, 60, 20};
      if (k.topWall) cv.fill(x, y - 1, kCell, k.topWall == 2 ? 4 : 2, wall);
      if (k.rightWall) cv.fill(x + kCell - (k.rightWall == 2 ? 3 : 1), y, k.rightWall == 2 ? 4 : 2, kCell, wall);
    }
  }
}

}  // namespace

bool writeThumbnails(const std::string& dir, const std::map<int, Board>& boards, std::string& error) {
  ::mkdir(dir.c_str(), 0755);
  // The map is ordered by level, so this is the highest level, not the number of boards; absent
  // levels leave white slots.
  int count = boards.empty() ? 0 : boards.rbegin()->first;
  // Rounds up: 30 gives 44 / 15 = 2 rows, 31 gives 45 / 15 = 3.
  int rows = (count + kPerRow - 1) / kPerRow;
  fz::Image sheet;
  sheet.width = kPerRow * (kBoardPx + kGap) + kGap;
  sheet.height = rows * (kBoardPx + kGap) + kGap;
  sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
  for (const auto& [level, board] : boards) {
    fz::Image one;
    one.width = one.height = kBoardPx;
    one.rgba.assign(static_cast<size_t>(kBoardPx) * kBoardPx * 4, 0);
    Canvas c1{one, 0, 0};
    drawBoard(c1, board);
    std::string path = dir + "/level" + std::to_string(level) + ".png";
    if (!fz::writePngFile(path, one)) {
      error = path + ": cannot be written";
      return false;
    }
    // Levels count from 1, slots from 0: level 16 has i = 15 and opens the second row at its left.
    int i = level - 1;
    Canvas cs{sheet, kGap + (i % kPerRow) * (kBoardPx + kGap), kGap + (i / kPerRow) * (kBoardPx + kGap)};
    drawBoard(cs, board);
  }
  if (!boards.empty() && !fz::writePngFile(dir + "/all.png", sheet)) {
    error = dir + "/all.png: cannot be written";
    return false;
  }
  return true;
}

}  // namespace fzlevels
