// Interface building blocks; see Widgets.h.
#include "Widgets.h"

#include <cmath>

namespace ag {

// Names are compared by content, and one that matches nothing falls through to the grey set on the
// last line, so a misspelt theme shows up as a grey widget and not as an error. The name must not
// be null, because it goes straight into a std::string.
Theme theme(const char* name) {
  std::string n = name;
  if (n == "green") return {hex("#9BEA6A"), hex("#3FB63A"), hex("#1F7A22"), hex("#FFFFFF"), hex("#1F6A1C")};
  if (n == "orange") return {hex("#FFC46A"), hex("#FF8A22"), hex("#B5520C"), hex("#FFFFFF"), hex("#9A440A")};
  if (n == "blue") return {hex("#8FD4FF"), hex("#3A92F0"), hex("#1C56A8"), hex("#FFFFFF"), hex("#1A4B8F")};
  if (n == "red") return {hex("#FF8A80"), hex("#EE3B3B"), hex("#A51E22"), hex("#FFFFFF"), hex("#8A1418")};
  if (n == "pink") return {hex("#FFB3D6"), hex("#FF5FA2"), hex("#B02A66"), hex("#FFFFFF"), hex("#9A2058")};
  if (n == "purple") return {hex("#D8B0FF"), hex("#9A58E8"), hex("#5E2AA8"), hex("#FFFFFF"), hex("#4E2290")};
  if (n == "gold") return {hex("#FFF0A0"), hex("#FFC21E"), hex("#B07A00"), hex("#FFFFFF"), hex("#9A5A00")};
  return {hex("#E4E4EA"), hex("#A6A8B4"), hex("#6A6C78"), hex("#FFFFFF"), hex("#5A5C68")};
}

// The colour strings are parsed here, once, and the lambda keeps copies of the results, so fill
// and outline need not outlive this call. Sizes follow the canvas: at h = 100 the letters are 78
// high with an outline of 7.
Recipe word(std::string s, const char* fill, const char* outline) {
  Rgb f = hex(fill), o = hex(outline);
  return [s, f, o](cairo_t* cr, int w, int h) {
    double size = h * 0.78;
    // The shadow goes down first, shifted by 2 and 4, with one translucent colour for both letter
    // face and outline. The restore undoes the shift so that the real word lands centred on top of
    // it.
    cairo_save(cr);
    cairo_translate(cr, 2, 4);
    text(cr, s, w / 2.0, h / 2.0, size, withAlpha(darker(o, 0.3), 0.35), withAlpha(darker(o, 0.3), 0.35),
         h * 0.07, w - 8);
    cairo_restore(cr);
    text(cr, s, w / 2.0, h / 2.0, size, f, o, h * 0.07, w - 8);
  };
}

namespace {

// Paints back to front: shadow, glossy face, highlight strip. The shadow stays put while a pressed
// face moves down 3, which makes the button look pushed in. With h = 72 the shadow spans y 7 to 69
// and the face 3 to 63, or 6 to 66 when pressed, so the visible lip shrinks from 6 to 3.
void drawPill(cairo_t* cr, int w, int h, const Theme& t, bool pressed) {
  double dy = pressed ? 3 : 0;
  Rgb top = pressed ? darker(t.top, 0.12) : t.top;
  Rgb bottom = pressed ? darker(t.bottom, 0.12) : t.bottom;
  roundRect(cr, 3, 7, w - 6, h - 10, (h - 10) / 2.0);
  setColor(cr, withAlpha(darker(t.outline, 0.3), 0.5));
  cairo_fill(cr);
  roundRect(cr, 3, 3 + dy, w - 6, h - 12, (h - 12) / 2.0);
  fillGlossy(cr, 3 + dy, h - 9 + dy, top, bottom, t.outline, 3);
  // The strip's radius is half its height (0.19 against 0.38), which keeps its ends fully round at
  // any button size.
  roundRect(cr, 12, 7 + dy, w - 24, (h - 12) * 0.38, (h - 12) * 0.19);
  cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.25 : 0.4);
  cairo_fill(cr);
}

// Leaves a closed path for the caller to fill, after dropping any path already there. Around (0,
// 0) with s = 10 it starts at the bottom tip (0, 9), climbs to the left side (-10, -3), dips into
// the notch at (0, -4.5) and mirrors back down the right.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 0.4, cy + s * 0.6, cx - s, cy + s * 0.2, cx - s, cy - s * 0.3);
  cairo_curve_to(cr, cx - s, cy - s * 0.9, cx - s * 0.2, cy - s * 1.0, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.2, cy - s * 1.0, cx + s, cy - s * 0.9, cx + s, cy - s * 0.3);
  cairo_curve_to(cr, cx + s, cy + s * 0.2, cx + s * 0.4, cy + s * 0.6, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

// Every measure is a fraction of r, so the coin keeps its look at any size. Each arc starts
// without cairo_new_path, so the fill or stroke before it must have left no current point, or a
// stray line would join the two circles.
void coin(cairo_t* cr, double cx, double cy, double r) {
  // A darker disc, 12% of r lower, goes under the face and shows as the coin's thick lower edge.
  cairo_arc(cr, cx, cy + r * 0.12, r, 0, 2 * M_PI);
  setColor(cr, hex("#B87400"));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  fillGlossy(cr, cy - r, cy + r, hex("#FFF3A0"), hex("#FFC21E"), hex("#A86A00"), r * 0.12);
  cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
  setColor(cr, hex("#E8A000"));
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  starPath(cr, cx, cy, r * 0.45, r * 0.22);
  setColor(cr, hex("#E89A00"));
  cairo_fill(cr);
  shine(cr, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.15, 0.8);
}

void jar(cairo_t* cr, double x, double y, double s, bool grey) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // From here on the drawing uses a 100-unit box, so the fixed numbers below, outline widths
  // included, scale along with s.
  cairo_scale(cr, s / 100, s / 100);
  roundRect(cr, 22, 28, 56, 64, 18);
  fillGlossy(cr, 28, 92, hex("#F2FBFFD0"), hex("#BEE6F7D0"), hex("#4C88A8"), 3);
  // The jellies go over the glass in a zigzag: the first argument runs 0, 2, 4 while the positions
  // are (36, 70), (50, 60) and (64, 70).
  for (int i = 0; i < 3; ++i) drawJelly(cr, i * 2 % 5, false, 36 + i * 14, 70 - (i % 2) * 10, 0.3);
  roundRect(cr, 26, 14, 48, 16, 6);
  fillGlossy(cr, 14, 30, hex("#FF9A8A"), hex("#E2483C"), hex("#8E1E18"), 2.5);
  shine(cr, 34, 46, 6, 14, 0.8);
  cairo_restore(cr);
  (void)grey;
}

void donut(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The inner circle runs the opposite way to the outer one, so under the winding rule the two
  // cancel inside 0.36 r and leave the hole open.
  cairo_arc_negative(cr, cx, cy, r * 0.36, 2 * M_PI, 0);
  fillGlossy(cr, cy - r, cy + r, hex("#F8D29A"), hex("#D99A4E"), hex("#8E5A22"), r * 0.06);
  // Icing with wavy edge.
  cairo_new_path(cr);
  // Steps of 10 degrees with sin(6a) give six waves of six points each. The radius swings between
  // about 0.81 r and 0.91 r, so a rim of dough stays visible outside the icing. Point 36 falls
  // back on point 0 and closes the loop.
  for (int i = 0; i <= 36; ++i) {
    double a = i * 2 * M_PI / 36;
    double rr = r * (0.86 + 0.06 * std::sin(a * 6));
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  // Without a new sub-path the arc would be joined to the wavy edge by a line. The icing hole, at
  // 0.42 r, is a little wider than the dough hole, so a ring of dough shows there too.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r * 0.42, 2 * M_PI, 0);
  vGradient(cr, cy - r, cy + r, hex("#FFB3D6"), hex("#FF5FA2"));
  // Even-odd filling cuts the inner circle out whichever way the two outlines run. The rule is
  // part of the cairo state, so it is set back straight after the fill for the shapes that follow.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  static const char* sprinkles[4] = {"#FFFFFF", "#7FD3FF", "#FFE36A", "#8EE07A"};
  // Twelve sprinkles sit 30 degrees apart, even ones at 0.72 r and odd ones at 0.6 r, both inside
  // the icing. As the colour goes by i % 4, white and yellow land on the outer ring, blue and
  // green on the inner. Turning by twice the angle stops them from all pointing at the centre.
  for (int i = 0; i < 12; ++i) {
    double a = i * 2 * M_PI / 12 + 0.2;
    double rr = r * (i % 2 ? 0.6 : 0.72);
    cairo_save(cr);
    cairo_translate(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    cairo_rotate(cr, a * 2);
    roundRect(cr, -r * 0.07, -r * 0.025, r * 0.14, r * 0.05, r * 0.025);
    setColor(cr, hex(sprinkles[i % 4]));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  shine(cr, cx - r * 0.45, cy - r * 0.5, r * 0.2, r * 0.1, 0.8);
}

// All six arms and their side twigs gather in one path that is stroked once at the end, so
// overlaps at the centre would not darken even with a translucent colour. Twigs leave each arm at
// 0.6 r, about 46 degrees to either side, and end near 0.81 r, short of the arm's tip.
void snowflake(cairo_t* cr, double cx, double cy, double r, Rgb c) {
  for (int i = 0; i < 6; ++i) {
    double a = i * M_PI / 3;
    double ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, ex, ey);
    double mx = cx + r * 0.6 * std::cos(a), my = cy + r * 0.6 * std::sin(a);
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, mx, my);
      cairo_line_to(cr, mx + r * 0.3 * std::cos(a + s * 0.8), my + r * 0.3 * std::sin(a + s * 0.8));
    }
  }
  setColor(cr, c);
  cairo_set_line_width(cr, r * 0.14);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

}  // namespace

// Draws into the square of side s whose top left corner is (x, y), with nearly all measures as
// fractions of s. White symbols build a path and pass it to one of the two lambdas; coloured ones
// paint themselves. Cases must leave by break and not return, so that the final cairo_restore
// balances the save and the caller gets its line and transform settings back.
void drawIcon(cairo_t* cr, Icon icon, double x, double y, double s) {
  const double cx = x + s / 2, cy = y + s / 2;
  const Rgb white = hex("#FFFFFF"), ink = hex("#3A2A4A");
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Strokes the current path twice, wide in translucent ink and then narrower in white, which
  // leaves a rim of 0.03 s on each side: with s = 100 and width 16, ink 22 wide under white 16.
  // The first stroke has to preserve the path for the second, and the second clears it for the
  // next shape.
  auto strokeWhite = [&](double width) {
    setColor(cr, withAlpha(ink, 0.45));
    cairo_set_line_width(cr, width + s * 0.06);
    cairo_stroke_preserve(cr);
    setColor(cr, white);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  // The ink stroke is centred on the edge, so the white fill hides its inner half and the rim
  // comes out at 0.03 s, the same as in strokeWhite. Clears the path as well.
  auto fillWhite = [&] {
    setColor(cr, withAlpha(ink, 0.45));
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke_preserve(cr);
    setColor(cr, white);
    cairo_fill(cr);
  };
  switch (icon) {
    case Icon::None: break;
    case Icon::Plus:
      cairo_move_to(cr, cx - s * 0.28, cy);
      cairo_line_to(cr, cx + s * 0.28, cy);
      cairo_move_to(cr, cx, cy - s * 0.28);
      cairo_line_to(cr, cx, cy + s * 0.28);
      strokeWhite(s * 0.16);
      break;
    case Icon::Close:
      cairo_move_to(cr, cx - s * 0.22, cy - s * 0.22);
      cairo_line_to(cr, cx + s * 0.22, cy + s * 0.22);
      cairo_move_to(cr, cx + s * 0.22, cy - s * 0.22);
      cairo_line_to(cr, cx - s * 0.22, cy + s * 0.22);
      strokeWhite(s * 0.14);
      break;
    case Icon::Tick:
      cairo_move_to(cr, cx - s * 0.28, cy);
      cairo_line_to(cr, cx - s * 0.06, cy + s * 0.22);
      cairo_line_to(cr, cx + s * 0.3, cy - s * 0.24);
      strokeWhite(s * 0.15);
      break;
    case Icon::Play:
    case Icon::Video:
      cairo_move_to(cr, cx - s * 0.18, cy - s * 0.26);
      cairo_line_to(cr, cx + s * 0.28, cy);
      cairo_line_to(cr, cx - s * 0.18, cy + s * 0.26);
      cairo_close_path(cr);
      fillWhite();
      // Play's triangle is already painted and its path gone by now, so the screen frame can be
      // stroked on its own without thickening the triangle.
      if (icon == Icon::Video) {
        roundRect(cr, x + s * 0.1, y + s * 0.16, s * 0.8, s * 0.68, s * 0.12);
        strokeWhite(s * 0.06);
      }
      break;
    case Icon::Pause:
      roundRect(cr, cx - s * 0.2, cy - s * 0.24, s * 0.13, s * 0.48, s * 0.05);
      roundRect(cr, cx + s * 0.07, cy - s * 0.24, s * 0.13, s * 0.48, s * 0.05);
      fillWhite();
      break;
    case Icon::Gear:
      cairo_new_path(cr);
      // The teeth collect in one path, which depends on roundRect adding to the path and not
      // starting a new one. Points are transformed as they are added, so each tooth keeps its
      // angle after the restore. They reach from 0.16 s to 0.36 s and so overlap the disc of 0.25
      // s, and a single fillWhite turns it all into one shape.
      for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        roundRect(cr, -s * 0.07, -s * 0.36, s * 0.14, s * 0.2, s * 0.04);
        cairo_restore(cr);
      }
      // Keeps the disc from being joined to the last tooth by a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, s * 0.25, 0, 2 * M_PI);
      fillWhite();
      cairo_arc(cr, cx, cy, s * 0.1, 0, 2 * M_PI);
      setColor(cr, hex("#7A6A8A"));
      cairo_fill(cr);
      break;
    case Icon::Music:
      // Stems and beam are one open stroke; the note heads come afterwards and cover the lower
      // ends of the stems.
      cairo_move_to(cr, cx - s * 0.08, cy + s * 0.18);
      cairo_line_to(cr, cx - s * 0.08, cy - s * 0.26);
      cairo_line_to(cr, cx + s * 0.22, cy - s * 0.32);
      cairo_line_to(cr, cx + s * 0.22, cy + s * 0.12);
      strokeWhite(s * 0.08);
      cairo_arc(cr, cx - s * 0.16, cy + s * 0.2, s * 0.1, 0, 2 * M_PI);
      fillWhite();
      cairo_arc(cr, cx + s * 0.14, cy + s * 0.14, s * 0.1, 0, 2 * M_PI);
      fillWhite();
      break;
    case Icon::Sound:
      cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1);
      cairo_line_to(cr, cx - s * 0.14, cy - s * 0.1);
      cairo_line_to(cr, cx + s * 0.04, cy - s * 0.28);
      cairo_line_to(cr, cx + s * 0.04, cy + s * 0.28);
      cairo_line_to(cr, cx - s * 0.14, cy + s * 0.1);
      cairo_line_to(cr, cx - s * 0.3, cy + s * 0.1);
      cairo_close_path(cr);
      fillWhite();
      // The two waves are stroked separately, since arcs added to one path would be linked by a
      // line. Each spans 0.9 radians above and below the axis.
      cairo_arc(cr, cx + s * 0.06, cy, s * 0.16, -0.9, 0.9);
      strokeWhite(s * 0.06);
      cairo_arc(cr, cx + s * 0.06, cy, s * 0.28, -0.9, 0.9);
      strokeWhite(s * 0.06);
      break;
    case Icon::Back:
      cairo_move_to(cr, cx + s * 0.22, cy);
      cairo_line_to(cr, cx - s * 0.2, cy);
      cairo_move_to(cr, cx - s * 0.02, cy - s * 0.2);
      cairo_line_to(cr, cx - s * 0.22, cy);
      cairo_line_to(cr, cx - s * 0.02, cy + s * 0.2);
      strokeWhite(s * 0.13);
      break;
    case Icon::Coin: coin(cr, cx, cy - s * 0.03, s * 0.42); break;
    case Icon::Coins:
      // The largest coin comes last so that it overlaps the two behind it.
      coin(cr, cx - s * 0.17, cy + s * 0.1, s * 0.28);
      coin(cr, cx + s * 0.17, cy + s * 0.12, s * 0.26);
      coin(cr, cx, cy - s * 0.12, s * 0.3);
      break;
    case Icon::Heart:
    case Icon::HeartInf:
    case Icon::Hearts: {
      // The side hearts are painted before the middle one, which shrinks from 0.42 s to 0.3 s and
      // sits in front. Gradients run over the whole icon box, so all three share the same light.
      if (icon == Icon::Hearts) {
        heartPath(cr, cx - s * 0.22, cy + s * 0.02, s * 0.22);
        fillGlossy(cr, y, y + s, hex("#FF9AB0"), hex("#F0446A"), hex("#A01E3E"), s * 0.04);
        heartPath(cr, cx + s * 0.22, cy + s * 0.02, s * 0.22);
        fillGlossy(cr, y, y + s, hex("#FF9AB0"), hex("#F0446A"), hex("#A01E3E"), s * 0.04);
      }
      heartPath(cr, cx, cy, s * (icon == Icon::Hearts ? 0.3 : 0.42));
      fillGlossy(cr, y, y + s, hex("#FF8A9E"), hex("#EE2F55"), hex("#9A1232"), s * 0.05);
      shine(cr, cx - s * 0.17, cy - s * 0.16, s * 0.1, s * 0.06, 0.85);
      if (icon == Icon::HeartInf) {
        // The loop is laid out in small units and stretched to the icon: at s = 100 the scale is
        // 10 by 8, so 2.6 units become 26 to each side. Restoring keeps the path, which cairo_save
        // does not cover, but removes the scale, so strokeWhite's pen is neither distorted nor
        // enlarged.
        cairo_save(cr);
        cairo_translate(cr, cx, cy + s * 0.02);
        cairo_scale(cr, s * 0.1, s * 0.08);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 1, -1.6, 2.6, -1.6, 2.6, 0);
        cairo_curve_to(cr, 2.6, 1.6, 1, 1.6, 0, 0);
        cairo_curve_to(cr, -1, -1.6, -2.6, -1.6, -2.6, 0);
        cairo_curve_to(cr, -2.6, 1.6, -1, 1.6, 0, 0);
        cairo_restore(cr);
        strokeWhite(s * 0.06);
      }
      break;
    }
    case Icon::Star:
      starPath(cr, cx, cy + s * 0.04, s * 0.46, s * 0.24);
      fillGlossy(cr, y, y + s, hex("#FFF3A0"), hex("#FFB81E"), hex("#B06A00"), s * 0.05);
      shine(cr, cx - s * 0.1, cy - s * 0.08, s * 0.08, s * 0.05, 0.9);
      break;
    case Icon::StarEmpty:
      // Same centre and radii as Star, so swapping one for the other does not shift the shape.
      starPath(cr, cx, cy + s * 0.04, s * 0.46, s * 0.24);
      fillGlossy(cr, y, y + s, hex("#C8BCD8"), hex("#9A8CB0"), hex("#6A5C80"), s * 0.05);
      break;
    case Icon::Jar:
    case Icon::JarGrey: jar(cr, x, y, s, icon == Icon::JarGrey); break;
    case Icon::Donut:
    case Icon::DonutGrey: donut(cr, cx, cy, s * 0.42); break;
    case Icon::IceCube:
    case Icon::IceGrey:
      // drawIce takes no position or size, so the transform places it: 78 units are mapped to 80%
      // of the icon, with a margin of 10%. The restore must come before the snowflake, which works
      // in icon coordinates.
      cairo_save(cr);
      cairo_translate(cr, x + s * 0.1, y + s * 0.1);
      cairo_scale(cr, s * 0.8 / 78, s * 0.8 / 78);
      drawIce(cr);
      cairo_restore(cr);
      snowflake(cr, cx, cy, s * 0.22, hex("#3A8FC0"));
      break;
    case Icon::Gift:
      // Placed like the ice, but with 78 units mapped to 90% of the icon and a margin of 5%.
      cairo_save(cr);
      cairo_translate(cr, x + s * 0.05, y + s * 0.05);
      cairo_scale(cr, s * 0.9 / 78, s * 0.9 / 78);
      drawGift(cr);
      cairo_restore(cr);
      break;
    case Icon::Cart:
      cairo_move_to(cr, x + s * 0.12, y + s * 0.25);
      cairo_line_to(cr, x + s * 0.25, y + s * 0.25);
      cairo_line_to(cr, x + s * 0.34, y + s * 0.62);
      cairo_line_to(cr, x + s * 0.8, y + s * 0.62);
      cairo_line_to(cr, x + s * 0.86, y + s * 0.35);
      cairo_line_to(cr, x + s * 0.28, y + s * 0.35);
      strokeWhite(s * 0.08);
      cairo_arc(cr, x + s * 0.4, y + s * 0.76, s * 0.07, 0, 2 * M_PI);
      fillWhite();
      cairo_arc(cr, x + s * 0.74, y + s * 0.76, s * 0.07, 0, 2 * M_PI);
      fillWhite();
      break;
    case Icon::Calendar:
      roundRect(cr, x + s * 0.16, y + s * 0.2, s * 0.68, s * 0.62, s * 0.08);
      fillWhite();
      roundRect(cr, x + s * 0.16, y + s * 0.2, s * 0.68, s * 0.18, s * 0.08);
      setColor(cr, hex("#EE3B3B"));
      cairo_fill(cr);
      text(cr, "7", cx, y + s * 0.6, s * 0.36, hex("#EE3B3B"), hex("#FFFFFF"), 0);
      break;
    case Icon::Lantern:
      // A unit circle under an uneven scale gives an ellipse of 0.32 s by 0.28 s. The scale is
      // dropped before painting, so the outline has an even width and the gradient's y values
      // still refer to the icon box.
      cairo_save(cr);
      cairo_translate(cr, cx, cy + s * 0.04);
      cairo_scale(cr, s * 0.32, s * 0.28);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      fillGlossy(cr, y, y + s, hex("#FF8A6A"), hex("#E2262C"), hex("#8A1010"), s * 0.04);
      roundRect(cr, cx - s * 0.14, y + s * 0.16, s * 0.28, s * 0.08, s * 0.02);
      roundRect(cr, cx - s * 0.14, y + s * 0.72, s * 0.28, s * 0.08, s * 0.02);
      setColor(cr, hex("#FFC21E"));
      cairo_fill(cr);
      cairo_move_to(cr, cx, y + s * 0.8);
      cairo_line_to(cr, cx, y + s * 0.95);
      setColor(cr, hex("#FFC21E"));
      cairo_set_line_width(cr, s * 0.04);
      cairo_stroke(cr);
      break;
    case Icon::Menu:
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx - s * 0.22, cy + i * s * 0.17);
        cairo_line_to(cr, cx + s * 0.22, cy + i * s * 0.17);
      }
      strokeWhite(s * 0.1);
      break;
    case Icon::ThumbUp:
    case Icon::ThumbDown: {
      cairo_save(cr);
      // Mirrors the drawing about the line y = cy, so a point 10 above the centre lands 10 below
      // it. Both thumbs then share the one set of coordinates below.
      if (icon == Icon::ThumbDown) {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, -1);
        cairo_translate(cr, -cx, -cy);
      }
      roundRect(cr, x + s * 0.16, y + s * 0.44, s * 0.16, s * 0.4, s * 0.04);
      fillWhite();
      cairo_move_to(cr, x + s * 0.36, y + s * 0.46);
      cairo_line_to(cr, x + s * 0.5, y + s * 0.16);
      cairo_curve_to(cr, x + s * 0.6, y + s * 0.12, x + s * 0.62, y + s * 0.28, x + s * 0.58, y + s * 0.38);
      cairo_line_to(cr, x + s * 0.8, y + s * 0.38);
      cairo_curve_to(cr, x + s * 0.88, y + s * 0.4, x + s * 0.86, y + s * 0.5, x + s * 0.82, y + s * 0.52);
      cairo_line_to(cr, x + s * 0.76, y + s * 0.82);
      cairo_line_to(cr, x + s * 0.36, y + s * 0.82);
      cairo_close_path(cr);
      fillWhite();
      cairo_restore(cr);
      break;
    }
    case Icon::Clock:
      cairo_arc(cr, cx, cy, s * 0.36, 0, 2 * M_PI);
      fillWhite();
      // One line runs from the top through the centre to the lower right, so the two hands meet in
      // a rounded joint.
      cairo_move_to(cr, cx, cy - s * 0.24);
      cairo_line_to(cr, cx, cy);
      cairo_line_to(cr, cx + s * 0.16, cy + s * 0.08);
      setColor(cr, ink);
      cairo_set_line_width(cr, s * 0.06);
      cairo_stroke(cr);
      break;
    case Icon::Lock:
      // With y pointing down, the arc from pi to 2 pi is the upper half of the circle. It is drawn
      // first and ends level with the top of the body, which then covers its feet.
      cairo_arc(cr, cx, cy - s * 0.06, s * 0.15, M_PI, 2 * M_PI);
      strokeWhite(s * 0.07);
      roundRect(cr, cx - s * 0.2, cy - s * 0.06, s * 0.4, s * 0.3, s * 0.06);
      fillWhite();
      break;
    case Icon::Moves:
      text(cr, "+5", cx, cy, s * 0.5, hex("#FFFFFF"), hex("#1C56A8"), s * 0.06, s * 0.9);
      break;
    case Icon::Arrow:
      // The shaft stops at 0.75 s, short of the tip at 0.8 s, so that its round end does not poke
      // out past the arrowhead.
      cairo_move_to(cr, x + s * 0.15, cy);
      cairo_line_to(cr, x + s * 0.75, cy);
      cairo_move_to(cr, x + s * 0.55, cy - s * 0.2);
      cairo_line_to(cr, x + s * 0.8, cy);
      cairo_line_to(cr, x + s * 0.55, cy + s * 0.2);
      setColor(cr, hex("#FF8A22"));
      cairo_set_line_width(cr, s * 0.14);
      cairo_stroke(cr);
      break;
    case Icon::Slash:
      // Circle and bar share one path, stroked white at 0.16 s and then red at 0.09 s, which
      // leaves a white rim of 0.035 s around both. Preserving the path lets the second stroke
      // reuse it.
      cairo_arc(cr, cx, cy, s * 0.36, 0, 2 * M_PI);
      cairo_move_to(cr, cx - s * 0.25, cy + s * 0.25);
      cairo_line_to(cr, cx + s * 0.25, cy - s * 0.25);
      setColor(cr, hex("#FFFFFF"));
      cairo_set_line_width(cr, s * 0.16);
      cairo_stroke_preserve(cr);
      setColor(cr, hex("#EE3B3B"));
      cairo_set_line_width(cr, s * 0.09);
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

// The theme is looked up once here and copied into the recipe, so themeName need not stay valid
// until drawing.
Recipe pill(std::string s, const char* themeName, bool pressed, Icon icon) {
  Theme t = theme(themeName);
  return [s, t, pressed, icon](cairo_t* cr, int w, int h) {
    drawPill(cr, w, h, t, pressed);
    // Must match the shift in drawPill, or the label and icon would not move with the face.
    double dy = pressed ? 3 : 0;
    double iconSize = (h - 12) * 0.8;
    double textCx = w / 2.0, maxW = w - 30;
    if (icon != Icon::None) {
      // With a label the icon sits 16 from the left; alone it is centred. For w = 200 and h = 72
      // the icon is 48 wide and ends at 64. The text is centred at (16 + 48 + 200 - 14) / 2 = 125
      // with at most 116 of width, so it stays between 67 and 183, clear of the icon.
      double ix = s.empty() ? (w - iconSize) / 2 : 16;
      drawIcon(cr, icon, ix, 3 + dy + (h - 12 - iconSize) / 2, iconSize);
      textCx = (16 + iconSize + w - 14) / 2.0;
      maxW = w - iconSize - 36;
    }
    text(cr, s, textCx, 3 + dy + (h - 12) / 2.0, (h - 12) * 0.5, t.text, t.textOutline, 3, maxW);
  };
}

Recipe roundButton(Icon icon, const char* themeName, bool pressed) {
  Theme t = theme(themeName);
  return [icon, t, pressed](cairo_t* cr, int w, int h) {
    // On an 80 by 80 canvas r is 37. The shadow is centred at y 43 and touches the bottom edge,
    // while the face, of radius 36, is centred at 39, or 41 when pressed. The shadow does not
    // move, so pressing hides part of it.
    double r = std::min(w, h) / 2.0 - 3, cx = w / 2.0, cy = h / 2.0;
    double dy = pressed ? 2 : 0;
    cairo_arc(cr, cx, cy + 3, r, 0, 2 * M_PI);
    setColor(cr, withAlpha(darker(t.outline, 0.3), 0.5));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 1 + dy, r - 1, 0, 2 * M_PI);
    Rgb top = pressed ? darker(t.top, 0.12) : t.top, bottom = pressed ? darker(t.bottom, 0.12) : t.bottom;
    fillGlossy(cr, cy - r, cy + r, top, bottom, t.outline, std::max(2.0, r * 0.08));
    shine(cr, cx - r * 0.35, cy - r * 0.45 + dy, r * 0.4, r * 0.2, 0.55);
    // The icon's square has side 1.5 r and shares the face's centre, including the shift of -1 +
    // dy, so it moves with the press.
    drawIcon(cr, icon, cx - r * 0.75, cy - r * 0.75 - 1 + dy, r * 1.5);
  };
}

// Layers a shadow, a glossy frame and an inset face. With h = 200 they span y 8 to 198, 4 to 192
// and 16 to 180.
Recipe panel(const char* face, const char* border, double radius) {
  Rgb f = hex(face), b = hex(border);
  return [f, b, radius](cairo_t* cr, int w, int h) {
    roundRect(cr, 4, 8, w - 8, h - 10, radius);
    setColor(cr, withAlpha(darker(b, 0.4), 0.4));
    cairo_fill(cr);
    roundRect(cr, 4, 4, w - 8, h - 12, radius);
    fillGlossy(cr, 0, h, lighter(b, 0.25), b, darker(b, 0.35), 3);
    // The corner radius shrinks by 10 to follow the inset, but no lower than 6: a radius of 20
    // gives 10 here, and 12 gives 6.
    roundRect(cr, 16, 16, w - 32, h - 36, std::max(6.0, radius - 10));
    vGradient(cr, 16, h - 20, lighter(f, 0.4), f);
    // Keeps the face's outline so that the dashed, stitch-like line can follow the same path.
    cairo_fill_preserve(cr);
    static const double kDash[2] = {7, 6};
    cairo_set_dash(cr, kDash, 2, 0);
    setColor(cr, withAlpha(lighter(b, 0.3), 0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The dash pattern is cairo state and no save and restore surrounds this recipe, so without
    // the reset later strokes on the same context would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    roundRect(cr, 24, 9, w - 48, 10, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
  };
}

Recipe ribbon(const char* colour) {
  Theme t = theme(colour);
  return [t](cairo_t* cr, int w, int h) {
    // Tails take 14% of the width up to 60: w = 300 gives 42, while w = 600 would give 84 and is
    // capped.
    double tail = std::min(60.0, w * 0.14);
    // The tails come first because the ribbon's body, whose ends lie at 0.7 of a tail from each
    // side, has to cover their inner parts.
    for (int s = 0; s < 2; ++s) {  // the folded tails
      double x0 = s ? w - tail - 4 : 4, x1 = s ? w - 4 : tail + 4;
      cairo_move_to(cr, x0, h * 0.3);
      cairo_line_to(cr, x1, h * 0.3);
      cairo_line_to(cr, x1, h * 0.92);
      cairo_line_to(cr, s ? x1 - tail : x0, h * 0.92);
      cairo_line_to(cr, s ? x0 + tail * 0.35 : x1 - tail * 0.35 + (x0 - x1) * 0 , h * 0.61);
      cairo_close_path(cr);
      setColor(cr, darker(t.bottom, 0.2));
      cairo_fill_preserve(cr);
      setColor(cr, t.outline);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    }
    // The upper and lower edges bow by the same amount: each middle lies 0.06 h above its ends, so
    // the band stays 0.72 h high all along. A change to one curve's control points needs the same
    // change in the other.
    cairo_move_to(cr, tail * 0.7, h * 0.08);
    cairo_curve_to(cr, w * 0.35, h * 0.0, w * 0.65, h * 0.0, w - tail * 0.7, h * 0.08);
    cairo_line_to(cr, w - tail * 0.7, h * 0.8);
    cairo_curve_to(cr, w * 0.65, h * 0.72, w * 0.35, h * 0.72, tail * 0.7, h * 0.8);
    cairo_close_path(cr);
    fillGlossy(cr, 0, h * 0.8, t.top, t.bottom, t.outline, 3);
    cairo_move_to(cr, tail, h * 0.16);
    cairo_curve_to(cr, w * 0.35, h * 0.09, w * 0.65, h * 0.09, w - tail, h * 0.16);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  };
}

Recipe iconPic(Icon icon) {
  return [icon](cairo_t* cr, int w, int h) {
    // Takes the largest square that fits and centres it: 120 by 80 gives s = 80 at x = 20, y = 0.
    // As s is a double, halving an odd difference keeps its half pixel.
    double s = std::min(w, h);
    drawIcon(cr, icon, (w - s) / 2, (h - s) / 2, s);
  };
}

Recipe badge(std::string s, const char* colour) {
  Theme t = theme(colour);
  return [s, t](cairo_t* cr, int w, int h) {
    double r = std::min(w, h) / 2.0 - 2;
    cairo_arc(cr, w / 2.0, h / 2.0, r, 0, 2 * M_PI);
    fillGlossy(cr, 0, h, t.top, t.bottom, hex("#FFFFFF"), std::max(1.5, r * 0.12));
    text(cr, s, w / 2.0, h / 2.0, r * 1.1, hex("#FFFFFF"), t.outline, r * 0.1, r * 1.6);
  };
}

}  // namespace ag
