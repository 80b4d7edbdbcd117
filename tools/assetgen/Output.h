// Writing what the generator makes: PNG and JPEG files, sprite sheets with their property lists
// (the engine's sprite-frame cache reads format 2), and the resource manifest.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace ag {

/// Writes the surface as PNG or, for names ending in ".jpg", as a JPEG over white. False on error.
bool writePicture(cairo_surface_t* surface, const std::string& path);

struct SheetFrame {
  std::string name;
  cairo_surface_t* surface = nullptr;  // not owned
  int x = 0, y = 0, w = 0, h = 0;      // place in the sheet, filled by packSheet
};

/// Places the frames without overlap, 2 points apart, in the smallest power-of-two square-ish
/// sheet up to maxSize; returns false when they do not fit. Sets width and height.
bool packSheet(std::vector<SheetFrame>& frames, int maxSize, int& width, int& height);

/// The sheet's plist text for the packed frames.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureName, int width, int height);

/// Escapes &, < and > for XML text.
std::string xmlEscape(const std::string& s);

/// Writes text to a file; false on error.
bool writeText(const std::string& path, const std::string& text);

}  // namespace ag
