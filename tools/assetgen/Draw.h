// Drawing helpers on top of Cairo shared by every picture recipe: colours, rounded shapes,
// gradients, the glossy look of the pieces and text set in the game's rounded OFL font.
// Everything here is deterministic: same inputs, same pixels.
#pragma once

#include <cairo.h>

#include <string>

namespace ag {

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};

/// "#RRGGBB" or "#RRGGBBAA"; a malformed string gives opaque black.
Rgb hex(const char* text);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black
Rgb withAlpha(Rgb c, double a);

void setColor(cairo_t* cr, Rgb c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// A five-point star with rounded tips centred at (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotDeg = -90);
/// Vertical linear gradient from top colour to bottom colour over [y0, y1], applied as source.
void vGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
/// Radial gradient source centred at (cx, cy).
void rGradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer);
/// Fill the current path with a vertical gradient and stroke it with an outline; keeps nothing.
void fillGlossy(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, Rgb outline, double lineWidth);
/// Soft white highlight ellipse, the shine every glossy thing carries at its upper left.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
/// Two small eyes with white catch-lights; `look` shifts the pupils sideways.
void eyes(cairo_t* cr, double cx, double cy, double spacing, double size, double look = 0);
/// A faint shadow ellipse under a piece.
void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
/// Sparkle: a four-point glint.
void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb c);

enum class Face { Bold, Regular, Display };
/// Sets the font face and size on `cr` (the rounded OFL font loaded once per process).
bool setFont(cairo_t* cr, Face face, double size);
/// Text centred at (cx, cy) with a fill colour and an outline; size shrinks until it fits maxWidth.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill,
          Rgb outline, double outlineWidth, double maxWidth = 1e9, Face face = Face::Bold);
/// Width of `s` at `size` in the given face.
double textWidth(cairo_t* cr, const std::string& s, double size, Face face = Face::Bold);

/// The font files the generator reads; empty when not found (the caller reports it).
std::string fontFile(Face face);

}  // namespace ag
