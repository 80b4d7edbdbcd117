// The fonts labels draw with, loaded once per file and shared: bitmap fonts in the BMFont text
// format (.fnt with its page pictures) and TrueType fonts read by stb_truetype. Both answer the
// metrics the label's line layout needs; a glyph the font lacks has no metrics and is skipped.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

struct stbtt_fontinfo;

namespace fz {

struct BMGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // in the page picture, pixels, top row first
  int xOffset = 0, yOffset = 0;             // from the pen and from the line's top
  int xAdvance = 0;
  int page = 0;
};

class BMFont {
 public:
  /// Loads (or answers the loaded) font; nullptr + one log line when the file or a page picture
  /// is missing or the text is not a BMFont description.
  static std::shared_ptr<BMFont> load(const std::string& fntName);
  /// Parses the text description; page pictures are not loaded. Pixel measures written with a
  /// fraction are rounded; ids are whole numbers. False + reason on malformed text and on the
  /// XML and binary forms of the format.
  static bool parse(const std::string& text, BMFont& out, std::string& error);
  /// Forgets every loaded font (tests that change fixtures, resource reloads).
  static void purgeCache();

  const BMGlyph* glyph(uint32_t codepoint) const;
  int kerning(uint32_t first, uint32_t second) const;
  int getLineHeight() const { return mLineHeight; }
  int getBase() const { return mBase; }
  Texture* getPage(int index) const;
  size_t getPageCount() const { return mPageFileArr.size(); }
  const std::vector<std::string>& getPageFiles() const { return mPageFileArr; }
  /// Logs a missing glyph once per font and character.
  void reportMissing(uint32_t codepoint);

 private:
  std::string mName;
  int mLineHeight = 0, mBase = 0;
  std::vector<std::string> mPageFileArr;
  std::vector<RefPtr<Texture>> mPageArr;
  std::unordered_map<uint32_t, BMGlyph> mGlyphMap;
  std::map<uint64_t, int> mKerningMap;
  std::set<uint32_t> mReportedSet;
};

class TtfFont {
 public:
  /// Loads (or answers the loaded) font file; nullptr when unreadable or not a TrueType font
  /// (the caller decides what to log).
  static std::shared_ptr<TtfFont> loadPath(const std::string& fullPath);
  ~TtfFont();

  /// Font units to pixels for a font of the given size (the em square is size pixels tall).
  float scaleFor(float size) const;
  bool hasGlyph(uint32_t codepoint) const;
  /// Advance and kerning in font units.
  int advance(uint32_t codepoint) const;
  int kerning(uint32_t first, uint32_t second) const;
  int getAscent() const { return mAscent; }
  int getDescent() const { return mDescent; }
  int getLineGap() const { return mLineGap; }
  /// Coverage (0..255) of one glyph at the scale and sub-pixel shift; box relative to the pen
  /// on the baseline, y down. False for glyphs without an outline (spaces).
  bool rasterize(uint32_t codepoint, float scale, float shiftX, std::vector<uint8_t>& out, int& x0, int& y0,
                 int& width, int& height) const;
  const std::string& getPath() const { return mPath; }

 private:
  TtfFont();
  std::string mPath;
  std::string mBytes;
  std::unique_ptr<stbtt_fontinfo> mInfo;
  int mAscent = 0, mDescent = 0, mLineGap = 0;
};

/// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace fz
