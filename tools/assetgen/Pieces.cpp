// The pieces that stand on the board: jelly in five colours and five silhouettes, bears with a
// number spot, soda bottles, the peanut, their linked (brighter, outlined) forms and the frames
// they play when they pop.
#include <cmath>
#include <string>

#include "Art.h"
#include "Draw.h"

namespace ag {

// Draws the board pieces and registers each picture as an entry with a name, a size and a drawing
// callback. addPieces captures the colour and frame number in those callbacks, which call jelly,
// bear, soda or peanut directly, or through popFrame for the jelly and bear pops. Those four build
// a piece in an offscreen group and composite it once, so a whole piece can fade evenly. A colour
// index from 0 to 4 ties together the names, the palette and the silhouettes.
const char* const kColourNames[5] = {"red", "yellow", "blue", "green", "purple"};
// Each row holds top, bottom and outline, in the same order as kColourNames. The drawing code
// indexes it without a range check.
const Palette kPalette[5] = {
    {"#FF7A6E", "#F0443A", "#B3211B"},
    {"#FFE27A", "#FFC928", "#D99400"},
    {"#8CCBFF", "#3A9BF0", "#1C5FB3"},
    {"#A6EE8F", "#5BD04A", "#2E8F22"},
    {"#D2A6FF", "#A35BEA", "#6A2BB0"},
};

namespace {

// Matches the 78 by 78 size given to the entries in addPieces; popFrame derives its centre from
// it.
constexpr double kCell = 78;

// The silhouette of each colour, centred at (0, 0) with a radius of about `s`.
void shapePath(cairo_t* cr, int colour, double s) {
  // Clears the old path, so callers can rebuild the shape after a fill, stroke or clip has
  // consumed it.
  cairo_new_path(cr);
  switch (colour) {
    case 0: {  // heart
      // Starts at the bottom point, climbs the left side to the notch at -0.5s, and mirrors the
      // same numbers down the right.
      cairo_move_to(cr, 0, s * 0.95);
      cairo_curve_to(cr, -s * 0.35, s * 0.7, -s * 1.05, s * 0.25, -s * 1.0, -s * 0.3);
      cairo_curve_to(cr, -s * 0.95, -s * 0.95, -s * 0.2, -s * 1.05, 0, -s * 0.5);
      cairo_curve_to(cr, s * 0.2, -s * 1.05, s * 0.95, -s * 0.95, s * 1.0, -s * 0.3);
      cairo_curve_to(cr, s * 1.05, s * 0.25, s * 0.35, s * 0.7, 0, s * 0.95);
      cairo_close_path(cr);
      break;
    }
    case 1:  // rounded five-point star
      // The centre sits 0.08s low so that the top tip, at 0.08s - 1.08s, lands exactly on -s.
      starPath(cr, 0, s * 0.08, s * 1.08, s * 0.62);
      break;
    case 2: {  // drop, pointing up
      cairo_move_to(cr, 0, -s * 1.05);
      cairo_curve_to(cr, s * 0.25, -s * 0.6, s * 0.92, -s * 0.15, s * 0.92, s * 0.3);
      cairo_curve_to(cr, s * 0.92, s * 0.8, s * 0.5, s * 1.0, 0, s * 1.0);
      cairo_curve_to(cr, -s * 0.5, s * 1.0, -s * 0.92, s * 0.8, -s * 0.92, s * 0.3);
      cairo_curve_to(cr, -s * 0.92, -s * 0.15, -s * 0.25, -s * 0.6, 0, -s * 1.05);
      cairo_close_path(cr);
      break;
    }
    case 3:  // rounded square
      roundRect(cr, -s * 0.9, -s * 0.88, s * 1.8, s * 1.76, s * 0.42);
      break;
    default: {  // diamond with soft corners
      const double px[4] = {0, s * 0.95, 0, -s * 0.95};
      const double py[4] = {-s * 1.05, 0, s * 1.05, 0};
      const double k = 0.18;
      // Each corner is cut 18% of the way along both its edges, and a curve with both control
      // points on the corner joins the cuts. For s = 31 the top corner is at (0, -32.55) and its
      // left cut is near (-5.3, -26.7).
      for (int i = 0; i < 4; ++i) {
        int a = (i + 3) % 4, b = (i + 1) % 4;
        double sx = px[i] + (px[a] - px[i]) * k, sy = py[i] + (py[a] - py[i]) * k;
        double ex = px[i] + (px[b] - px[i]) * k, ey = py[i] + (py[b] - py[i]) * k;
        // From the second corner on, this line draws the straight edge from the previous corner's
        // cut.
        if (i == 0) cairo_move_to(cr, sx, sy); else cairo_line_to(cr, sx, sy);
        cairo_curve_to(cr, px[i], py[i], px[i], py[i], ex, ey);
      }
      cairo_close_path(cr);
      break;
    }
  }
}

// Where the eyes sit for each silhouette (the star's and the drop's centres are lower).
double eyeY(int colour, double s) {
  switch (colour) {
    case 1: return s * 0.12;
    case 2: return s * 0.25;
    case 0: return -s * 0.05;
    default: return 0;
  }
}

// A white glow around the current path: several widening strokes of falling alpha.
void glowPath(cairo_t* cr, double alpha) {
  // Goes from the widest stroke to the narrowest, so the layers add up towards the edge. With
  // alpha 1 the first is 15 wide at 0.11 and the last is 3 wide at 0.31. The path is preserved for
  // the fill that follows.
  for (int i = 5; i >= 1; --i) {
    cairo_set_line_width(cr, i * 3.0);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha * (0.22 + 0.1 * (5 - i)) / 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
}

// One jelly piece centred at (cx, cy), squashed by (sx, sy), with a white flash of `flash`.
void jelly(cairo_t* cr, int colour, bool linked, double cx, double cy, double sx, double sy,
           double flash = 0, double alpha = 1) {
  const Palette& p = kPalette[colour];
  Rgb top = hex(p.top), bottom = hex(p.bottom), outline = hex(p.outline);
  if (linked) {
    top = lighter(top, 0.3);
    bottom = lighter(bottom, 0.22);
  }
  const double s = 31;
  // The piece is drawn opaque into a group and faded once at the end. Fading each layer by itself
  // would let the lower ones show through.
  cairo_push_group(cr);
  // Drawn before the scaling, so the shadow keeps its height of 5 while its place follows the
  // squashed bottom edge. On the first pop frame, cy 44 and sy 0.88 put it at about 73.3.
  dropShadow(cr, cx, cy + s * sy + 2, s * 0.8 * sx, 5, 0.35);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, sx, sy);
  shapePath(cr, colour, s);
  if (linked) glowPath(cr, 1.0);
  // Consumes the path, which is why the shape is rebuilt for each later step. The gradient runs
  // from -s to s because the origin is now the centre of the piece.
  fillGlossy(cr, -s, s, top, bottom, linked ? hex("#FFFFFF") : outline, linked ? 4.5 : 3);
  if (linked) {
    // A linked piece has a white outer edge, so the dark outline is redrawn thinner and 3.5
    // further in to keep the shape readable.
    shapePath(cr, colour, s - 3.5);
    setColor(cr, withAlpha(outline, 0.8));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // Inner bottom glow gives the jelly depth.
  shapePath(cr, colour, s - 2);
  // Turns the slightly smaller shape into a clip, so the paint below cannot spill over the
  // outline.
  cairo_clip(cr);
  // Centred near the bottom edge and fading to zero alpha, so the paint leaves the upper part
  // unchanged.
  rGradient(cr, 0, s * 0.9, s * 0.9, withAlpha(lighter(bottom, 0.45), 0.55), withAlpha(bottom, 0));
  cairo_paint(cr);
  // Lifts the clip for the features that follow; the restore further down brings back whatever
  // clip was in force before the save.
  cairo_reset_clip(cr);
  // The drop is narrow near its top, so its highlight moves down from -0.45s to -0.2s.
  shine(cr, -s * 0.38, -s * 0.45 + (colour == 2 ? s * 0.25 : 0), s * 0.32, s * 0.17, 0.85);
  cairo_arc(cr, s * 0.42, s * 0.45, s * 0.06, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  eyes(cr, 0, eyeY(colour, s), s * 0.48, s * 0.13);
  // A small smile.
  cairo_arc(cr, 0, eyeY(colour, s) + s * 0.16, s * 0.12, 0.25 * M_PI, 0.75 * M_PI);
  // The arc runs from 45 to 135 degrees, which with y pointing down is the lower part of the
  // circle, so the ends turn up.
  cairo_set_source_rgba(cr, 0.25, 0.1, 0.12, 0.8);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Drawn last, so the white veil covers the face and highlights as well as the body.
  if (flash > 0) {
    shapePath(cr, colour, s);
    cairo_set_source_rgba(cr, 1, 1, 1, flash);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// Droplets flying out from a popped piece: t from 0 (start) to 1 (gone).
void burst(cairo_t* cr, double cx, double cy, Rgb colour, double t, double reach, int count = 8) {
  // Falls from 1 to 0.15 as t goes from 0 to 1; the lower bound keeps it from turning negative for
  // larger t.
  const double alpha = std::max(0.0, 1.0 - t * 0.85);
  // Expanding ring.
  cairo_arc(cr, cx, cy, reach * (0.45 + 0.6 * t), 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha * 0.6);
  // The ring thins from 6 to 1 while its radius grows from 0.45 to 1.05 of reach.
  cairo_set_line_width(cr, 5 * (1 - t) + 1);
  cairo_stroke(cr);
  // Droplets are spread evenly, with a small turn off the axes, and travel from 0.35 of reach to
  // the full distance.
  for (int i = 0; i < count; ++i) {
    double a = i * 2 * M_PI / count + 0.3;
    double r = reach * (0.35 + 0.65 * t);
    // Alternates large and small droplets, which shrink to 40% of their size: 7.5 down to 3 and
    // 5.5 down to 2.2.
    double size = (i % 2 ? 5.5 : 7.5) * (1 - 0.6 * t);
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    cairo_arc(cr, x, y, size, 0, 2 * M_PI);
    rGradient(cr, x - size * 0.3, y - size * 0.3, size, withAlpha(lighter(colour, 0.5), alpha),
              withAlpha(colour, alpha));
    cairo_fill(cr);
  }
  // Four glints stay inside the droplets, moving from 0.2 to 0.7 of reach, and fade with the same
  // alpha.
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2 + 0.8;
    double r = reach * (0.2 + 0.5 * t);
    sparkle(cr, cx + r * std::cos(a), cy + r * std::sin(a), 6 * (1 - t * 0.7), {1, 1, 0.9, alpha});
  }
}

// The pop of a piece drawn by `body` in `frames` frames; frame is 1-based.
template <typename Body>
void popFrame(cairo_t* cr, int frame, int frames, Rgb colour, Body body) {
  // Gives (39, 41), the same centre the still jelly uses, so its pop starts where the piece stood.
  // body receives position, the two scales, flash and alpha in that order.
  const double cx = kCell / 2, cy = kCell / 2 + 2;
  // First a squash and stretch, then a white flash, then the burst: reads as a pop at 0.08 s.
  if (frame == 1) {
    // Wider and lower, and 3 units down, so the piece seems pressed against the ground; the next
    // frame stretches it upwards.
    body(cx, cy + 3, 1.12, 0.88, 0.0, 1.0);
  } else if (frame == 2) {
    body(cx, cy - 2, 0.92, 1.1, 0.25, 1.0);
  } else if (frame == 3) {
    body(cx, cy, 1.16, 1.16, 0.6, 0.9);
  } else {
    // With six frames, t is 0, 1/3 and 2/3 for frames 4 to 6, so the last one still shows fading
    // drops. The lower bound of 1 avoids dividing by zero when frames is 3.
    double t = double(frame - 4) / std::max(1, frames - 3);
    // A small, mostly white, half-transparent body bridges the flash and the burst; from frame 5
    // just the droplets remain.
    if (frame == 4) body(cx, cy, 0.7, 0.7, 0.8, 0.5);
    burst(cr, cx, cy, colour, t, 34);
  }
}

// ---- bear ----

void bear(cairo_t* cr, int colour, bool linked, double cx, double cy, double sx, double sy,
          double flash = 0, double alpha = 1) {
  const Palette& p = kPalette[colour];
  Rgb top = hex(p.top), bottom = hex(p.bottom), outline = hex(p.outline);
  if (linked) {
    top = lighter(top, 0.3);
    bottom = lighter(bottom, 0.2);
  }
  cairo_push_group(cr);
  dropShadow(cr, cx, cy + 30 * sy, 26 * sx, 5, 0.35);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, sx, sy);
  // Builds the two ears and the head as separate subpaths, so no lines join them. The head is a
  // circle flattened to 90%, spanning y from -23.4 to 28.8. It is a lambda because the flash needs
  // the same path again.
  auto head = [&] {
    cairo_new_path(cr);
    cairo_arc(cr, -19, -19, 10, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 19, -19, 10, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.9);
    cairo_arc(cr, 0, 3, 29, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  head();
  if (linked) glowPath(cr, 1.0);
  // The circles run in the same direction, so under this rule the overlaps of ears and head stay
  // filled; the even-odd rule would leave holes there.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  vGradient(cr, -30, 30, top, bottom);
  cairo_fill_preserve(cr);
  setColor(cr, linked ? hex("#FFFFFF") : outline);
  cairo_set_line_width(cr, linked ? 4.5 : 3);
  cairo_stroke(cr);
  // Re-fill to hide the ear strokes that run inside the head.
  cairo_save(cr);
  cairo_scale(cr, 1.0, 0.9);
  // Radius 27.5 is 29 less half of the normal 3-wide outline, so the refill reaches the outline's
  // inner edge without erasing it.
  cairo_arc(cr, 0, 3, 27.5, 0, 2 * M_PI);
  cairo_restore(cr);
  // Uses the same range and colours as the first fill, so no seam shows where the refill ends.
  vGradient(cr, -30, 30, top, bottom);
  cairo_fill(cr);
  // The ears' centres match those in head, and the refill must come first or it could cover part
  // of them.
  for (int s = -1; s <= 1; s += 2) {  // inner ears
    cairo_arc(cr, s * 19, -19, 5, 0, 2 * M_PI);
    setColor(cr, lighter(top, 0.5));
    cairo_fill(cr);
  }
  shine(cr, -11, -13, 10, 5, 0.8);
  // Muzzle, nose and eyes.
  cairo_save(cr);
  cairo_translate(cr, 0, 10);
  cairo_scale(cr, 13, 9.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, hex("#FFF4E6"));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 6);
  cairo_scale(cr, 4.5, 3.2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, hex("#4A2A2A"));
  cairo_fill(cr);
  eyes(cr, 0, -4, 19, 3.6);
  if (flash > 0) {
    // The earlier path has been consumed, so the silhouette is rebuilt before it is veiled in
    // white.
    head();
    cairo_set_source_rgba(cr, 1, 1, 1, flash);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The number spot at the lower right, where the bear's number label stands.
  cairo_arc(cr, cx + 19 * sx, cy + 27 * sy, 12.5 * std::min(sx, sy), 0, 2 * M_PI);
  // Drawn after the restore, so the scales were applied by hand: the spot follows the squashed
  // body but uses the smaller scale for its radius and stays round. With scales 1.064 and 0.836
  // the radius is 12.5 * 0.836 = 10.45.
  rGradient(cr, cx + 16 * sx, cy + 24 * sy, 13, hex("#FFFFFF"), hex("#F1ECF4"));
  cairo_fill_preserve(cr);
  setColor(cr, outline);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// ---- soda bottle ----

void soda(cairo_t* cr, int colour, bool linked, double cx, double cy, double sx, double sy,
          double capLift = 0, double alpha = 1) {
  const Palette& p = kPalette[colour];
  Rgb top = hex(p.top), bottom = hex(p.bottom), outline = hex(p.outline);
  if (linked) {
    top = lighter(top, 0.3);
    bottom = lighter(bottom, 0.2);
  }
  cairo_push_group(cr);
  dropShadow(cr, cx, cy + 33 * sy, 18 * sx, 4, 0.35);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, sx, sy);
  // The neck is 12 wide, the body 34 and the base lies at y 34; the right side mirrors the left.
  // The path is needed twice, for the glass and for the outline.
  auto bottle = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, -6, -24);
    cairo_line_to(cr, -6, -16);
    cairo_curve_to(cr, -6, -10, -17, -8, -17, 2);
    cairo_line_to(cr, -17, 27);
    cairo_curve_to(cr, -17, 33, -13, 34, -9, 34);
    cairo_line_to(cr, 9, 34);
    cairo_curve_to(cr, 13, 34, 17, 33, 17, 27);
    cairo_line_to(cr, 17, 2);
    cairo_curve_to(cr, 17, -8, 6, -10, 6, -16);
    cairo_line_to(cr, 6, -24);
    cairo_close_path(cr);
  };
  bottle();
  if (linked) glowPath(cr, 1.0);
  // Glass: pale with the soda's colour inside from the shoulder down.
  setColor(cr, hex("#EAF6FFD0"));
  // The path is kept so it can also serve as the clip for the liquid.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // The clip stays in force, but the bottle must leave the path, or the next fill would include it
  // along with the rectangle.
  cairo_new_path(cr);
  // A plain rectangle is enough, since the clip gives it the bottle's shape; its top at -4 is the
  // liquid level.
  cairo_rectangle(cr, -20, -4, 40, 40);
  vGradient(cr, -4, 34, top, bottom);
  cairo_fill(cr);
  // Bubble positions come from arithmetic, not random numbers, so the picture repeats exactly.
  // Their heights are 26, 19, 12, 5 and 20.
  for (int i = 0; i < 5; ++i) {  // fizz
    cairo_arc(cr, -9 + i * 4.5, 26 - (i * 7) % 22, 1.6 + (i % 2), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
  }
  // Ends the clip, so the outline stroked next shows its full width on both sides of the edge.
  cairo_restore(cr);
  bottle();
  setColor(cr, linked ? hex("#FFFFFF") : outline);
  cairo_set_line_width(cr, linked ? 4 : 2.6);
  cairo_stroke(cr);
  // Label band with a star.
  roundRect(cr, -17, 6, 34, 12, 3);
  setColor(cr, hex("#FFFFFFE0"));
  cairo_fill(cr);
  starPath(cr, 0, 12, 5.5, 2.8);
  setColor(cr, outline);
  cairo_fill(cr);
  shine(cr, -10, 2, 3.5, 11, 0.8);
  // Cap.
  cairo_save(cr);
  cairo_translate(cr, 0, -capLift);
  // The turn is about the raised origin, not the cap's own centre, so the cap swings to the right
  // as it climbs. A lift of 14 gives 0.28 radians; a lift of 0 leaves it seated on the neck.
  cairo_rotate(cr, capLift * 0.02);
  roundRect(cr, -8.5, -31, 17, 8, 3);
  vGradient(cr, -31, -23, hex("#FFFFFF"), hex("#C9CED8"));
  cairo_fill_preserve(cr);
  setColor(cr, hex("#6D7480"));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// ---- peanut ----

void peanut(cairo_t* cr, bool linked, double cx, double cy, double sc, double alpha = 1) {
  Rgb top = hex("#F6D7A0"), bottom = hex("#D9A55E"), outline = hex("#8E5A22");
  if (linked) {
    top = lighter(top, 0.3);
    bottom = lighter(bottom, 0.2);
  }
  cairo_push_group(cr);
  dropShadow(cr, cx, cy + 32 * sc, 18 * sc, 4, 0.3);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, sc, sc);
  // The tilt of about 20 degrees applies to the shell, dimples and highlight. The shadow is drawn
  // before it and the eyes after the restore, so both stay level.
  cairo_rotate(cr, -0.35);
  // Two lobes, the lower one larger, joined by a waist that narrows to about 13 on each side
  // around y 0.
  auto shell = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -31);
    cairo_curve_to(cr, 14, -31, 20, -20, 16, -9);
    cairo_curve_to(cr, 13, -2, 13, 2, 17, 9);
    cairo_curve_to(cr, 22, 22, 13, 33, 0, 33);
    cairo_curve_to(cr, -13, 33, -22, 22, -17, 9);
    cairo_curve_to(cr, -13, 2, -13, -2, -16, -9);
    cairo_curve_to(cr, -20, -20, -14, -31, 0, -31);
    cairo_close_path(cr);
  };
  shell();
  if (linked) glowPath(cr, 1.0);
  fillGlossy(cr, -31, 33, top, bottom, linked ? hex("#FFFFFF") : outline, linked ? 4.2 : 2.8);
  // Shell texture: a grid of small dimples.
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 3; ++c) {
      double x = -8 + c * 8 + (r % 2) * 4 - 2, y = -24 + r * 10;
      cairo_arc(cr, x, y, 1.5, 0, 2 * M_PI);
      setColor(cr, withAlpha(outline, 0.35));
      cairo_fill(cr);
    }
  }
  shine(cr, -7, -20, 5, 8, 0.7);
  cairo_restore(cr);
  // Placed in the caller's coordinates, so the offsets from cx and cy are not scaled or tilted.
  eyes(cr, cx + 1, cy - 2, 13, 3.4 * sc);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

// Offers the local painter to other code with one uniform scale and no flash or fading. colour
// must be 0 to 4, because it indexes the palette directly.
void drawJelly(cairo_t* cr, int colour, bool linked, double cx, double cy, double scale) {
  jelly(cr, colour, linked, cx, cy, scale, scale);
}
// This and the two wrappers below draw the unlinked form.
void drawBear(cairo_t* cr, int colour, double cx, double cy, double scale) { bear(cr, colour, false, cx, cy, scale, scale); }
void drawSoda(cairo_t* cr, int colour, double cx, double cy, double scale) { soda(cr, colour, false, cx, cy, scale, scale); }
void drawPeanut(cairo_t* cr, double cx, double cy, double scale) { peanut(cr, false, cx, cy, scale); }

// Appends 135 entries without clearing out: 25 for each of the five colours, two peanuts, the
// collected peanut and seven exit frames. The names are built from the colour name plus a suffix,
// such as red.png, red2.png and red_1.png, so changing kColourNames renames the files.
void addPieces(std::vector<Art>& out) {
  const std::string eli = "sheet:eliminate";
  for (int c = 0; c < 5; ++c) {
    const std::string n = kColourNames[c];
    // The palette's darker body colour tints the droplets in the burst.
    const Rgb colour = hex(kPalette[c].bottom);
    // c is captured by value because the callback is stored in the entry and may run after the
    // loop variable is gone.
    out.push_back({n + ".png", eli, 78, 78, [c](cairo_t* cr, int, int) { jelly(cr, c, false, 39, 41, 1, 1); }, ""});
    out.push_back({n + "2.png", eli, 78, 78, [c](cairo_t* cr, int, int) { jelly(cr, c, true, 39, 41, 1, 1); }, ""});
    for (int f = 1; f <= 6; ++f) {
      out.push_back({n + "_" + std::to_string(f) + ".png", eli, 78, 78, [c, f, colour](cairo_t* cr, int, int) {
                       // The inner lambda can capture by reference, since popFrame calls it before
                       // returning.
                       popFrame(cr, f, 6, colour, [&](double x, double y, double sx, double sy, double fl, double a) {
                         jelly(cr, c, false, x, y, sx, sy, fl, a);
                       });
                     }, ""});
    }
    out.push_back({n + "_bear.png", eli, 78, 78, [c](cairo_t* cr, int, int) { bear(cr, c, false, 39, 42, 1, 1); }, ""});
    out.push_back({n + "_bear2.png", eli, 78, 78, [c](cairo_t* cr, int, int) { bear(cr, c, true, 39, 42, 1, 1); }, ""});
    for (int f = 1; f <= 6; ++f) {
      // A freed bear hops up once and bursts into sparkles.
      out.push_back({n + "_bear_" + std::to_string(f) + ".png", eli, 78, 78, [c, f, colour](cairo_t* cr, int, int) {
                       popFrame(cr, f, 6, colour, [&](double x, double y, double sx, double sy, double fl, double a) {
                         // On frame 2 the hop adds 4 to popFrame's own lift of 2, putting the
                         // centre at y 35. The 0.95 factor makes the bear a little smaller than
                         // its still picture.
                         bear(cr, c, false, x, y - (f == 2 ? 4 : 0), sx * 0.95, sy * 0.95, fl, a);
                       });
                     }, ""});
    }
    out.push_back({n + "_soda.png", eli, 78, 78, [c](cairo_t* cr, int, int) { soda(cr, c, false, 39, 40, 1, 1); }, ""});
    out.push_back({n + "_soda2.png", eli, 78, 78, [c](cairo_t* cr, int, int) { soda(cr, c, true, 39, 40, 1, 1); }, ""});
    for (int f = 1; f <= 7; ++f) {
      // Shake, shake, the cap flies off, the fizz sprays out and fades.
      out.push_back({n + "_soda_" + std::to_string(f) + ".png", eli, 78, 78, [c, f, colour](cairo_t* cr, int, int) {
                       // The first two frames tilt the bottle left and then right about (39, 74),
                       // the middle of its base: the centre at y 40 plus 34.
                       if (f <= 2) {
                         cairo_translate(cr, 39, 74);
                         cairo_rotate(cr, f == 1 ? -0.12 : 0.12);
                         cairo_translate(cr, -39, -74);
                         soda(cr, c, false, 39, 40, 1, 1);
                       } else if (f <= 4) {
                         // The cap lifts by 5 and then by 14 while the bottle is slightly
                         // squashed.
                         soda(cr, c, false, 39, 40, 1.04, 0.98, f == 3 ? 5 : 14, 1);
                         for (int i = 0; i < (f - 2) * 4; ++i) {
                           // Fans the drops around straight up: four on frame 3, from -0.44 to
                           // +0.22 radians, and eight on frame 4, from -0.88 to +0.66. Each one is
                           // also a little farther out than the last.
                           double a = -M_PI / 2 + (i - (f - 2) * 2) * 0.22;
                           double r = 10 + i * 1.8;
                           cairo_arc(cr, 39 + r * std::cos(a), 14 + r * std::sin(a) * 0.8, 2.5, 0, 2 * M_PI);
                           cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                           cairo_fill(cr);
                         }
                       } else {
                         // t is 0, 0.5 and 1 for frames 5 to 7, so the bottle ends at 0.7 of its
                         // size and 0.1 alpha under a ten-drop burst.
                         double t = (f - 5) / 2.0;
                         soda(cr, c, false, 39, 40, 1 - t * 0.3, 1 - t * 0.3, 30, 1 - t * 0.9);
                         burst(cr, 39, 36, colour, t, 34, 10);
                       }
                     }, ""});
    }
  }
  out.push_back({"qh_huasheng.png", eli, 78, 78, [](cairo_t* cr, int, int) { peanut(cr, false, 39, 40, 1); }, ""});
  out.push_back({"qh_huasheng2.png", eli, 78, 78, [](cairo_t* cr, int, int) { peanut(cr, true, 39, 40, 1); }, ""});
  // The collected peanut flying to its goal counter.
  out.push_back({"huashengshoujichenggong.png", "element", 78, 78, [](cairo_t* cr, int, int) {
                   // The glow reaches zero alpha at radius 38, inside the 39-unit half width, so
                   // painting the whole cell leaves no visible square edge.
                   rGradient(cr, 39, 40, 38, withAlpha(hex("#FFF6C0"), 0.9), withAlpha(hex("#FFF6C0"), 0));
                   cairo_paint(cr);
                   peanut(cr, true, 39, 40, 0.85);
                   sparkle(cr, 62, 16, 7, hex("#FFFFFF"));
                 }, ""});
  // The peanut reaching its exit: it glows, shrinks and leaves a ring of sparkles.
  for (int f = 1; f <= 7; ++f) {
    out.push_back({"qh_" + std::to_string(f) + ".png", "element", 78, 78, [f](cairo_t* cr, int, int) {
                     // t is 0 on the first frame and 1 on the seventh, where the glow has faded
                     // out completely.
                     double t = (f - 1) / 6.0;
                     rGradient(cr, 39, 40, 36, withAlpha(hex("#FFF6C0"), 0.9 * (1 - t)), withAlpha(hex("#FFF6C0"), 0));
                     cairo_paint(cr);
                     // The peanut rises 2 units a frame as it shrinks; on frame 4 it is at y 32
                     // and 0.7 of its size. Frames 5 to 7 replace it with a burst at t 1/3, 2/3
                     // and 1.
                     if (f <= 4) peanut(cr, true, 39, 40 - f * 2, 1.0 - t * 0.6, 1.0);
                     else burst(cr, 39, 38, hex("#F0C070"), (f - 4) / 3.0, 32);
                   }, ""});
  }
}

}  // namespace ag
