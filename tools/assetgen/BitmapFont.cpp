// Bitmap fonts; see BitmapFont.h.
#include "BitmapFont.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Draw.h"
#include "Output.h"

namespace ag {

const std::vector<BitmapFontStyle>& bitmapFonts() {
  // The bear number sits on a white spot, so it is dark; the others sit on colour and are light.
  static const std::vector<BitmapFontStyle> fonts = {
      {"bear_num.fnt", 26, "#5A2A80", "#FFFFFF", 2},
      {"day_load.fnt", 34, "#FFFFFF", "#E0701C", 3},
      {"game_level.fnt", 60, "#FFE36A", "#B02A66", 5},
      {"game_moves.fnt", 50, "#FFFFFF", "#6A2BB0", 4},
      {"game_target.fnt", 32, "#FFFFFF", "#1F7A22", 3},
      {"level_scene.fnt", 34, "#FFFFFF", "#C0306A", 3},
  };
  return fonts;
}

namespace {
// The windows write counts as "*10" (the reward amounts of the daily calendar): the star stands
// for the times sign, so that is what the fonts draw for it.
std::string drawnAs(int c) {
  if (c == '*') return "\xC3\x97";
  return std::string(1, static_cast<char>(c));
}
}  // namespace

std::string writeBitmapFont(const BitmapFontStyle& font, const std::string& dir) {
  const std::string base = font.name.substr(0, font.name.rfind('.'));
  const std::string page = base + "_0.png";
  const double o = font.outlineWidth;
  // Measure every glyph on a scratch surface.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* m = cairo_create(scratch);
  setFont(m, Face::Bold, font.size);
  cairo_font_extents_t fe;
  cairo_font_extents(m, &fe);
  struct Glyph {
    int id;
    cairo_text_extents_t e;
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<Glyph> glyphs;
  for (int c = 32; c < 127; ++c) {
    std::string s = drawnAs(c);
    Glyph g{c, {}};
    cairo_text_extents(m, s.c_str(), &g.e);
    if (g.e.width > 0) {
      g.w = static_cast<int>(std::ceil(g.e.width + 2 * o + 2));
      g.h = static_cast<int>(std::ceil(g.e.height + 2 * o + 2));
    }
    glyphs.push_back(g);
  }
  cairo_destroy(m);
  cairo_surface_destroy(scratch);
  // Shelf-pack the glyphs on a page wide enough for about ten per row.
  int pageW = 256;
  while (pageW < font.size * 10) pageW *= 2;
  int x = 2, y = 2, shelf = 0;
  for (Glyph& g : glyphs) {
    if (g.w == 0) continue;
    if (x + g.w + 2 > pageW) {
      x = 2;
      y += shelf + 2;
      shelf = 0;
    }
    g.x = x;
    g.y = y;
    x += g.w + 2;
    shelf = std::max(shelf, g.h);
  }
  int pageH = 64;
  while (pageH < y + shelf + 2) pageH *= 2;
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
  cairo_t* cr = cairo_create(surf);
  Rgb fill = hex(font.fill), line = hex(font.outline);
  for (const Glyph& g : glyphs) {
    if (g.w == 0) continue;
    std::string s = drawnAs(g.id);
    setFont(cr, Face::Bold, font.size);
    double ox = g.x + o + 1 - g.e.x_bearing, oy = g.y + o + 1 - g.e.y_bearing;
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, s.c_str());
    setColor(cr, line);
    cairo_set_line_width(cr, o * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    vGradient(cr, g.y, g.y + g.h, lighter(fill, 0.3), fill);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  bool ok = writePicture(surf, dir + "/" + page);
  cairo_surface_destroy(surf);
  if (!ok) return "";

  const int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent + 2 * o));
  const int baseLine = static_cast<int>(std::round(fe.ascent + o));
  std::string t;
  char buf[256];
  std::snprintf(buf, sizeof buf, "info face=\"%s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n",
                base.c_str(), static_cast<int>(font.size));
  t += buf;
  std::snprintf(buf, sizeof buf, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                baseLine, pageW, pageH);
  t += buf;
  t += "page id=0 file=\"" + page + "\"\n";
  t += "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (const Glyph& g : glyphs) {
    int xoff = static_cast<int>(std::floor(g.e.x_bearing - o - 1));
    int yoff = static_cast<int>(std::floor(baseLine + g.e.y_bearing - o - 1));
    // Outlined digits would touch; a little extra advance keeps numbers readable.
    int adv = static_cast<int>(std::round(g.e.x_advance + o));
    std::snprintf(buf, sizeof buf,
                  "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                  g.id, g.x, g.y, g.w, g.h, g.w ? xoff : 0, g.w ? yoff : 0, adv);
    t += buf;
  }
  if (!writeText(dir + "/" + font.name, t)) return "";
  return page;
}

}  // namespace ag
