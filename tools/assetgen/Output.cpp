// Picture files, sheets and plists; see Output.h.
#include "Output.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ag {

namespace {

// Encodes surfaces as PNG or JPEG, lays frames out on a sheet, and writes the matching property
// list and other text files. For a sheet the order matters: the caller sets name, w and h,
// packSheet fills in x and y and reports the sheet size, and sheetPlist then prints those
// positions. Failures come back as false, with nothing logged here.
bool endsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the unsigned subtraction would wrap for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool writePicture(cairo_surface_t* surface, const std::string& path) {
  // Pending drawing must reach the image memory before the pixels are read directly below.
  cairo_surface_flush(surface);
  // The match is case-sensitive, and a name with any other ending is written as PNG.
  if (!endsWith(path, ".jpg")) return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by stride, as Cairo may pad them. Reading whole 32-bit words keeps the
    // channel shifts independent of byte order.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // Cairo keeps premultiplied ARGB in native words; composite over white.
      uint32_t p = row[x];
      unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      unsigned char* o = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // The colour is already multiplied by alpha, so adding 255 - a completes the blend over
      // white. Half-transparent red, with a and r at 128, gives 255, 127, 127.
      o[0] = static_cast<unsigned char>(r + (255 - a));
      o[1] = static_cast<unsigned char>(g + (255 - a));
      o[2] = static_cast<unsigned char>(b + (255 - a));
    }
  }
  return stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 90) != 0;
}

// Shelf packing: frames go left to right in rows, and each width is tried from scratch. w and h
// are inputs; x and y are overwritten on each attempt, so they mean something only after true. On
// false, width and height are untouched.
bool packSheet(std::vector<SheetFrame>& frames, int maxSize, int& width, int& height) {
  const int pad = 2;
  // Indices are sorted instead of the frames, so the caller's order is kept.
  std::vector<size_t> order(frames.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first, then by name, so the layout is stable from run to run.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (frames[a].h != frames[b].h) return frames[a].h > frames[b].h;
    return frames[a].name < frames[b].name;
  });
  for (int w = 256; w <= maxSize; w *= 2) {
    int x = pad, y = pad, shelf = 0;
    bool ok = true;
    for (size_t i : order) {
      SheetFrame& f = frames[i];
      if (f.w + 2 * pad > w) { ok = false; break; }
      // Starts a new shelf when the frame and its right margin do not fit. At width 256, frames of
      // 78 land at x 2, 82 and 162; the fourth drops to y 82.
      if (x + f.w + pad > w) {
        x = pad;
        y += shelf + pad;
        shelf = 0;
      }
      f.x = x;
      f.y = y;
      x += f.w + pad;
      shelf = std::max(shelf, f.h);
    }
    int h = y + shelf + pad;
    if (!ok || h > maxSize) continue;
    // Prefer a sheet no taller than twice its width; otherwise try the next width.
    if (h > 2 * w && w * 2 <= maxSize) continue;
    width = w;
    // Rounds the height up to a multiple of 4, so 165 becomes 168.
    height = (h + 3) / 4 * 4;
    return true;
  }
  return false;
}

// Each input character is looked at once, so the ampersands added here are not escaped again.
// Quotes pass through unchanged, which suits element text but not attribute values.
std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureName, int width, int height) {
  std::vector<const SheetFrame*> sorted;
  for (const SheetFrame& f : frames) sorted.push_back(&f);
  // Sorts pointers into frames by name, so entry order does not depend on packing order and no
  // frame is copied.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
  s += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const SheetFrame* f : sorted) {
    char buf[512];
    // Frames are neither trimmed nor rotated, so the offset is zero and the source size equals the
    // frame size.
    std::snprintf(buf, sizeof buf,
                  "    <key>%s</key>\n    <dict>\n"
                  "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                  "      <key>offset</key><string>{0,0}</string>\n"
                  "      <key>rotated</key><false/>\n"
                  "      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
                  "      <key>sourceSize</key><string>{%d,%d}</string>\n"
                  "    </dict>\n",
                  xmlEscape(f->name).c_str(), f->x, f->y, f->w, f->h, f->w, f->h, f->w, f->h);
    s += buf;
  }
  s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  s += "    <key>format</key><integer>2</integer>\n";
  s += "    <key>textureFileName</key><string>" + xmlEscape(textureName) + "</string>\n";
  s += "    <key>size</key><string>{" + std::to_string(width) + "," + std::to_string(height) + "}</string>\n";
  s += "  </dict>\n</dict>\n</plist>\n";
  return s;
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << text;
  // Flushing before the test lets an error in the buffered write show up in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace ag
