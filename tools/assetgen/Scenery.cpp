// Backgrounds and landscapes: the title sky, clouds, ground and logo, the level backgrounds, the
// nine map pages that join into one landscape with the path of the level icons, and the Spring
// event's backdrops. Everything here is soft and pastel so the pieces stay the loudest thing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Art.h"
#include "Widgets.h"

namespace ag {

double mapPathX(double y) {
  // The level icons stand on this curve (the level compiler places icon n at
  // iconY = 160 + 94 (n - 1), x = 400 + 230 sin(2 pi (n - 1) / 20)).
  return 400 + 230 * std::sin(2 * M_PI * (y - 160) / 1880);
}

namespace {

double rnd(int a, int b) {
  // splitmix64 of the pair: well spread even for neighbouring small inputs.
  uint64_t z = (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return (z % 1000003) / 1000003.0;
}

void cloud(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  const int n = 5;
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i) {
    double cx = x + w * (0.15 + 0.7 * i / (n - 1));
    double r = h * (0.32 + 0.18 * std::sin(i * 1.7 + 0.5));
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, y + h * 0.6 - r * 0.4, r, 0, 2 * M_PI);
  }
  cairo_new_sub_path(cr);
  roundRect(cr, x + w * 0.08, y + h * 0.45, w * 0.84, h * 0.45, h * 0.22);
  vGradient(cr, y, y + h, withAlpha(hex("#FFFFFF"), alpha), withAlpha(hex("#E6E8FF"), alpha));
  cairo_fill(cr);
}

void sky(cairo_t* cr, int w, int h, const char* top, const char* bottom) {
  vGradient(cr, 0, h, hex(top), hex(bottom));
  cairo_paint(cr);
  (void)w;
}

// Rolling hills across the whole width, with their crest at `base` (picture coordinates).
void hills(cairo_t* cr, int w, double base, double amp, double phase, Rgb top, Rgb bottom, double depth) {
  cairo_move_to(cr, 0, base + depth);
  for (int x = 0; x <= w; x += 8) cairo_line_to(cr, x, base - amp * (0.5 + 0.5 * std::sin(x * 0.008 + phase)));
  cairo_line_to(cr, w, base + depth);
  cairo_close_path(cr);
  vGradient(cr, base - amp, base + depth, top, bottom);
  cairo_fill(cr);
}

void lollipopTree(cairo_t* cr, double x, double y, double s, Rgb c) {
  cairo_rectangle(cr, x - s * 0.06, y - s * 0.9, s * 0.12, s * 0.9);
  setColor(cr, hex("#FFF6EC"));
  cairo_fill(cr);
  cairo_arc(cr, x, y - s, s * 0.42, 0, 2 * M_PI);
  fillGlossy(cr, y - s * 1.4, y - s * 0.6, lighter(c, 0.35), c, darker(c, 0.25), s * 0.03);
  cairo_arc(cr, x, y - s, s * 0.25, 0.5, 5.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_set_line_width(cr, s * 0.06);
  cairo_stroke(cr);
}

// A little house: a jelly-coloured dome with a door and a window.
void jellyHouse(cairo_t* cr, double x, double y, double s, int colour) {
  const Palette& p = kPalette[colour];
  dropShadow(cr, x, y, s * 0.5, s * 0.08, 0.3);
  cairo_move_to(cr, x - s * 0.45, y);
  cairo_curve_to(cr, x - s * 0.5, y - s * 0.9, x + s * 0.5, y - s * 0.9, x + s * 0.45, y);
  cairo_close_path(cr);
  fillGlossy(cr, y - s * 0.7, y, hex(p.top), hex(p.bottom), hex(p.outline), 2.5);
  shine(cr, x - s * 0.2, y - s * 0.5, s * 0.12, s * 0.06, 0.8);
  cairo_move_to(cr, x - s * 0.1, y);
  cairo_line_to(cr, x - s * 0.1, y - s * 0.2);
  cairo_arc(cr, x, y - s * 0.2, s * 0.1, M_PI, 2 * M_PI);
  cairo_line_to(cr, x + s * 0.1, y);
  cairo_close_path(cr);
  setColor(cr, hex("#7A4A2A"));
  cairo_fill(cr);
  cairo_arc(cr, x + s * 0.24, y - s * 0.3, s * 0.07, 0, 2 * M_PI);
  setColor(cr, hex("#FFF6C0"));
  cairo_fill_preserve(cr);
  setColor(cr, hex(p.outline));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The landscape behind a playing level: a sky, two hill layers and scattered sweets in the colour
// of its theme.
Recipe levelBackground(const char* skyTop, const char* skyBottom, const char* hill1, const char* hill2, int seed) {
  return [=](cairo_t* cr, int w, int h) {
    sky(cr, w, h, skyTop, skyBottom);
    for (int i = 0; i < 6; ++i)
      cloud(cr, rnd(seed, i) * w - 80, 80 + rnd(seed + 1, i) * 500, 220 + rnd(seed + 2, i) * 120, 90, 0.55);
    hills(cr, w, h * 0.78, 70, seed * 1.3, lighter(hex(hill1), 0.2), hex(hill1), h * 0.3);
    hills(cr, w, h * 0.88, 50, seed * 2.1 + 1, lighter(hex(hill2), 0.2), hex(hill2), h * 0.2);
    for (int i = 0; i < 5; ++i)
      lollipopTree(cr, 60 + i * 150 + rnd(seed, i + 9) * 40, h * 0.8 + rnd(seed, i + 20) * 30, 90,
                   hex(kPalette[(i + seed) % 5].bottom));
    // A soft veil so the board stays the brightest thing on screen.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_paint(cr);
  };
}

// ---- the map: one landscape over nine pages ----
constexpr int kPageW = 800, kPageH = 1280, kPages = 9;
constexpr double kMapH = kPageH * kPages;

// Each page is its own land, so a player knows where on the journey they are: its ground colour
// and its landmarks. Page 1 (levels 1-12) is the candy meadow, then the mint woods, the lakes,
// the honey hills, the strawberry village, the chocolate canyon, the ice-cream glacier, the rock
// candy caves and, at the top, cloud land.
const char* const kPageGround[kPages] = {"#BDF0A8", "#A8E8C8", "#A8DCEA", "#F8E2A8", "#FFD0DC",
                                         "#E6C8A8", "#D8DEFF", "#E4D2FF", "#F0F4FF"};
int pageAt(double y) { return std::clamp(static_cast<int>(y / kPageH), 0, kPages - 1); }

// The ground of one page, blended into its neighbours' over the 320 points around each border.
Rgb groundAt(double y) {
  y = std::clamp(y, 0.0, kMapH);
  int p = pageAt(y);
  Rgb c = hex(kPageGround[p]);
  double inPage = y - p * kPageH;
  if (inPage < 160 && p > 0) return mix(hex(kPageGround[p - 1]), c, 0.5 + inPage / 320);
  if (inPage > kPageH - 160 && p < kPages - 1) return mix(c, hex(kPageGround[p + 1]), (inPage - (kPageH - 160)) / 320);
  return c;
}

void candyCane(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - s * 0.8);
  cairo_arc(cr, x + s * 0.18, y - s * 0.8, s * 0.18, M_PI, 2 * M_PI);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, hex("#FFFFFF"));
  cairo_set_line_width(cr, s * 0.14);
  cairo_stroke_preserve(cr);
  static const double dash[2] = {8, 8};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, hex("#4CC27A"));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void cupcake(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x - s * 0.3, y - s * 0.35);
  cairo_line_to(cr, x + s * 0.3, y - s * 0.35);
  cairo_line_to(cr, x + s * 0.22, y);
  cairo_line_to(cr, x - s * 0.22, y);
  cairo_close_path(cr);
  vGradient(cr, y - s * 0.35, y, hex("#FFC870"), hex("#E89A3C"));
  cairo_fill(cr);
  cairo_arc(cr, x, y - s * 0.42, s * 0.34, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  vGradient(cr, y - s * 0.76, y - s * 0.35, hex("#FFF0F6"), hex("#FF9AC4"));
  cairo_fill(cr);
  cairo_arc(cr, x, y - s * 0.8, s * 0.07, 0, 2 * M_PI);
  setColor(cr, hex("#E8384F"));
  cairo_fill(cr);
}

void chocolateRock(cairo_t* cr, double x, double y, double s) {
  roundRect(cr, x - s * 0.4, y - s * 0.5, s * 0.8, s * 0.5, s * 0.08);
  vGradient(cr, y - s * 0.5, y, hex("#A86A48"), hex("#6E3E26"));
  cairo_fill(cr);
  for (int k = 1; k < 3; ++k) {
    cairo_move_to(cr, x - s * 0.4 + k * s * 0.8 / 3, y - s * 0.5);
    cairo_line_to(cr, x - s * 0.4 + k * s * 0.8 / 3, y);
  }
  cairo_move_to(cr, x - s * 0.4, y - s * 0.25);
  cairo_line_to(cr, x + s * 0.4, y - s * 0.25);
  setColor(cr, hex("#5A2E18A0"));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void iceCream(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x - s * 0.2, y - s * 0.5);
  cairo_line_to(cr, x + s * 0.2, y - s * 0.5);
  cairo_line_to(cr, x, y);
  cairo_close_path(cr);
  vGradient(cr, y - s * 0.5, y, hex("#F8D08A"), hex("#D89A48"));
  cairo_fill(cr);
  const char* scoops[3] = {"#FFFFFF", "#C8E8FF", "#FFC8E0"};
  for (int k = 0; k < 3; ++k) {
    cairo_arc(cr, x + (k - 1) * s * 0.12, y - s * (0.58 + 0.12 * (k % 2)), s * 0.17, 0, 2 * M_PI);
    setColor(cr, hex(scoops[k]));
    cairo_fill(cr);
  }
}

void crystal(cairo_t* cr, double x, double y, double s) {
  for (int k = -1; k <= 1; ++k) {
    double cx = x + k * s * 0.2, hgt = s * (k == 0 ? 0.9 : 0.6);
    cairo_move_to(cr, cx - s * 0.1, y);
    cairo_line_to(cr, cx - s * 0.1, y - hgt * 0.8);
    cairo_line_to(cr, cx, y - hgt);
    cairo_line_to(cr, cx + s * 0.1, y - hgt * 0.8);
    cairo_line_to(cr, cx + s * 0.1, y);
    cairo_close_path(cr);
    vGradient(cr, y - hgt, y, hex("#F4E8FF"), hex("#B48AF0"));
    cairo_fill(cr);
  }
}

// Draws the world with map y (up from the bottom of page 1) mapped into this page.
void mapPage(cairo_t* cr, int page) {
  const double y0 = page * kPageH;  // world y at the picture's bottom edge
  auto py = [&](double wy) { return kPageH - (wy - y0); };
  // Ground: a smooth vertical blend of the bands.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, kPageH, 0, 0);
  for (int k = 0; k <= 8; ++k) {
    Rgb c = groundAt(y0 + kPageH * k / 8.0);
    cairo_pattern_add_color_stop_rgb(g, k / 8.0, c.r, c.g, c.b);
  }
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Rolling meadow bands across the world: lighter crests every 320 points, continuous between
  // pages because they are functions of world y.
  // Farther (higher) bands first; each fills down past the page's bottom edge so no seams show.
  for (int band = static_cast<int>((y0 + kPageH) / 320) + 1; band >= static_cast<int>(y0 / 320) - 1; --band) {
    double wyBase = band * 320.0;
    Rgb c = groundAt(wyBase);
    cairo_move_to(cr, 0, kPageH + 10);
    for (int x = 0; x <= kPageW; x += 10)
      cairo_line_to(cr, x, py(wyBase + 40 * std::sin(x * 0.006 + band * 1.7)));
    cairo_line_to(cr, kPageW, kPageH + 10);
    cairo_close_path(cr);
    setColor(cr, withAlpha(band % 2 ? lighter(c, 0.18) : darker(c, 0.03), 0.5));
    cairo_fill(cr);
  }
  // Scenery in slots of a world grid (one slot per 180 points on each side), so neighbouring
  // pages continue each other; drawn from the top down so nearer things overlap farther ones.
  const double slot = 150;
  for (int id = static_cast<int>((y0 + kPageH) / slot) + 1; id >= static_cast<int>(y0 / slot) - 1; --id) {
    double wy = id * slot + 40 * rnd(id, 1);
    if (wy < 0 || wy > kMapH) continue;
    for (int side = 0; side < 2; ++side) {
      if (rnd(id, side + 2) > 0.8) continue;
      double pathX = mapPathX(wy);
      double x = side ? 70 + rnd(id, 7) * 100 : kPageW - 70 - rnd(id, 8) * 100;
      if (std::fabs(x - pathX) < 140) continue;
      double y = py(wy);
      double s = 70 + rnd(id, 3) * 30;
      // Each page has its landmark, with now and then one of the meadow's things among them.
      static const int kLandmark[kPages] = {0, 4, 2, 5, 1, 6, 7, 8, 3};
      int page = pageAt(wy);
      int kind = rnd(id, 4 + side) < 0.75 ? kLandmark[page] : static_cast<int>(rnd(id, 9 + side) * 3);
      if (page == kPages - 1) kind = rnd(id, 11 + side) < 0.35 ? 9 : 3;  // cloud land: clouds and rainbows
      switch (kind) {
        case 0:
          lollipopTree(cr, x - 18, y, s, hex(kPalette[id % 5].bottom));
          lollipopTree(cr, x + 22, y + 10, s * 0.8, hex(kPalette[(id + 2) % 5].bottom));
          break;
        case 1: jellyHouse(cr, x, y, s, (id + side) % 5); break;
        case 2: {
          cairo_save(cr);
          cairo_translate(cr, x, y);
          cairo_scale(cr, 1, 0.42);
          cairo_arc(cr, 0, 0, s * 0.75, 0, 2 * M_PI);
          cairo_restore(cr);
          vGradient(cr, y - s * 0.3, y + s * 0.3, hex("#BFEFFF"), hex("#6CC6EE"));
          cairo_fill_preserve(cr);
          setColor(cr, hex("#FFFFFFB0"));
          cairo_set_line_width(cr, 4);
          cairo_stroke(cr);
          sparkle(cr, x - s * 0.3, y - s * 0.08, 6, hex("#FFFFFF"));
          break;
        }
        // The page landmarks are drawn a size larger than the meadow's things: they name the land.
        case 4: candyCane(cr, x - 20, y, s * 1.4); candyCane(cr, x + 26, y + 8, s * 1.1); break;
        case 5: cupcake(cr, x, y, s * 1.5); break;
        case 6: chocolateRock(cr, x, y, s * 1.4); chocolateRock(cr, x + s * 0.7, y + 12, s * 0.9); break;
        case 7: iceCream(cr, x, y, s * 1.6); break;
        case 8: crystal(cr, x, y, s * 1.5); crystal(cr, x + s * 0.6, y + 10, s); break;
        case 9: {
          const char* bows[4] = {"#FF9AA8", "#FFE08A", "#A8E6A0", "#9AC8FF"};
          for (int k = 0; k < 4; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, s * (0.9 - 0.12 * k), M_PI, 2 * M_PI);
            setColor(cr, withAlpha(hex(bows[k]), 0.85));
            cairo_set_line_width(cr, s * 0.12);
            cairo_stroke(cr);
          }
          cloud(cr, x - s * 1.1, y - s * 0.25, s * 0.7, s * 0.35, 0.9);
          cloud(cr, x + s * 0.4, y - s * 0.25, s * 0.7, s * 0.35, 0.9);
          break;
        }
        default: cloud(cr, x - s, y - s * 0.5, s * 2, s * 0.8, 0.8); break;
      }
    }
  }
  // The path: a sweet ribbon with stepping stones, drawn from the world curve.
  cairo_new_path(cr);
  for (double wy = y0 - 40; wy <= y0 + kPageH + 40; wy += 8) {
    double x = mapPathX(wy), y = py(wy);
    if (wy == y0 - 40) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.55, 0.35, 0.25, 0.35);
  cairo_set_line_width(cr, 66);
  cairo_stroke_preserve(cr);
  setColor(cr, hex("#FFF4DC"));
  cairo_set_line_width(cr, 56);
  cairo_stroke_preserve(cr);
  static const double kDash[2] = {18, 22};
  cairo_set_dash(cr, kDash, 2, 0);
  setColor(cr, hex("#FFD2A0"));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The title logo; `shimmer` (0..1) moves a glint across the letters, below 0 there is none.
void logo(cairo_t* cr, int w, int h, double shimmer) {
  cairo_save(cr);
  cairo_translate(cr, 0, 0);
  // Jelly bubbles behind the word.
  for (int i = 0; i < 5; ++i) drawJelly(cr, i, false, 70 + i * 115, h * 0.25 + (i % 2) * 14, 0.75);
  cairo_push_group(cr);
  text(cr, "Fizzlemoor", w / 2.0 + 3, h * 0.6 + 6, 112, hex("#6A2BB080"), hex("#6A2BB080"), 10, w - 20);
  text(cr, "Fizzlemoor", w / 2.0, h * 0.6, 112, hex("#FFE36A"), hex("#B02A66"), 9, w - 20, Face::Bold);
  cairo_pattern_t* letters = cairo_pop_group(cr);
  cairo_set_source(cr, letters);
  cairo_paint(cr);
  if (shimmer >= 0) {
    double x = -100 + shimmer * (w + 200);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - 60, 0, x + 60, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_mask(cr, letters);
    cairo_pattern_destroy(p);
  }
  cairo_pattern_destroy(letters);
  cairo_restore(cr);
}

}  // namespace

void addScenery(std::vector<Art>& out) {
  auto add = [&](const std::string& name, const std::string& place, int w, int h, Recipe r) {
    out.push_back({name, place, w, h, std::move(r), ""});
  };
  const std::string other = "other", map = "map", ny = "newYear";
  add("main_sky.jpg", other, 720, 1280, [](cairo_t* cr, int w, int h) {
    sky(cr, w, h, "#8FD0FF", "#FFE6F2");
    rGradient(cr, w * 0.8, h * 0.15, 260, withAlpha(hex("#FFFBE0"), 0.9), withAlpha(hex("#FFFBE0"), 0));
    cairo_paint(cr);
  });
  const int cw[3] = {300, 250, 340}, ch[3] = {130, 110, 150};
  for (int k = 0; k < 3; ++k)
    add("main_cloud" + std::to_string(k + 1) + ".png", other, cw[k], ch[k],
        [](cairo_t* cr, int w, int h) { cloud(cr, 4, 4, w - 8, h - 8, 0.95); });
  for (int k = 1; k <= 2; ++k)
    add("daYun" + std::to_string(k) + ".png", map, 760, 620, [k](cairo_t* cr, int w, int h) {
      for (int i = 0; i < 9; ++i) {
        double x = w * (0.15 + 0.7 * rnd(k * 10, i)), y = h * (0.15 + 0.7 * rnd(k * 10 + 1, i));
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 140 + 60 * rnd(k, i), 0, 2 * M_PI);
      }
      rGradient(cr, w / 2.0, h / 2.0, w * 0.6, hex("#FFFFFF"), hex("#EEF0FF"));
      cairo_fill(cr);
    });
  add("main_home.png", other, 720, 470, [](cairo_t* cr, int w, int h) {
    hills(cr, w, 150, 60, 0.4, hex("#C8F5B0"), hex("#7ED66A"), h);
    hills(cr, w, 260, 40, 2.0, hex("#A8EE8F"), hex("#5BD04A"), h);
    for (int i = 0; i < 4; ++i) lollipopTree(cr, 60 + i * 200, 250 - (i % 2) * 30, 110, hex(kPalette[(i + 2) % 5].bottom));
    for (int i = 0; i < 3; ++i) jellyHouse(cr, 160 + i * 200, 370 + (i % 2) * 20, 120, i * 2 % 5);
  });
  add("guodong.png", other, 220, 200, [](cairo_t* cr, int w, int h) {
    // A wobbly jelly pudding on a plate.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h - 20);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, 0, 100, 0, 2 * M_PI);
    cairo_restore(cr);
    fillGlossy(cr, h - 45, h, hex("#FFFFFF"), hex("#DCE2F0"), hex("#8A90A8"), 2);
    cairo_move_to(cr, 30, h - 25);
    cairo_curve_to(cr, 30, 60, 50, 30, w / 2.0, 30);
    cairo_curve_to(cr, w - 50, 30, w - 30, 60, w - 30, h - 25);
    cairo_close_path(cr);
    fillGlossy(cr, 30, h - 25, hex("#FF9AB0E0"), hex("#F0446AE0"), hex("#A01E3E"), 3);
    shine(cr, 70, 70, 20, 10, 0.8);
    cairo_arc(cr, w / 2.0, 26, 12, 0, 2 * M_PI);
    fillGlossy(cr, 14, 38, hex("#FF5A6A"), hex("#C0122A"), hex("#7A0A18"), 1.5);
    eyes(cr, w / 2.0, 110, 40, 7);
  });
  add("main_logo.png", other, 620, 300, [](cairo_t* cr, int w, int h) { logo(cr, w, h, -1); });
  add("main_logo2.png", other, 620, 300, [](cairo_t* cr, int w, int h) {
    text(cr, "link & pop", w / 2.0, h * 0.9, 40, hex("#FFFFFF"), hex("#8A55D8"), 4, w - 200);
    for (int i = 0; i < 6; ++i) sparkle(cr, 40 + i * 108, 30 + (i % 3) * 90, 10, hex("#FFFFFF"));
  });
  for (int f = 1; f <= 7; ++f)
    add("logo_donghua_" + std::to_string(f) + ".png", other, 620, 300,
        [f](cairo_t* cr, int w, int h) { logo(cr, w, h, (f - 1) / 6.0); });
  add("loading_bg.png", other, 720, 1280, [](cairo_t* cr, int w, int h) {
    sky(cr, w, h, "#B48CF0", "#FFC6E2");
    for (int i = 0; i < 30; ++i) sparkle(cr, rnd(5, i) * w, rnd(6, i) * h, 4 + rnd(7, i) * 8, hex("#FFFFFFA0"));
  });
  static const char* themes[7][4] = {
      {"#A8DCFF", "#E8F8FF", "#A8EE8F", "#7ED66A"}, {"#FFD8E8", "#FFF4F8", "#FFB3D6", "#F28AB8"},
      {"#C8E8FF", "#F4FBFF", "#C8F0FF", "#9AD8F0"}, {"#FFE8B8", "#FFF8E8", "#F8D090", "#E8B060"},
      {"#D8C8FF", "#F6F0FF", "#C8B0F0", "#A890E0"}, {"#B8F0E0", "#F0FFF8", "#A0E0C8", "#70C8A8"},
      {"#FFC8B8", "#FFF0E8", "#FFB090", "#F09070"}};
  for (int k = 0; k < 7; ++k)
    add("game_bg_" + std::to_string(k + 1) + ".jpg", other, 720, 1280,
        levelBackground(themes[k][0], themes[k][1], themes[k][2], themes[k][3], k + 1));
  add("target_bg.jpg", other, 720, 1280, [](cairo_t* cr, int w, int h) {
    sky(cr, w, h, "#C7A2F5", "#FFD2E6");
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    for (int i = 0; i < 12; ++i) {
      cairo_arc(cr, rnd(9, i) * w, rnd(10, i) * h, 30 + rnd(11, i) * 60, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  });
  for (int p = 0; p < kPages; ++p)
    add("map" + std::to_string(p + 1) + ".jpg", map, kPageW, kPageH, [p](cairo_t* cr, int, int) { mapPage(cr, p); });
  add("Spring_BG.jpg", ny, 720, 1280, [](cairo_t* cr, int w, int h) {
    sky(cr, w, h, "#FF9A8A", "#FFE8D0");
    hills(cr, w, h * 0.85, 60, 1.0, hex("#FFC0C8"), hex("#F08898"), h * 0.2);
    // The lanterns hang on strings from the top edge, low enough to stay whole when a wide window
    // shows the picture scaled up.
    for (int i = 0; i < 8; ++i) {
      double x = 30 + i * 90, y = 150 + (i % 2) * 50;
      cairo_move_to(cr, x + 35, 0);
      cairo_line_to(cr, x + 35, y + 8);
      setColor(cr, hex("#B0302A"));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      drawIcon(cr, Icon::Lantern, x, y, 70);
    }
  });
  add("Spring_Game_bg.jpg", ny, 720, 1280,
      levelBackground("#FFB0A0", "#FFF0E4", "#FFC0C8", "#F08898", 11));
}

std::vector<Art> catalogue() {
  std::vector<Art> all;
  addPieces(all);
  addCovers(all);
  addUi(all);
  addScenery(all);
  return all;
}

}  // namespace ag
