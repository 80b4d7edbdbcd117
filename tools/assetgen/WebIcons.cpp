// The browser build's app icons: a candy-coloured tile with three linked jellies, as the home
// screen, the install prompt and the tab show it. "any" icons are a rounded tile on transparency;
// the "maskable" one fills its square and keeps the jellies inside the middle 80 % circle that
// every platform's mask leaves visible. favicon.ico holds the 32 px picture as PNG data.
#include "WebIcons.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Art.h"
#include "Draw.h"

namespace ag {
namespace {

// The tile and the jellies in a size x size square; `inset` is the share of the square the art
// may use around its centre.
void drawTile(cairo_t* cr, int size, bool fullBleed, double inset) {
  const double s = size;
  if (fullBleed) {
    cairo_rectangle(cr, 0, 0, s, s);
  } else {
    roundRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
  }
  cairo_save(cr);
  cairo_clip_preserve(cr);
  vGradient(cr, 0, s, hex("#9b7be6"), hex("#3a2450"));
  cairo_fill(cr);
  rGradient(cr, s * 0.5, s * 0.42, s * 0.5, withAlpha(hex("#ffffff"), 0.28), withAlpha(hex("#ffffff"), 0.0));
  cairo_paint(cr);
  cairo_restore(cr);

  // Three red jellies on a diagonal, joined by the link's line, the game in one picture.
  const double unit = s * inset / 3.0;  // one jelly's box
  const double cx = s * 0.5, cy = s * 0.52;
  const double pts[3][2] = {{cx - unit, cy + unit * 0.55}, {cx, cy - unit * 0.35}, {cx + unit, cy + unit * 0.55}};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, pts[0][0], pts[0][1]);
  for (int i = 1; i < 3; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
  setColor(cr, hex("#fff4c2"));
  cairo_set_line_width(cr, unit * 0.22);
  cairo_stroke(cr);
  for (const auto& p : pts) drawJelly(cr, 0, true, p[0], p[1], unit * 1.2 / 78.0);
  sparkle(cr, cx + unit * 1.05, cy - unit * 0.95, unit * 0.3, hex("#fff4c2"));
}

bool writePng(int size, bool fullBleed, double inset, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  drawTile(cr, size, fullBleed, inset);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
  return ok;
}

void put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<unsigned char>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// An icon file of one 32 x 32 entry whose data is a PNG (read by every current browser).
bool writeIco(const std::string& png, const std::string& path) {
  std::ifstream in(png, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) return false;
  std::vector<unsigned char> out;
  put16(out, 0);   // reserved
  put16(out, 1);   // an icon
  put16(out, 1);   // one picture
  out.push_back(32);
  out.push_back(32);
  out.push_back(0);  // no palette
  out.push_back(0);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, uint32_t(data.size()));
  put32(out, 6 + 16);  // where the picture starts
  out.insert(out.end(), data.begin(), data.end());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  file.close();
  if (!file) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
  return bool(file);
}

}  // namespace

bool writeWebIcons(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string d = dir + "/";
  bool ok = true;
  ok = writePng(192, false, 0.62, d + "icon-192.png") && ok;
  ok = writePng(512, false, 0.62, d + "icon-512.png") && ok;
  ok = writePng(512, true, 0.5, d + "icon-maskable-512.png") && ok;
  ok = writePng(180, true, 0.56, d + "apple-touch-icon.png") && ok;  // the platform rounds it itself
  ok = writePng(32, false, 0.7, d + "icon-32.png") && ok;
  ok = ok && writeIco(d + "icon-32.png", d + "favicon.ico");
  return ok;
}

}  // namespace ag
