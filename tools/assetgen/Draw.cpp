// Cairo helpers; see Draw.h.
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace ag {

// Converts colour strings to floating-point colours and draws with them through Cairo: path
// builders, gradient sources, finished highlights, shadows and eyes, and centred text. A caller
// sets a path first and then a source or a fill, since the gradient helpers replace the source and
// leave the path alone. The fill helpers consume the path. Text goes through setFont, which takes
// a face from a table loaded once per process, and text measures with textWidth before it places
// the letters.
Rgb hex(const char* text) {
  Rgb c;
  if (!text || text[0] != '#') return c;
  // Alpha starts at 255, so a six-digit string comes out opaque.
  unsigned v[4] = {0, 0, 0, 255};
  int n = 0;
  // p[0] is tested before p[1], so the loop never reads beyond the terminator, and n < 4 keeps v
  // in bounds.
  for (const char* p = text + 1; p[0] && p[1] && n < 4; p += 2) {
    char buf[3] = {p[0], p[1], 0};
    char* end = nullptr;
    v[n++] = static_cast<unsigned>(std::strtoul(buf, &end, 16));
    // strtoul stops at the first character that is not a hex digit, so end short of the terminator
    // means a bad pair.
    if (*end) return Rgb{};
  }
  if (n < 3) return Rgb{};
  // For example "#F0443A" gives v = {240, 68, 58, 255}, so red is 240 / 255, about 0.94.
  return {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

// Linear per channel, alpha included, on colours that are not premultiplied. t is not clamped: 0
// gives a and 1 gives b. A channel of 0.4 mixed 0.3 towards 1 becomes 0.58.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white target carries c's own alpha, so lightening leaves transparency unchanged; darker does
// the same with black.
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Rgb withAlpha(Rgb c, double a) { return {c.r, c.g, c.b, a}; }

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corner arcs overlap, so it is cut down; a
  // 17 by 8 box can have at most 4.
  r = std::min({r, w / 2, h / 2});
  // Without a new subpath the first arc would be joined by a line to whatever point was current.
  // The straight sides need no calls, because cairo_arc draws a line from the current point to its
  // own start.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotDeg) {
  // Tips and valleys joined by quadratic-looking curves so the star reads soft, not spiky.
  const double rot = rotDeg * M_PI / 180;
  cairo_new_sub_path(cr);
  // Ten points 36 degrees apart: even ones are tips at outer, odd ones are valleys at inner. With
  // the default rotation of -90 degrees the first tip points up, as y grows downwards.
  for (int i = 0; i < 10; ++i) {
    double a = rot + i * M_PI / 5;
    double r = (i % 2 == 0) ? outer : inner;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      // The control point lies midway in angle between two neighbours, at slightly more than their
      // mean radius. With outer 5.5 and inner 2.8 it is 4.15 * 1.02, about 4.23. It serves as both
      // control points of the curve.
      double pa = rot + (i - 0.5) * M_PI / 5;
      double pr = (outer + inner) / 2 * 1.02;
      double px = cx + pr * std::cos(pa), py = cy + pr * std::sin(pa);
      cairo_curve_to(cr, px, py, px, py, x, y);
    }
  }
  // The last edge, from valley 9 back to tip 0, lies outside the loop; half a step before rot is
  // the same angle as i = 9.5. Closing alone would draw a straight edge here.
  double pa = rot - 0.5 * M_PI / 5;
  double pr = (outer + inner) / 2 * 1.02;
  double px = cx + pr * std::cos(pa), py = cy + pr * std::sin(pa);
  cairo_curve_to(cr, px, py, px, py, cx + outer * std::cos(rot), cy + outer * std::sin(rot));
  cairo_close_path(cr);
}

// The coordinates are in the user space current at the call, so a caller that translates or scales
// first must pass y0 and y1 in that space. Beyond the two ends Cairo goes on with the end colours.
void vGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so ours is dropped here to avoid a leak.
  cairo_pattern_destroy(p);
}

// Past r the outer colour continues, so an outer colour with zero alpha lets a caller paint the
// whole area and still see just a disc.
void rGradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void fillGlossy(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, Rgb outline, double lineWidth) {
  vGradient(cr, y0, y1, top, bottom);
  // The path is kept so the outline can follow the same edge; the stroke then covers the rim of
  // the fill, half its width falling inside.
  cairo_fill_preserve(cr);
  if (lineWidth > 0) {
    setColor(cr, outline);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    // The stroke would have consumed the path; without one it is cleared here, so both branches
    // leave it empty.
    cairo_new_path(cr);
  }
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.5);
  cairo_scale(cr, rx, ry);
  // The path must be empty on entry, or this arc would be joined to it. The points are transformed
  // as they are added, so the ellipse keeps its tilt and shape after the restore.
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  // Built after the restore, so the gradient is in the caller's untilted space, its bright point
  // shifted up and left.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.2, cy - ry * 0.3, 0, cx, cy, std::max(rx, ry));
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, alpha * 0.15);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The two passes place the eyes at cx minus and plus half of spacing. look is added to the
// catch-light's x and does not move the dark ellipse.
void eyes(cairo_t* cr, double cx, double cy, double spacing, double size, double look) {
  for (int s = -1; s <= 1; s += 2) {
    double x = cx + s * spacing / 2;
    cairo_save(cr);
    cairo_translate(cr, x, cy);
    cairo_scale(cr, size * 0.8, size);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.16, 0.1, 0.12, 1);
    cairo_fill(cr);
    cairo_arc(cr, x - size * 0.25 + look, cy - size * 0.35, size * 0.35, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
  }
}

void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Here the gradient and the fill both happen inside the scaled space, so a unit circle fades
  // evenly to an elliptical edge. rx and ry must not be zero, as Cairo treats a zero scale as an
  // error.
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.05, 0.15, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.05, 0.15, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb c) {
  // Drops any leftover path. Each of the four curves then has both control points at 12% of size
  // from the centre on each axis, which pulls the sides in and leaves thin points.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - size);
  cairo_curve_to(cr, cx + size * 0.12, cy - size * 0.12, cx + size * 0.12, cy - size * 0.12, cx + size, cy);
  cairo_curve_to(cr, cx + size * 0.12, cy + size * 0.12, cx + size * 0.12, cy + size * 0.12, cx, cy + size);
  cairo_curve_to(cr, cx - size * 0.12, cy + size * 0.12, cx - size * 0.12, cy + size * 0.12, cx - size, cy);
  cairo_curve_to(cr, cx - size * 0.12, cy - size * 0.12, cx - size * 0.12, cy - size * 0.12, cx, cy - size);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill(cr);
}

// ---- fonts ----

namespace {

// Slots are indexed by the value of Face, so the array size and the enum must change together. An
// empty slot means that face did not load.
struct Faces {
  FT_Library lib = nullptr;
  cairo_font_face_t* face[3] = {nullptr, nullptr, nullptr};
};

Faces& faces() {
  static Faces f;
  static std::once_flag once;
  // Faces are made once, before any worker thread draws; Cairo's FreeType faces are then safe
  // to share between threads.
  std::call_once(once, [] {
    // Returning normally still marks the once flag as done, so a failed start is not retried; the
    // slots stay null and setFont falls back.
    if (FT_Init_FreeType(&f.lib) != 0) return;
    for (int i = 0; i < 3; ++i) {
      std::string file = fontFile(static_cast<Face>(i));
      FT_Face ft = nullptr;
      // An empty name skips FT_New_Face, and one missing font does not stop the others from
      // loading.
      if (file.empty() || FT_New_Face(f.lib, file.c_str(), 0, &ft) != 0) {
        std::fprintf(stderr, "assetgen: cannot load font %s\n", file.c_str());
        continue;
      }
      f.face[i] = cairo_ft_font_face_create_for_ft_face(ft, 0);
    }
  });
  return f;
}

bool exists(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

// Tries the candidates in order and returns the first that can be opened. Display falls back to
// the bold Comfortaa file when Quicksand is absent.
std::string fontFile(Face face) {
  const char* bold[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"};
  const char* regular[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"};
  const char* display[] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                           "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"};
  switch (face) {
    case Face::Bold:
      for (const char* p : bold) if (exists(p)) return p;
      break;
    case Face::Regular:
      for (const char* p : regular) if (exists(p)) return p;
      break;
    case Face::Display:
      for (const char* p : display) if (exists(p)) return p;
      break;
  }
  return "";
}

// Falls back from the requested face to slot 0, which is Bold, and then to Cairo's own sans-serif
// selection. False means that last step was reached; true may still mean Bold stood in for another
// face.
bool setFont(cairo_t* cr, Face face, double size) {
  cairo_font_face_t* f = faces().face[static_cast<int>(face)];
  if (!f) f = faces().face[0];
  if (!f) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  } else {
    cairo_set_font_face(cr, f);
  }
  cairo_set_font_size(cr, size);
  return f != nullptr;
}

// Leaves the face and size set on cr. The result is the advance, which includes the spacing around
// the letters, not just their ink.
double textWidth(cairo_t* cr, const std::string& s, double size, Face face) {
  setFont(cr, face, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill, Rgb outline,
          double outlineWidth, double maxWidth, Face face) {
  if (s.empty()) return;
  cairo_save(cr);
  double w = textWidth(cr, s, size, face);
  // The outline reaches outlineWidth beyond the letters on both sides, so it counts twice. With a
  // width of 200, an outline of 3 and a maxWidth of 106, size is multiplied by 100 / 200. maxWidth
  // must exceed twice outlineWidth for the size to stay positive.
  if (w + outlineWidth * 2 > maxWidth && w > 0) {
    size *= (maxWidth - outlineWidth * 2) / w;
    w = textWidth(cr, s, size, face);
  }
  setFont(cr, face, size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, s.c_str(), &te);
  // Centre on the ink of the text vertically so words sit in the middle of their buttons.
  double x = cx - w / 2;
  // y is the baseline and y_bearing is the top of the ink relative to it. With a bearing of -14, a
  // height of 18 and cy 40, y is 45 and the ink spans 31 to 49.
  double y = cy - (te.y_bearing + te.height / 2);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, s.c_str());
  if (outlineWidth > 0) {
    setColor(cr, outline);
    // Twice the asked width, because the fill drawn afterwards covers the inner half of the
    // stroke.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // A light top and a slightly deeper bottom make the letters glossy like the pieces.
  vGradient(cr, y + te.y_bearing, y + te.y_bearing + te.height, lighter(fill, 0.35), fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace ag
