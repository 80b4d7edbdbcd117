// Covers, walls, the frog monster, ice, the board frame and tray, and the visuals of special
// effects (row and column beams, the bomb, halos, link lines, special icons).
#include <cmath>
#include <string>

#include "Art.h"
#include "Draw.h"

namespace ag {
namespace {

// Deterministic pseudo-random numbers for scattered details (crumbs, spots, shards).
double hashRand(int a, int b) {
  // Unsigned arithmetic wraps on overflow, so large products stay well defined. The result is a
  // multiple of 0.0001 from 0 to 0.9999, and the same pair gives the same number on each run,
  // which keeps regenerated pictures identical.
  unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h % 10000) / 10000.0;
}

// Draws one moment of a burst, with t running from 0 at the start to 1 at the end. Nothing is kept
// between frames: angle, distance and size come from seed, seed + 1 and seed + 2 with the piece's
// index. Frames that pass the same seed therefore show the same pieces further along their paths.
void pieces(cairo_t* cr, double cx, double cy, Rgb c, double t, double reach, int n, int seed) {
  // Reaches 0 at t = 1, and the clamp keeps a larger t from going negative. In the six-frame
  // animations the burst has faded out fully by frame 6.
  const double alpha = std::max(0.0, 1 - t);
  for (int i = 0; i < n; ++i) {
    double a = hashRand(seed, i) * 2 * M_PI;
    // With a reach of 40, pieces start 4.8 to 8 points from the centre and end 24 to 40 points
    // away.
    double r = reach * (0.2 + 0.8 * t) * (0.6 + 0.4 * hashRand(seed + 1, i));
    // Cairo's y grows downwards here, so the squared term acts as gravity and adds a drop of up to
    // 10 points by the end.
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a) + 10 * t * t;
    // This is half the piece's width: 3 to 7 points at first, shrinking to half of that at t = 1.
    double s = (3 + 4 * hashRand(seed + 2, i)) * (1 - 0.5 * t);
    // Translation and rotation accumulate in the context, so each piece needs its own save and
    // restore to be placed from the picture's origin.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a + t * 3);
    roundRect(cr, -s, -s * 0.7, s * 2, s * 1.4, s * 0.4);
    setColor(cr, withAlpha(c, alpha));
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

// ---- honey syrup ----
void syrup(cairo_t* cr, int layers, double melt = 0) {
  // Any value other than 2 gets the lighter single-layer colours.
  Rgb honey = layers == 2 ? hex("#F2A81DE6") : hex("#FFC94DC8");
  Rgb edge = layers == 2 ? hex("#B86E08") : hex("#D99420");
  double a = 1 - melt;
  // Drawing into a group lets the finished syrup fade as one picture. Fading each shape separately
  // would let the lower ones show through where they overlap. The group also saves the graphics
  // state and restores it when popped.
  cairo_push_group(cr);
  // Traces the puddle's closed outline. A larger inset pulls the sides inwards, while drip moves
  // the bulges along the bottom edge: positive lengthens them, negative shortens them.
  auto pool = [&](double inset, double drip) {
    cairo_new_path(cr);
    cairo_move_to(cr, 6 + inset, 8 + inset);
    cairo_curve_to(cr, 26, 2 + inset, 50, 2 + inset, 72 - inset, 8 + inset);
    cairo_curve_to(cr, 78 - inset, 30, 76 - inset, 52, 72 - inset, 66 - inset);
    cairo_curve_to(cr, 64, 72 - inset + drip, 58, 78 - inset + drip, 52, 72 - inset);
    cairo_curve_to(cr, 40, 74 - inset, 30, 70 - inset, 24, 74 - inset + drip * 0.6);
    cairo_curve_to(cr, 16, 78 - inset, 8, 72 - inset, 6 + inset, 64 - inset);
    cairo_curve_to(cr, 2 + inset, 44, 2 + inset, 26, 6 + inset, 8 + inset);
    cairo_close_path(cr);
  };
  pool(0, 2);
  fillGlossy(cr, 0, 78, lighter(honey, 0.25), honey, edge, 2.5);
  if (layers == 2) {
    // The second layer is a smaller puddle 9 points inside the first, with shallower drips, so the
    // thicker edge of the lower one stays visible around it.
    pool(9, -3);
    fillGlossy(cr, 10, 70, withAlpha(lighter(honey, 0.15), 0.9), darker(honey, 0.08), withAlpha(edge, 0.8), 2);
  }
  shine(cr, 24, 20, 12, 5, 0.7);
  cairo_arc(cr, 56, 52, 4, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, a);
}

// Frames run from 1 to 6, giving t = 0, 0.2 and so on up to 1. The puddle is drawn in the first
// three only, flattening and fading while the burst spreads; the last three hold just the burst.
// At f = 3 it is 1.18 times as wide, 0.85 times as high and has an alpha of 0.68.
void syrupFrame(cairo_t* cr, int layers, int f) {
  double t = (f - 1) / 5.0;
  if (f <= 3) {
    cairo_save(cr);
    // Moving the centre to the origin, scaling and moving back keeps the puddle centred in its
    // 78-point box. Scaling alone would pull it away from or towards the top-left corner.
    cairo_translate(cr, 39, 39);
    cairo_scale(cr, 1 + 0.06 * f, 1 - 0.05 * f);
    cairo_translate(cr, -39, -39);
    syrup(cr, layers, t * 0.8);
    cairo_restore(cr);
  }
  // The seed depends on the layer count but not on the frame, so the pieces fly on smoothly from
  // one frame to the next.
  pieces(cr, 39, 39, layers == 2 ? hex("#F2A81D") : hex("#FFC94D"), t, 40, 10, 11 + layers);
}

// ---- strawberry jam ----
void jamSpread(cairo_t* cr, double scale, double alpha) {
  // The scaling below needs no restore of its own, because popping the group brings back the state
  // saved here.
  cairo_push_group(cr);
  cairo_translate(cr, 39, 39);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -39, -39);
  roundRect(cr, 3, 3, 72, 72, 18);
  vGradient(cr, 0, 78, hex("#FF6F9AB0"), hex("#E0245CC0"));
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i) {  // seeds and glossy blobs
    // The hash arguments are fixed, so the seeds keep their places on the jam while it spreads
    // over several frames. Each centre falls between 12 and 66, inside the rounded square.
    double x = 12 + hashRand(3, i) * 54, y = 12 + hashRand(4, i) * 54;
    cairo_arc(cr, x, y, 2 + hashRand(5, i) * 2.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.55);
    cairo_fill(cr);
  }
  shine(cr, 22, 18, 14, 6, 0.55);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void jamJar(cairo_t* cr) {
  dropShadow(cr, 39, 72, 24, 4, 0.3);
  roundRect(cr, 14, 22, 50, 50, 14);
  fillGlossy(cr, 22, 72, hex("#FF7FA6"), hex("#D81E55"), hex("#8E1238"), 2.6);
  roundRect(cr, 16, 10, 46, 14, 5);
  fillGlossy(cr, 10, 24, hex("#FFFFFF"), hex("#F6C5D6"), hex("#A23A60"), 2);
  // The four slanted stripes on the lid are gathered into one path, starting at x = 18, 30, 42 and
  // 54, and stroked together below.
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, 18 + i * 12, 12);
    cairo_line_to(cr, 18 + i * 12 + 5, 22);
  }
  cairo_set_source_rgba(cr, 1, 0.4, 0.6, 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // A strawberry on the label.
  cairo_move_to(cr, 39, 60);
  cairo_curve_to(cr, 28, 52, 28, 38, 39, 40);
  cairo_curve_to(cr, 50, 38, 50, 52, 39, 60);
  setColor(cr, hex("#FFEFF4"));
  cairo_fill(cr);
  shine(cr, 26, 34, 5, 10, 0.7);
}

// ---- four-layer cake ----
// Layer 1 is the wide base; each higher layer is narrower and sits higher in the picture, so the
// layers stack when they are drawn on top of one another at the same place.
void cakeLayer(cairo_t* cr, int layer, double jolt = 0, double alpha = 1) {
  static const char* frosting[4] = {"#FFF3F8", "#FFD8E8", "#FFE9B0", "#D9F2FF"};
  static const char* sponge[4] = {"#E9B779", "#F4C98E", "#E7A978", "#EDBE8A"};
  // These tables are indexed by layer - 1, so layer must be 1 to 4. Neighbours overlap slightly to
  // leave no gap: the second layer covers y 30 to 44 while the base starts at 42. Changing one
  // height or top means checking the layer above and below it.
  const double w[4] = {72, 58, 44, 30};
  const double top[4] = {42, 30, 20, 11};
  const double hgt[4] = {32, 14, 13, 12};
  int i = layer - 1;
  // Centres the layer on x = 39; the second, 58 wide, starts at 10. The jolt moves the layer
  // sideways, and the cherry adds it separately because it is placed from the centre.
  double x = 39 - w[i] / 2 + jolt, y = top[i];
  cairo_push_group(cr);
  // Only the base touches the ground, so the upper layers cast no shadow of their own onto the
  // cake.
  if (i == 0) dropShadow(cr, 39, 75, 34, 3, 0.3);
  roundRect(cr, x, y, w[i], hgt[i], 6);
  fillGlossy(cr, y, y + hgt[i], lighter(hex(sponge[i]), 0.2), hex(sponge[i]), hex("#8F5A2E"), 2);
  // Frosting with drips along the top edge.
  cairo_new_path(cr);
  cairo_move_to(cr, x + 2, y + 6);
  double step = w[i] / 4;
  // Each curve begins where the last one ended and dips about the middle of its step, which makes
  // four drips in one continuous edge.
  for (int k = 0; k < 4; ++k) {
    double x0 = x + 2 + k * step;
    cairo_curve_to(cr, x0 + step * 0.3, y + 12, x0 + step * 0.7, y + 12, x0 + step, y + 6);
  }
  cairo_line_to(cr, x + w[i] - 2, y + 2);
  cairo_curve_to(cr, x + w[i] - 2, y - 2, x + 2, y - 2, x + 2, y + 2);
  cairo_close_path(cr);
  setColor(cr, hex(frosting[i]));
  // The path is preserved so that the same outline can be stroked after it is filled.
  cairo_fill_preserve(cr);
  setColor(cr, withAlpha(hex("#B07A90"), 0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (i == 0) {  // a jam line through the base
    cairo_rectangle(cr, x + 3, y + 22, w[i] - 6, 4);
    setColor(cr, hex("#E0456E"));
    cairo_fill(cr);
  }
  if (i == 3) {  // the cherry on top
    // With the top layer at y = 11 the cherry's centre is at 8 and its radius is 6, so it just
    // fits below the picture's upper edge.
    cairo_arc(cr, 39 + jolt, y - 3, 6, 0, 2 * M_PI);
    fillGlossy(cr, y - 9, y + 3, hex("#FF5A6A"), hex("#C0122A"), hex("#7A0A18"), 1.5);
    shine(cr, 37 + jolt, y - 6, 2, 1.2, 0.9);
  }
  shine(cr, x + w[i] * 0.25, y + 4, w[i] * 0.12, 2, 0.6);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void cakeFrame(cairo_t* cr, int layer, int f) {
  double t = (f - 1) / 5.0;
  // Bursts start near the middle of the layer being removed: the base begins at 42 and is 32 high,
  // hence 58.
  const double cy[4] = {58, 37, 26, 17};
  // The layer shakes 2 points left, right and left again over the first three frames, with alpha
  // 1, 0.88 and 0.76, and is then gone.
  if (f <= 3) cakeLayer(cr, layer, (f % 2 ? -2 : 2), 1 - t * 0.6);
  pieces(cr, 39, cy[layer - 1], hex("#F4C98E"), t, 36, 9, 20 + layer);
  // A second burst in the frosting colour uses another seed, so its pieces do not lie on top of
  // the crumbs.
  pieces(cr, 39, cy[layer - 1], hex("#FFF3F8"), t, 30, 6, 30 + layer);
}

// ---- gift package ----
void gift(cairo_t* cr, double lidLift = 0, double alpha = 1) {
  cairo_push_group(cr);
  dropShadow(cr, 39, 74, 32, 4, 0.35);
  roundRect(cr, 8, 26, 62, 46, 7);
  fillGlossy(cr, 26, 72, hex("#7FD3FF"), hex("#2F8FE0"), hex("#1A5594"), 2.6);
  cairo_rectangle(cr, 33, 27, 12, 44);
  vGradient(cr, 26, 72, hex("#FFE07A"), hex("#F2A81D"));
  cairo_fill(cr);
  // The lid and bow are drawn under their own transform. The matching restore returns to the box's
  // position before the highlight on its side is added.
  cairo_save(cr);
  cairo_translate(cr, 0, -lidLift);
  cairo_translate(cr, 39, 22);
  // The lid turns about its own centre at (39, 22), anticlockwise on screen, by 0.015 radians per
  // point of lift. A lift of 24 tilts it by 0.36 radians, about 21 degrees. A lift of 0 leaves the
  // closed gift.
  cairo_rotate(cr, -lidLift * 0.015);
  cairo_translate(cr, -39, -22);
  roundRect(cr, 4, 14, 70, 16, 6);
  fillGlossy(cr, 14, 30, hex("#9FE0FF"), hex("#3FA0EA"), hex("#1A5594"), 2.4);
  cairo_rectangle(cr, 33, 15, 12, 14);
  setColor(cr, hex("#FFD24A"));
  cairo_fill(cr);
  // Bow.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 39, 14);
    cairo_curve_to(cr, 39 + s * 6, 0, 39 + s * 20, 2, 39 + s * 14, 14);
    cairo_close_path(cr);
    fillGlossy(cr, 0, 14, hex("#FFE680"), hex("#F0A020"), hex("#B06A00"), 1.8);
  }
  cairo_arc(cr, 39, 13, 4, 0, 2 * M_PI);
  setColor(cr, hex("#F0A020"));
  cairo_fill(cr);
  cairo_restore(cr);
  shine(cr, 20, 36, 7, 4, 0.6);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void giftFrame(cairo_t* cr, int f) {
  double t = (f - 1) / 5.0;
  // The lid rises by 6, 12, 18 and 24 points while the whole gift fades from alpha 1 to 0.52.
  // Frames 5 and 6 show confetti alone.
  if (f <= 4) gift(cr, f * 6.0, 1 - t * 0.8);
  static const char* confetti[4] = {"#FF6E8A", "#FFD84A", "#6EC8FF", "#8EE07A"};
  // Each colour has its own seed, so the four groups of four pieces scatter differently.
  for (int k = 0; k < 4; ++k) pieces(cr, 39, 34, hex(confetti[k]), t, 42, 4, 40 + k);
}

// ---- spotted cowhide ----
void cowhide(cairo_t* cr, double tear = 0) {
  double a = 1 - tear;
  cairo_push_group(cr);
  roundRect(cr, 3, 3, 72, 72, 14);
  setColor(cr, hex("#FFFDF6C8"));
  cairo_fill_preserve(cr);
  setColor(cr, hex("#6B4A3A"));
  cairo_set_line_width(cr, 2.2);
  static const double kDash[2] = {4, 3};
  cairo_set_dash(cr, kDash, 2, 0);
  cairo_stroke(cr);
  // A dash pattern stays in the graphics state until it is cleared, and would otherwise carry over
  // to later strokes in this group.
  cairo_set_dash(cr, nullptr, 0, 0);
  // Spots: irregular blobs made of overlapping circles.
  const double sx[4] = {20, 56, 30, 60}, sy[4] = {22, 18, 56, 56}, sr[4] = {10, 7, 8, 6};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) {
      // Four circles sit a quarter turn apart, and adding i radians turns each spot differently so
      // that they do not look alike.
      double ang = k * M_PI / 2 + i;
      // Starting a new sub-path stops Cairo from joining each circle to the one before it with a
      // straight line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, sx[i] + std::cos(ang) * sr[i] * 0.45, sy[i] + std::sin(ang) * sr[i] * 0.45, sr[i] * 0.8, 0, 2 * M_PI);
    }
  }
  // All circles are filled in a single pass. The colour is translucent, so filling them one by one
  // would leave darker patches where they overlap.
  cairo_set_source_rgba(cr, 0.18, 0.12, 0.1, 0.78);
  cairo_fill(cr);
  shine(cr, 22, 14, 12, 4, 0.45);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, a);
}

void cowhideFrame(cairo_t* cr, int f) {
  double t = (f - 1) / 5.0;
  if (f <= 2) {
    // The hide first fades whole, with alpha 0.85 and then 0.7, before it tears from frame 3 on.
    cowhide(cr, 0.15 * f);
  } else {
    // Torn into four flaps that fly to the corners.
    for (int q = 0; q < 4; ++q) {
      // The remainder of q picks left or right and the quotient picks top or bottom, so q = 0 is
      // the upper left quarter and q = 3 the lower right. The same tests choose the direction of
      // movement and the clip rectangle.
      double dx = (q % 2 ? 1 : -1), dy = (q / 2 ? 1 : -1);
      // A new clip is intersected with the current one. Without this save and its restore, the
      // second quarter would meet the first in an empty area and draw nothing.
      cairo_save(cr);
      cairo_rectangle(cr, q % 2 ? 39 : 0, q / 2 ? 39 : 0, 39, 39);
      cairo_clip(cr);
      // At frame 3, t is 0.4, so the hide is shifted 8.8 points along each axis and drawn with
      // alpha 0.64.
      cairo_translate(cr, dx * t * 22, dy * t * 22);
      cowhide(cr, t * 0.9);
      cairo_restore(cr);
    }
  }
}

// ---- ice ----
void iceBlock(cairo_t* cr, double alpha, int cracks) {
  cairo_push_group(cr);
  roundRect(cr, 2, 2, 74, 74, 12);
  vGradient(cr, 0, 78, hex("#E8FAFFD8"), hex("#8FD8F5B8"));
  cairo_fill_preserve(cr);
  setColor(cr, hex("#FFFFFF"));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  roundRect(cr, 6, 6, 66, 66, 9);
  setColor(cr, hex("#5AB8E0A0"));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Facets.
  cairo_move_to(cr, 10, 30);
  cairo_line_to(cr, 30, 10);
  cairo_move_to(cr, 10, 44);
  cairo_line_to(cr, 44, 10);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  sparkle(cr, 60, 18, 6, {1, 1, 1, 0.9});
  // Each crack leaves the centre in four steps of 10 points, bending by 0.3 radians at each step.
  // Its first direction depends only on k, so when the count grows the earlier cracks stay where
  // they were. With none requested the loop adds nothing.
  for (int k = 0; k < cracks; ++k) {
    double x = 39, y = 39;
    cairo_move_to(cr, x, y);
    for (int s = 0; s < 4; ++s) {
      double ang = hashRand(k, 7) * 2 * M_PI + s * 0.3;
      x += std::cos(ang) * 10;
      y += std::sin(ang) * 10;
      cairo_line_to(cr, x, y);
    }
  }
  setColor(cr, hex("#2F7EA8C0"));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void iceFrame(cairo_t* cr, int f) {
  // 1 is whole ice, 6 is a faint mist: thawing plays 1..6, freezing 6..1.
  if (f <= 3) {
    // The three solid frames have 0, 3 and 6 cracks at full opacity.
    iceBlock(cr, 1, (f - 1) * 3);
  } else {
    // Time restarts for the shattering half: f = 4 gives t = 1/3, and the mist behind the shards
    // has a strength of 0.4.
    double t = (f - 3) / 3.0;
    pieces(cr, 39, 39, hex("#D8F6FFE0"), t, 44, 12, 70);
    rGradient(cr, 39, 39, 38, withAlpha(hex("#E8FAFF"), 0.6 * (1 - t)), withAlpha(hex("#E8FAFF"), 0));
    // Paint covers the whole picture, so the gradient has to reach zero alpha at its outer radius;
    // otherwise the corners would be tinted.
    cairo_paint(cr);
  }
}

// ---- the frog monster ----
void frog(cairo_t* cr, double lid, double mouth, double tongue, double squash = 1) {
  cairo_save(cr);
  cairo_translate(cr, 39, 78);
  // Squash scales about the bottom centre (39, 78), so the feet stay put. The width changes the
  // opposite way: a squash of 0.92 is 8 percent lower and 8 percent wider, while values above 1
  // stretch the frog upwards.
  cairo_scale(cr, 2 - squash, squash);
  cairo_translate(cr, -39, -78);
  dropShadow(cr, 39, 72, 30, 4, 0.35);
  Rgb top = hex("#8AE0C8"), bottom = hex("#2BA58C"), outline = hex("#15604F");
  // Builds the body ellipse and two eye bumps as one path. The ellipse is a unit circle under a
  // scaled matrix, and the matrix is restored before anything is stroked so that the outline keeps
  // an even width. Restoring does not discard the path.
  auto body = [&] {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 39, 48);
    cairo_scale(cr, 34, 25);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 24, 24, 12, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 54, 24, 12, 0, 2 * M_PI);
  };
  body();
  fillGlossy(cr, 10, 74, top, bottom, outline, 2.8);
  // Fills the body again, 1.5 points smaller on each axis, to hide the parts of the eye-bump
  // outlines that cross it. The 2.8-point outline reaches 1.4 points inwards, so the outer contour
  // survives.
  cairo_save(cr);
  cairo_translate(cr, 39, 48);
  cairo_scale(cr, 32.5, 23.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  vGradient(cr, 10, 74, top, bottom);
  cairo_fill(cr);
  // Belly and spots.
  cairo_save(cr);
  cairo_translate(cr, 39, 60);
  cairo_scale(cr, 20, 11);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, hex("#D9F7E8"));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 12 + i * 27, 44 + (i % 2) * 6, 3, 0, 2 * M_PI);
    setColor(cr, hex("#1F8A72"));
    cairo_fill(cr);
  }
  // Eyes on top of the head with lids that close for the blink.
  for (int s = 0; s < 2; ++s) {
    double ex = s ? 54 : 24, ey = 24;
    cairo_arc(cr, ex, ey, 8.5, 0, 2 * M_PI);
    setColor(cr, hex("#FFFFFF"));
    cairo_fill(cr);
    cairo_arc(cr, ex + 1, ey + 1, 4.5, 0, 2 * M_PI);
    setColor(cr, hex("#222222"));
    cairo_fill(cr);
    cairo_arc(cr, ex - 1, ey - 1.5, 1.6, 0, 2 * M_PI);
    setColor(cr, hex("#FFFFFF"));
    cairo_fill(cr);
    // The lid is a rectangle lowered over the eye and clipped to a circle slightly larger than the
    // white. At 0.55 it is 11 points high and its edge lies just below the eye's centre. At 1 the
    // edge falls outside the clip, leaving a fully covered eye.
    if (lid > 0) {
      cairo_save(cr);
      cairo_arc(cr, ex, ey, 9, 0, 2 * M_PI);
      cairo_clip(cr);
      cairo_rectangle(cr, ex - 10, ey - 10, 20, 20 * lid);
      vGradient(cr, ey - 10, ey + 10, top, hex("#48C2A8"));
      cairo_fill(cr);
      cairo_move_to(cr, ex - 9, ey - 10 + 20 * lid);
      cairo_line_to(cr, ex + 9, ey - 10 + 20 * lid);
      setColor(cr, outline);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    shine(cr, ex - 3, ey - 5, 3, 1.5, 0.8);
  }
  // Mouth: a grin that opens into a red mouth with a tongue.
  if (mouth <= 0.05) {
    // A nearly closed mouth becomes a single curved line, and the tongue is then not drawn
    // whatever its value.
    cairo_move_to(cr, 20, 46);
    cairo_curve_to(cr, 30, 54, 48, 54, 58, 46);
    setColor(cr, outline);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, 18, 45);
    // Both control points move down by 22 times the opening, and a cubic curve covers three
    // quarters of that: fully open, the lower lip reaches y = 61.5.
    cairo_curve_to(cr, 28, 45 + 22 * mouth, 50, 45 + 22 * mouth, 60, 45);
    cairo_curve_to(cr, 50, 48, 28, 48, 18, 45);
    setColor(cr, hex("#A0153A"));
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (tongue > 0) {
      cairo_move_to(cr, 39, 50);
      // The tongue shoots upwards from the mouth; at 1 its tip is at y = 10, near the top of the
      // picture.
      cairo_line_to(cr, 39, 50 - tongue * 40);
      cairo_set_source_rgba(cr, 1, 0.45, 0.6, 1);
      cairo_set_line_width(cr, 6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      cairo_arc(cr, 39, 50 - tongue * 40, 5, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  shine(cr, 22, 38, 7, 3, 0.5);
  cairo_restore(cr);
}

// ---- chocolate-bar walls ----
void chocolate(cairo_t* cr, double x, double w, double h, double crack = 0, double alpha = 1) {
  cairo_push_group(cr);
  // The corner radius is limited to half the width, so a bar 6 points wide gets a radius of 3
  // rather than corners that overlap.
  roundRect(cr, x, 2, w, h - 4, std::min(5.0, w / 2));
  fillGlossy(cr, 2, h - 2, hex("#9A5A32"), hex("#5C3018"), hex("#3A1C0C"), 1.8);
  // Three grooves divide the bar into four equal parts; for a height of 86 they lie at y = 22.5,
  // 43 and 63.5.
  for (int i = 1; i < 4; ++i) {  // the bar's squares
    double y = 2 + i * (h - 4) / 4;
    cairo_move_to(cr, x + 2, y);
    cairo_line_to(cr, x + w - 2, y);
  }
  setColor(cr, hex("#3A1C0C"));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_rectangle(cr, x + w * 0.2, 6, w * 0.18, h - 12);
  cairo_set_source_rgba(cr, 1, 0.9, 0.8, 0.3);
  cairo_fill(cr);
  // The crack is a bent line across the bar that widens from 1.5 towards 3.5 points as the value
  // nears 1, while its middle moves up.
  if (crack > 0) {
    cairo_move_to(cr, x, h * 0.45);
    cairo_line_to(cr, x + w * 0.5, h * 0.5 - crack * 6);
    cairo_line_to(cr, x + w, h * 0.55);
    setColor(cr, hex("#FFF0E0"));
    cairo_set_line_width(cr, 1.5 + crack * 2);
    cairo_stroke(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void wallFrame(cairo_t* cr, int w, int h, bool dbl, int f) {
  double t = (f - 1) / 3.0;
  if (dbl) {
    // The outer bar breaks off and the inner bar stays, like the single wall that remains.
    double iw = 16;
    // In a 30-point picture the inner bar starts at x = 7 and is 16 wide, the same place as the
    // middle bar of double_line.png, so it does not jump when the animation begins.
    chocolate(cr, (w - iw) / 2, iw, h);
    // The side bars start at x = 1 and x = 23 and move outwards by up to 6 points, cracking and
    // fading as they go. At t = 1 both have an alpha of 0.
    chocolate(cr, (w - iw) / 2 - 6 - t * 6, 6, h, t, 1 - t);
    chocolate(cr, (w + iw) / 2 + t * 6, 6, h, t, 1 - t);
  } else {
    if (f <= 2) chocolate(cr, 2, w - 4, h, 0.5 * f);
    // The seed includes the frame number here, so the crumbs are scattered afresh in each frame
    // instead of following fixed paths.
    pieces(cr, w / 2.0, h / 2.0, hex("#6B3A1E"), t, 30, 10, 80 + f);
  }
}

// ---- effect visuals ----
void flash(cairo_t* cr, double cx, double cy, double r, double t) {
  // Full strength until t = 0.4, then a straight fall to 0 at t = 1; at t = 0.7 it is half. Both
  // branches give 1 at the changeover, so there is no visible step.
  double a = t < 0.4 ? 1 : 1 - (t - 0.4) / 0.6;
  rGradient(cr, cx, cy, r * (0.5 + t * 0.5), withAlpha(hex("#FFFFFF"), a), withAlpha(hex("#FFF3A0"), 0));
  cairo_paint(cr);
  // Eight rays stand 45 degrees apart, with odd ones at 0.6 of the length. The set turns by 0.6
  // radians and grows from half of r to all of it.
  for (int i = 0; i < 8; ++i) {
    double ang = i * M_PI / 4 + t * 0.6;
    double len = r * (0.5 + 0.5 * t) * (i % 2 ? 0.6 : 1);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(ang) * len, cy + std::sin(ang) * len);
  }
  cairo_set_source_rgba(cr, 1, 0.95, 0.6, a * 0.9);
  cairo_set_line_width(cr, 5 * (1 - t) + 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void explosion(cairo_t* cr, int w, int f) {
  double c = w / 2.0, t = (f - 1) / 5.0;
  // The first two frames have t up to 0.2 and stay at full strength. From there it falls evenly:
  // 0.75 at frame 3 and 0 at frame 6.
  double a = f <= 2 ? 1 : 1 - (t - 0.2) / 0.8;
  rGradient(cr, c, c, c * (0.3 + 0.7 * t), withAlpha(hex("#FFFFFF"), a), withAlpha(hex("#FF8A30"), 0));
  cairo_paint(cr);
  // The star grows with t and its angle advances by 12 per frame, so it appears to spin while it
  // swells.
  starPath(cr, c, c, c * (0.35 + 0.6 * t), c * (0.2 + 0.35 * t), -90 + f * 12);
  rGradient(cr, c, c, c * (0.35 + 0.6 * t), withAlpha(hex("#FFF4B0"), a), withAlpha(hex("#FF6A20"), a * 0.7));
  cairo_fill(cr);
  pieces(cr, c, c, hex("#FFD050"), t, c * 0.95, 14, 90);
  pieces(cr, c, c, hex("#FF7040"), t, c * 0.8, 10, 91);
}

void halo(cairo_t* cr, int w, int f, int n, Rgb colour) {
  // n is the number of frames in the loop and must be greater than 1, because it is reduced by one
  // to form the divisor.
  double c = w / 2.0, t = (f - 1) / double(n - 1);
  // Three rings run a third of a cycle apart, growing from 0.3 to 0.95 of the half-width while
  // they thin and fade. The remainder sends a finished ring back to the centre: at t = 0.4 the
  // third is at 0.067 of its cycle.
  for (int k = 0; k < 3; ++k) {
    double rr = c * (0.3 + 0.65 * std::fmod(t + k / 3.0, 1.0));
    double a = 1 - std::fmod(t + k / 3.0, 1.0);
    cairo_arc(cr, c, c, rr, 0, 2 * M_PI);
    setColor(cr, withAlpha(colour, a * 0.8));
    cairo_set_line_width(cr, 6 * a + 1);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 12; ++i) {
    // The rays turn by 30 degrees over the whole run, exactly the gap between two of them.
    // Together with the wrapped rings, this makes the last frame look like the first.
    double ang = i * M_PI / 6 + t * M_PI / 6;
    cairo_move_to(cr, c + std::cos(ang) * c * 0.25, c + std::sin(ang) * c * 0.25);
    cairo_line_to(cr, c + std::cos(ang) * c * 0.95, c + std::sin(ang) * c * 0.95);
  }
  setColor(cr, withAlpha(colour, 0.25));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

// A bold arrow pointing right, white with a dark outline and a coloured core: drawn across the
// piece, the pair reads as a row (or, turned, a column) special from across the board.
void arrowIcon(cairo_t* cr, int w, int h) {
  // The shaft fills the middle 36 percent of the height and the head starts at 0.45 of the width.
  // The tips stop 2 points from the edge, leaving room for the 1.75 points by which the outline
  // extends outwards.
  cairo_move_to(cr, 2, h * 0.32);
  cairo_line_to(cr, w * 0.45, h * 0.32);
  cairo_line_to(cr, w * 0.45, 2);
  cairo_line_to(cr, w - 2, h / 2.0);
  cairo_line_to(cr, w * 0.45, h - 2);
  cairo_line_to(cr, w * 0.45, h * 0.68);
  cairo_line_to(cr, 2, h * 0.68);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillGlossy(cr, 0, h, hex("#FFFFFF"), hex("#DDE6F2"), hex("#1E1830"), 3.5);
  cairo_move_to(cr, w * 0.2, h / 2.0);
  cairo_line_to(cr, w * 0.7, h / 2.0);
  setColor(cr, hex("#FFB020"));
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The bomb mark: a glowing ring of fuse sparks around the piece with a small bomb riding on it.
// It turns with the icon, so the bomb travels round the piece and the ring never hides its face.
void bombIcon(cairo_t* cr, int w) {
  // At a width of 86 the radius is about 37.8, and the 9-point glow reaches 42.3, just inside the
  // half-width of 43. A larger factor or line would be cut off at the edges.
  double c = w / 2.0, r = w * 0.44;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  setColor(cr, withAlpha(hex("#FF8A00"), 0.45));
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  double dash[2] = {7, 6};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, hex("#FFE36A"));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // An angle of -45 degrees is the upper right because y grows downwards. The bomb is centred on
  // the ring itself.
  double bx = c + r * std::cos(-M_PI / 4), by = c + r * std::sin(-M_PI / 4), br = w * 0.15;
  cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
  fillGlossy(cr, by - br, by + br, hex("#5A5470"), hex("#1E1830"), hex("#FFFFFF"), 2);
  cairo_move_to(cr, bx + br * 0.5, by - br * 0.8);
  cairo_curve_to(cr, bx + br, by - br * 1.6, bx + br * 1.6, by - br * 1.4, bx + br * 1.7, by - br * 1.9);
  setColor(cr, hex("#1E1830"));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  sparkle(cr, bx + br * 1.7, by - br * 1.9, 7, hex("#FFB020"));
  shine(cr, bx - br * 0.35, by - br * 0.35, br * 0.3, br * 0.2, 0.8);
  for (int k = 0; k < 3; ++k) {
    // The sparkles sit at about 63, 162 and 261 degrees, clear of the bomb at 315.
    double a = M_PI * (0.35 + 0.55 * k);
    sparkle(cr, c + r * std::cos(a), c + r * std::sin(a), 5, hex("#FFFFFF"));
  }
}

}  // namespace

// This and the wrappers below let other sources use drawings that are local to this one. The frog
// is in its resting pose, with eyes open and mouth shut.
void drawFrog(cairo_t* cr) { frog(cr, 0, 0, 0); }
void drawGift(cairo_t* cr) { gift(cr); }
void drawIce(cairo_t* cr) { iceBlock(cr, 1, 0); }
void drawChocolate(cairo_t* cr, double x, double w, double h) { chocolate(cr, x, w, h); }
void drawJamJar(cairo_t* cr) { jamJar(cr); }
void drawBurst(cairo_t* cr, double cx, double cy, Rgb c, double t, double reach, int n, int seed) {
  pieces(cr, cx, cy, c, t, reach, n, seed);
}

// Only appends entries; nothing is drawn until a recipe is called. Recipes outlive this function,
// so they capture loop counters and pose tables by value. Capturing by reference would leave them
// pointing at variables that no longer exist.
void addCovers(std::vector<Art>& out) {
  const std::string box = "sheet:box", mon = "sheet:monster", eli = "sheet:eliminate";
  for (int l = 1; l <= 2; ++l) {
    // Names are built as syrup1.png for the still picture and syrup1-1.png to syrup1-6.png for its
    // frames. The box-sheet cakes follow the same pattern.
    std::string n = "syrup" + std::to_string(l);
    out.push_back({n + ".png", box, 78, 78, [l](cairo_t* cr, int, int) { syrup(cr, l); }, ""});
    for (int f = 1; f <= 6; ++f)
      out.push_back({n + "-" + std::to_string(f) + ".png", box, 78, 78, [l, f](cairo_t* cr, int, int) { syrupFrame(cr, l, f); }, ""});
  }
  // The goal display shows syrup by its own picture.
  out.push_back({"target_syrup.png", "sheet:newWK", 78, 78, [](cairo_t* cr, int, int) {
                   cairo_translate(cr, 39, 39);
                   cairo_scale(cr, 0.9, 0.9);
                   cairo_translate(cr, -39, -39);
                   syrup(cr, 2);
                 }, ""});
  out.push_back({"guoJiangPZ.png", box, 78, 78, [](cairo_t* cr, int, int) { jamJar(cr); }, ""});
  out.push_back({"guojiangWK.png", "element", 78, 78, [](cairo_t* cr, int, int) { jamSpread(cr, 1, 1); }, ""});
  for (int f = 1; f <= 5; ++f)
    out.push_back({"guojiangWKd" + std::to_string(f) + ".png", "element", 78, 78, [f](cairo_t* cr, int, int) {
                     // Five frames give quarter steps. The jam spreads from 0.4 to 1.15 times its
                     // size while its alpha falls from 1 to 0.3.
                     double t = (f - 1) / 4.0;
                     jamSpread(cr, 0.4 + 0.75 * t, 1 - t * 0.7);
                     pieces(cr, 39, 39, hex("#FF4F80"), t, 40, 8, 50);
                   }, ""});
  for (int l = 1; l <= 4; ++l) {
    std::string n = "sugar" + std::to_string(l);
    out.push_back({n + ".png", box, 78, 78, [l](cairo_t* cr, int, int) { cakeLayer(cr, l); }, ""});
    for (int f = 1; f <= 6; ++f)
      out.push_back({n + "-" + std::to_string(f) + ".png", box, 78, 78, [l, f](cairo_t* cr, int, int) { cakeFrame(cr, l, f); }, ""});
  }
  out.push_back({"package.png", box, 78, 78, [](cairo_t* cr, int, int) { gift(cr); }, ""});
  for (int f = 1; f <= 6; ++f)
    out.push_back({"package_" + std::to_string(f) + ".png", "element", 78, 78, [f](cairo_t* cr, int, int) { giftFrame(cr, f); }, ""});
  out.push_back({"cowhide.png", box, 78, 78, [](cairo_t* cr, int, int) { cowhide(cr); }, ""});
  for (int f = 1; f <= 6; ++f)
    out.push_back({"cowhide_" + std::to_string(f) + ".png", box, 78, 78, [f](cairo_t* cr, int, int) { cowhideFrame(cr, f); }, ""});
  // The ice cover is made as an empty sprite that plays the file frames; its still picture is a
  // sheet frame by the element table and is written as a file as well.
  out.push_back({"ice.png", box, 78, 78, [](cairo_t* cr, int, int) { iceBlock(cr, 1, 0); }, "element"});
  for (int f = 1; f <= 6; ++f)
    out.push_back({"ice_thaw_" + std::to_string(f) + ".png", "element", 78, 78, [f](cairo_t* cr, int, int) { iceFrame(cr, f); }, ""});

  // Symmetrical lid positions: half closed, shut, half closed, open again. The shut frame is also
  // squashed to 0.97 for a small dip.
  const double blink[5] = {0, 0.55, 1, 0.55, 0};
  for (int f = 1; f <= 5; ++f)
    out.push_back({"monster_blink_" + std::to_string(f) + ".png", mon, 78, 78, [f, blink](cairo_t* cr, int, int) {
                     frog(cr, blink[f - 1], 0, 0, f == 3 ? 0.97 : 1);
                   }, ""});
  // The three tables are read together by f - 1, so they must keep one entry per frame. Mouth and
  // tongue are both at full reach in frame 4, frame 6 squashes the frog as it swallows, and frame
  // 7 returns to the resting pose that the blink also starts from.
  const double mouth[7] = {0.2, 0.6, 1, 1, 0.8, 0.3, 0};
  const double tongue[7] = {0, 0, 0.4, 1, 0.5, 0, 0};
  const double squash[7] = {1, 1.02, 1.05, 1.05, 1, 0.92, 1};
  for (int f = 1; f <= 7; ++f)
    out.push_back({"monster_eat_" + std::to_string(f) + ".png", mon, 78, 78, [f, mouth, tongue, squash](cairo_t* cr, int, int) {
                     frog(cr, 0, mouth[f - 1], tongue[f - 1], squash[f - 1]);
                   }, ""});

  // Walls stand on a right edge unturned (tall and narrow); top-edge walls are the same picture
  // turned by 90 degrees.
  out.push_back({"single_line.png", box, 18, 86, [](cairo_t* cr, int w, int h) { chocolate(cr, 2, w - 4, h); }, ""});
  out.push_back({"double_line.png", box, 30, 86, [](cairo_t* cr, int w, int h) {
                   chocolate(cr, 1, 8, h);
                   chocolate(cr, w - 9, 8, h);
                   // Drawn last so that the middle bar covers the inner 2 points of each side bar:
                   // they span 1 to 9 and 21 to 29, the middle 7 to 23.
                   chocolate(cr, 7, w - 14, h);
                 }, ""});
  for (int f = 1; f <= 4; ++f) {
    out.push_back({"line1-" + std::to_string(f) + ".png", box, 30, 86, [f](cairo_t* cr, int w, int h) {
                     // The picture is 30 wide like the double wall's frames, so the 18-point
                     // single wall is moved by 6 to sit in its middle.
                     cairo_translate(cr, 6, 0);
                     wallFrame(cr, 18, h, false, f);
                     (void)w;
                   }, ""});
    out.push_back({"line2-" + std::to_string(f) + ".png", box, 30, 86, [f](cairo_t* cr, int w, int h) { wallFrame(cr, w, h, true, f); }, ""});
  }

  // Effect preview: the cell glows when an effect will reach it.
  out.push_back({"box_shadow.png", "element", 78, 78, [](cairo_t* cr, int, int) {
                   roundRect(cr, 3, 3, 72, 72, 14);
                   vGradient(cr, 0, 78, hex("#FFF7B0C0"), hex("#FFD24AA0"));
                   cairo_fill_preserve(cr);
                   setColor(cr, hex("#FFFFFF"));
                   cairo_set_line_width(cr, 3);
                   cairo_stroke(cr);
                 }, ""});
  // Board frame: an edge strip (vertical when unturned) and a rounded corner.
  out.push_back({"shu.png", "element", 8, 80, [](cairo_t* cr, int w, int h) {
                   cairo_rectangle(cr, 0, 0, w, h);
                   vGradient(cr, 0, h, hex("#FFF6FD"), hex("#F2D8EC"));
                   cairo_fill(cr);
                   cairo_rectangle(cr, w - 2, 0, 2, h);
                   setColor(cr, hex("#C9A0C0"));
                   cairo_fill(cr);
                 }, ""});
  out.push_back({"wai.png", "element", 12, 12, [](cairo_t* cr, int w, int h) {
                   // A quarter circle around the picture's lower right corner, from the left side
                   // to the top, which makes an upper left corner when unturned. The stroke spans
                   // radii 7 to 15, so its outer part is cut off by the picture's edges.
                   cairo_arc(cr, w, h, w - 1, M_PI, 1.5 * M_PI);
                   setColor(cr, hex("#FBEAF6"));
                   cairo_set_line_width(cr, 8);
                   cairo_stroke(cr);
                 }, ""});
  out.push_back({"map_tiles.png", "map", 156, 78, [](cairo_t* cr, int, int) {
                   // A nearly opaque underlay first, so the background's scenery never shows
                   // through the board; then the two cell tints on it.
                   cairo_rectangle(cr, 0, 0, 156, 78);
                   setColor(cr, hex("#F3ECFAE8"));
                   cairo_fill(cr);
                   // Two 78-point cells lie side by side, the pale one first, each inset by 2
                   // points so that the underlay shows between them.
                   for (int k = 0; k < 2; ++k) {
                     roundRect(cr, k * 78 + 2, 2, 74, 74, 14);
                     setColor(cr, k == 0 ? hex("#FFFFFFC0") : hex("#DCCDF2E0"));
                     cairo_fill_preserve(cr);
                     setColor(cr, hex("#FFFFFF90"));
                     cairo_set_line_width(cr, 1.5);
                     cairo_stroke(cr);
                   }
                 }, ""});
  for (int f = 1; f <= 4; ++f)
    out.push_back({"link_line_" + std::to_string(f) + ".png", "element", 24, 78, [f](cairo_t* cr, int w, int h) {
                     roundRect(cr, 5, 0, w - 10, h, 7);
                     vGradient(cr, 0, h, hex("#FFFFFFF0"), hex("#FFF0A0F0"));
                     cairo_fill_preserve(cr);
                     setColor(cr, hex("#FF9A3C"));
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                     for (int k = 0; k < 4; ++k) {  // dots that travel along the link
                       // Dots are 19.5 points apart, a quarter of the height, and advance 4.9 per
                       // frame. After four frames each is almost exactly where the next one began,
                       // so the loop closes without a jump. Subtracting from h makes them travel
                       // upwards.
                       double y = std::fmod(k * 19.5 + (f - 1) * 4.9, double(h));
                       sparkle(cr, w / 2.0, h - y, 5, hex("#FFB640"));
                     }
                   }, ""});
  for (int f = 1; f <= 5; ++f)
    out.push_back({"row_col_" + std::to_string(f) + ".png", "element", 156, 156, [f](cairo_t* cr, int w, int) {
                     flash(cr, w / 2.0, w / 2.0, w / 2.0, (f - 1) / 4.0);
                   }, ""});
  out.push_back({"row_line.png", "element", 420, 56, [](cairo_t* cr, int w, int h) {
                   cairo_save(cr);
                   // A unit circle scaled to half the width and height gives an ellipse that fills
                   // the strip. The scale is undone before the gradient is made, so the gradient's
                   // coordinates are plain picture points.
                   cairo_translate(cr, w / 2.0, h / 2.0);
                   cairo_scale(cr, w / 2.0, h / 2.0);
                   cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                   cairo_restore(cr);
                   cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
                   cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.3, 0);
                   cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.95, 1);
                   cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
                   cairo_set_source(cr, p);
                   cairo_fill(cr);
                   // The context holds its own reference to the pattern, so this releases just the
                   // one obtained on creation.
                   cairo_pattern_destroy(p);
                   cairo_rectangle(cr, 20, h / 2.0 - 3, w - 40, 6);
                   cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                   cairo_fill(cr);
                 }, ""});
  for (int f = 1; f <= 6; ++f) {
    out.push_back({"bomb_" + std::to_string(f) + ".png", "element", 234, 234, [f](cairo_t* cr, int w, int) { explosion(cr, w, f); }, ""});
    out.push_back({"effect_halo_" + std::to_string(f) + ".png", "element", 156, 156, [f](cairo_t* cr, int w, int) {
                     // The 6 must match the loop's frame count, or the halo would not come back to
                     // its starting picture.
                     halo(cr, w, f, 6, hex("#FFE070"));
                   }, ""});
  }
  // Special icons ride on elements of every colour; they may be made from the sheet or a file.
  out.push_back({"arrows.png", eli, 34, 44, [](cairo_t* cr, int w, int h) { arrowIcon(cr, w, h); }, "element"});
  out.push_back({"bomb_icon.png", eli, 86, 86, [](cairo_t* cr, int w, int) { bombIcon(cr, w); }, "element"});
  out.push_back({"light_spot.png", "element", 44, 44, [](cairo_t* cr, int w, int) {
                   rGradient(cr, w / 2.0, w / 2.0, w / 2.0, hex("#FFFFFF"), hex("#FFE06000"));
                   cairo_paint(cr);
                   sparkle(cr, w / 2.0, w / 2.0, w * 0.45, hex("#FFFFFFE0"));
                 }, ""});
  out.push_back({"qh_qiaokeli.png", "element", 60, 34, [](cairo_t* cr, int w, int h) {
                   roundRect(cr, 2, 2, w - 4, h * 0.45, 6);
                   fillGlossy(cr, 0, h, hex("#9A5A32"), hex("#5C3018"), hex("#3A1C0C"), 1.6);
                   // A triangle 24 points wide hangs from the bar's lower edge and points down to
                   // 2 points above the bottom.
                   cairo_move_to(cr, w / 2.0 - 12, h * 0.45);
                   cairo_line_to(cr, w / 2.0 + 12, h * 0.45);
                   cairo_line_to(cr, w / 2.0, h - 2);
                   cairo_close_path(cr);
                   fillGlossy(cr, 0, h, hex("#FFE27A"), hex("#F2A81D"), hex("#8E5A22"), 1.6);
                 }, ""});
}

}  // namespace ag
