// The picture catalogue: every picture the game names, with its size, where it goes (a resource
// folder or one of the four sprite sheets) and the recipe that draws it. Recipes are grouped by
// theme in Pieces.cpp, Covers.cpp, Ui.cpp and Scenery.cpp.
#pragma once

#include <cairo.h>

#include "Draw.h"

#include <functional>
#include <string>
#include <vector>

namespace ag {

using Recipe = std::function<void(cairo_t*, int w, int h)>;

struct Art {
  std::string name;    // the resource name exactly as the game asks for it
  std::string place;   // a resource folder ("element") or "sheet:<sheet name>"
  int w = 0, h = 0;    // drawn size in design points (one point = one pixel)
  Recipe draw;
  std::string alsoFolder;  // also written as a file here (names the game may load either way)
};

/// The five piece colours in the game's order: red, yellow, blue, green, purple.
extern const char* const kColourNames[5];
struct Palette {
  const char* top;
  const char* bottom;
  const char* outline;
};
extern const Palette kPalette[5];

void addPieces(std::vector<Art>& out);
void addCovers(std::vector<Art>& out);
void addUi(std::vector<Art>& out);
void addScenery(std::vector<Art>& out);


// Whole pieces reused by the interface pictures (portraits, icons, title decorations); each is
// drawn in a 78 x 78 box at the given centre and scale.
void drawJelly(cairo_t* cr, int colour, bool linked, double cx, double cy, double scale);
void drawBear(cairo_t* cr, int colour, double cx, double cy, double scale);
void drawSoda(cairo_t* cr, int colour, double cx, double cy, double scale);
void drawPeanut(cairo_t* cr, double cx, double cy, double scale);
void drawFrog(cairo_t* cr);     // in the 78 x 78 box at the origin
void drawGift(cairo_t* cr);     // the same
void drawIce(cairo_t* cr);      // the same
void drawJamJar(cairo_t* cr);   // the same
void drawChocolate(cairo_t* cr, double x, double w, double h);
void drawBurst(cairo_t* cr, double cx, double cy, Rgb c, double t, double reach, int n, int seed);

/// All pictures, in a stable order.
std::vector<Art> catalogue();

/// The winding path the level icons follow on the map, in map points (origin bottom-left,
/// y from 0 at the bottom of page 1 to 11520 at the top of page 9): x for a given y.
double mapPathX(double y);

}  // namespace ag
