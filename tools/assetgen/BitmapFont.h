// Bitmap fonts in the BMFont text format: printable ASCII rendered from the rounded OFL font
// with Cairo into one page picture per font, each font in its own colour and outline.
#pragma once

#include <string>
#include <vector>

namespace ag {

struct BitmapFontStyle {
  std::string name;      // "game_level.fnt"; the page is the same name with "_0.png"
  double size;           // glyph size in points
  const char* fill;      // "#RRGGBB"
  const char* outline;
  double outlineWidth;
};

const std::vector<BitmapFontStyle>& bitmapFonts();

/// Writes dir/<name> and its page; returns the page's file name, or "" on failure.
std::string writeBitmapFont(const BitmapFontStyle& font, const std::string& dir);

}  // namespace ag
