/*
 * Reads the two kinds of font data that labels draw with and answers glyph metrics from them. A
 * .fnt description is cut into lines, each line into a tag and its values, and the checked result
 * is kept with its page textures. A TrueType file is kept as raw bytes, which stb_truetype reads
 * again for each metric or bitmap. Both loaders look in a cache first and add a font only once it
 * is complete, so a failed load is tried again on the next request. The glyph lookups take code
 * points, the form decodeUtf8 produces.
 */
#include "engine/scene/LabelFont.h"

#include <stb_truetype.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/base/CharConv.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"

namespace fz {
namespace {
constexpr int kMaxPages = 64;
constexpr int kMaxCoord = 8192;

// Keyed by the name the caller gave, not by the resolved path. The map is made with new and never
// deleted, so its destruction at exit never releases fonts or textures.
std::map<std::string, std::shared_ptr<BMFont>>& bmCache() {
  static auto* cache = new std::map<std::string, std::shared_ptr<BMFont>>();
  return *cache;
}

// Keyed by full path, because loadPath does no searching of its own.
std::map<std::string, std::shared_ptr<TtfFont>>& ttfCache() {
  static auto* cache = new std::map<std::string, std::shared_ptr<TtfFont>>();
  return *cache;
}

// Keeps the trailing slash so a file name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and "a.fnt" gives an empty string.
std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// One line of a BMFont description: a tag and key=value pairs, values optionally quoted.
struct FntLine {
  std::string tag;
  std::map<std::string, std::string> values;

  // The whole value must be a number: "12" is accepted, while "12px" and "12.5" stop before the
  // end of the string and give false.
  bool integer(const char* key, int& out) const {
    auto it = values.find(key);
    if (it == values.end()) return false;
    const std::string& s = it->second;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
  /// Absent keys keep the default; present ones must be integers.
  bool optional(const char* key, int& out) const { return !values.count(key) || integer(key, out); }
  /// A measure in pixels: some font tools write fractions (xadvance=12.76); rounded to whole pixels.
  bool measure(const char* key, int& out) const {
    auto it = values.find(key);
    if (it == values.end()) return false;
    const std::string& s = it->second;
    double v = 0;
    auto r = fromChars(s.data(), s.data() + s.size(), v);
    // The 1e9 limit keeps the rounded value within int. lround rounds halves away from zero, so
    // 12.76 becomes 13 and -0.5 becomes -1.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = int(std::lround(v));
    return true;
  }
  bool optionalMeasure(const char* key, int& out) const { return !values.count(key) || measure(key, out); }
};

// The text format is the one we read; the XML and binary forms of the same description start
// with "<" (after an optional byte-order mark) and "BMF".
bool isXmlOrBinaryFont(const std::string& text) {
  size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < text.size() && std::strchr(" \t\r\n", text[i])) ++i;
  return text.compare(0, 3, "BMF") == 0 || (i < text.size() && text[i] == '<');
}

// For example, page id=0 file="my font.png" gives the tag page, id as 0 and file as my font.png,
// since quotes let a value hold spaces. A missing closing quote takes the rest of the line, and a
// repeated key keeps its last value.
FntLine splitLine(const std::string& line) {
  FntLine out;
  size_t i = 0, n = line.size();
  // Counting "\r" as a space keeps Windows line ends out of the last unquoted value.
  auto space = [&](size_t k) { return line[k] == ' ' || line[k] == '\t' || line[k] == '\r'; };
  while (i < n && space(i)) ++i;
  while (i < n && !space(i)) out.tag += line[i++];
  while (i < n) {
    while (i < n && space(i)) ++i;
    std::string key;
    while (i < n && line[i] != '=' && !space(i)) key += line[i++];
    if (i >= n || line[i] != '=') continue;  // a bare word: ignored
    ++i;
    std::string value;
    if (i < n && line[i] == '"') {
      ++i;
      while (i < n && line[i] != '"') value += line[i++];
      if (i < n) ++i;
    } else {
      while (i < n && !space(i)) value += line[i++];
    }
    out.values[key] = value;
  }
  return out;
}
}  // namespace

// ----------------------------------------------------------------------------- UTF-8

std::u32string decodeUtf8(const std::string& text) {
  // Smallest code point allowed for each number of continuation bytes. Anything lower is an
  // overlong form: C0 80 decodes to 0, which is below 0x80, and is refused.
  static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The lead byte's high bits give the number of continuation bytes. 0 marks a byte that cannot
    // lead, such as a stray continuation byte.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    bool ok = extra > 0 && i + size_t(extra) < n;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes. C3
    // A9 starts as 3, then (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = s[i + size_t(k)];
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Besides overlong forms, this refuses surrogate halves and values above the Unicode range.
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      // One replacement per bad lead byte; the decoder resynchronises on the next byte.
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a truncated E2 82 at the end of the text gives two
      // replacements.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

// ----------------------------------------------------------------------------- BMFont

bool BMFont::parse(const std::string& text, BMFont& out, std::string& error) {
  // Builds the font in a local object and moves it to out only at the end, so a refused text
  // leaves out as it was. Checks on a single line happen in the loop. Checks that need the whole
  // font wait until after it, because char lines may come before the page lines they refer to.
  if (isXmlOrBinaryFont(text)) {
    error = "XML/binary BMFont is not supported; save the font in the text format";
    return false;
  }
  BMFont font;
  bool haveCommon = false;
  int pages = 0;
  size_t pos = 0;
  int lineNo = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(pos, end - pos);
    // Steps past the newline. On a last line without one, pos becomes text.size() + 1, which ends
    // the loop.
    pos = end + 1;
    ++lineNo;
    FntLine line = splitLine(raw);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (line.tag == "common") {
      // lineHeight is required and must be positive after rounding, so 0.4 is refused; base and
      // pages may be absent.
      if (!line.measure("lineHeight", font.mLineHeight) || font.mLineHeight <= 0 || font.mLineHeight > kMaxCoord)
        return fail("bad lineHeight");
      if (!line.optionalMeasure("base", font.mBase)) return fail("bad base");
      if (!line.optional("pages", pages) || pages < 0 || pages > kMaxPages) return fail("bad pages");
      haveCommon = true;
    } else if (line.tag == "page") {
      int id = -1;
      auto file = line.values.find("file");
      if (!line.integer("id", id) || id < 0 || id >= kMaxPages) return fail("bad page id");
      if (file == line.values.end() || file->second.empty()) return fail("page without file");
      // Pages may come in any order. Ids skipped so far leave empty names, which the gap check
      // after the loop refuses if they are never filled.
      if (font.mPageFileArr.size() <= size_t(id)) font.mPageFileArr.resize(size_t(id) + 1);
      font.mPageFileArr[size_t(id)] = file->second;
    } else if (line.tag == "char") {
      int id = -1;
      BMGlyph g;
      if (!line.integer("id", id) || id < 0 || id > 0x10FFFF) return fail("bad char id");
      if (!line.optionalMeasure("x", g.x) || !line.optionalMeasure("y", g.y) ||
          !line.optionalMeasure("width", g.width) || !line.optionalMeasure("height", g.height) ||
          !line.optionalMeasure("xoffset", g.xOffset) || !line.optionalMeasure("yoffset", g.yOffset) ||
          !line.optionalMeasure("xadvance", g.xAdvance) || !line.optional("page", g.page))
        return fail("bad char field");
      // These bounds keep sums of glyph fields small: x + width is at most 16384. The page is
      // compared only with the general limit here, and with the pages actually listed after the
      // loop.
      if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x > kMaxCoord || g.y > kMaxCoord ||
          g.width > kMaxCoord || g.height > kMaxCoord || g.page < 0 || g.page >= kMaxPages ||
          std::abs(g.xOffset) > kMaxCoord || std::abs(g.yOffset) > kMaxCoord || std::abs(g.xAdvance) > kMaxCoord)
        return fail("char outside the page");
      font.mGlyphMap[uint32_t(id)] = g;
    } else if (line.tag == "kerning") {
      int first = 0, second = 0, amount = 0;
      if (!line.integer("first", first) || !line.integer("second", second) || !line.measure("amount", amount) ||
          first < 0 || second < 0 || std::abs(amount) > kMaxCoord)
        return fail("bad kerning");
      // Both code points share one key, first in the high 32 bits and second in the low, so the
      // pair (A, V) differs from (V, A). BMFont::kerning must build the key the same way.
      font.mKerningMap[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
    }
    // info, chars, kernings and unknown tags carry nothing we draw with.
  }
  if (!haveCommon) {
    error = "no common line";
    return false;
  }
  if (font.mPageFileArr.empty()) {
    error = "no page";
    return false;
  }
  for (const std::string& f : font.mPageFileArr)
    if (f.empty()) {
      error = "page ids with gaps";
      return false;
    }
  for (const auto& [id, g] : font.mGlyphMap)
    if (size_t(g.page) >= font.mPageFileArr.size()) {
      error = "char " + std::to_string(id) + " on a page that does not exist";
      return false;
    }
  out = std::move(font);
  return true;
}

std::shared_ptr<BMFont> BMFont::load(const std::string& fntName) {
  auto& cache = bmCache();
  auto it = cache.find(fntName);
  if (it != cache.end()) return it->second;

  FileUtils* fu = FileUtils::getInstance();
  std::string path = fu->fullPathForFilename(fntName);
  std::string text;
  if (path.empty() || !FileUtils::readFile(path, text, 4u << 20)) {
    logMissingResource(fntName);
    return nullptr;
  }
  auto font = std::make_shared<BMFont>();
  std::string error;
  // parse replaces the whole object, so mName and the page textures must be set after it.
  if (!parse(text, *font, error)) {
    logDebug("bitmap font %s refused: %s", fntName.c_str(), error.c_str());
    return nullptr;
  }
  font->mName = fntName;
  // Textures are added in page id order, so a glyph's page number indexes mPageArr directly. One
  // missing picture fails the whole font before it reaches the cache.
  for (const std::string& file : font->mPageFileArr) {
    // Pages sit beside the description; the search paths are the fallback.
    std::string beside = dirOf(path) + file;
    std::string pageName = fu->isFileExist(beside) ? beside : file;
    Texture* tex = fu->isFileExist(pageName) ? TextureCache::getInstance()->addImage(pageName) : nullptr;
    if (!tex) {
      logMissingResource(file);
      return nullptr;
    }
    font->mPageArr.emplace_back(tex);
  }
  cache[fntName] = font;
  return font;
}

// Only the cache lets go: a label still holding the shared pointer keeps its font, and the next
// load reads the file again. TrueType fonts stay cached.
void BMFont::purgeCache() { bmCache().clear(); }

// The pointer leads into the font's own map, so it must not outlive the font.
const BMGlyph* BMFont::glyph(uint32_t cp) const {
  auto it = mGlyphMap.find(cp);
  return it == mGlyphMap.end() ? nullptr : &it->second;
}

int BMFont::kerning(uint32_t first, uint32_t second) const {
  if (mKerningMap.empty()) return 0;
  auto it = mKerningMap.find((uint64_t(first) << 32) | second);
  return it == mKerningMap.end() ? 0 : it->second;
}

Texture* BMFont::getPage(int index) const {
  if (index < 0 || size_t(index) >= mPageArr.size()) return nullptr;
  return mPageArr[size_t(index)].get();
}

void BMFont::reportMissing(uint32_t cp) {
  // insert reports true only the first time a code point enters the set, which limits the log to
  // one line each. A newline is a line break, not a missing glyph.
  if (cp == '\n' || !mReportedSet.insert(cp).second) return;
  logDebug("bitmap font %s has no glyph U+%04X; skipped", mName.c_str(), unsigned(cp));
}

// ----------------------------------------------------------------------------- TrueType

TtfFont::TtfFont() : mInfo(std::make_unique<stbtt_fontinfo>()) {}
TtfFont::~TtfFont() = default;

std::shared_ptr<TtfFont> TtfFont::loadPath(const std::string& fullPath) {
  if (fullPath.empty()) return nullptr;
  auto& cache = ttfCache();
  auto it = cache.find(fullPath);
  if (it != cache.end()) return it->second;
  std::shared_ptr<TtfFont> font(new TtfFont());
  // stb_truetype keeps a pointer to these bytes instead of copying them, so mBytes must stay
  // unchanged for as long as mInfo is used.
  if (!FileUtils::readFile(fullPath, font->mBytes, 32u << 20)) return nullptr;
  const auto* data = reinterpret_cast<const unsigned char*>(font->mBytes.data());
  // stb_truetype trusts its input; check the header offsets it will read before handing it over.
  if (font->mBytes.size() < 12) return nullptr;
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || size_t(offset) + 12 > font->mBytes.size()) return nullptr;
  if (!stbtt_InitFont(font->mInfo.get(), data, offset)) return nullptr;
  stbtt_GetFontVMetrics(font->mInfo.get(), &font->mAscent, &font->mDescent, &font->mLineGap);
  // A font whose ascent does not lie above its descent would give lines no height.
  if (font->mAscent - font->mDescent <= 0) return nullptr;
  font->mPath = fullPath;
  cache[fullPath] = font;
  return font;
}

// Size divided by the units per em: at size 24, a font with 2048 units per em gives about 0.0117.
float TtfFont::scaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(mInfo.get(), size); }

// Index 0 is the font's "missing glyph" entry, so it counts as absent.
bool TtfFont::hasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(mInfo.get(), int(cp)) != 0; }

int TtfFont::advance(uint32_t cp) const {
  int adv = 0, lsb = 0;
  // The left side bearing is dropped here; rasterize reports the bitmap's offset from the pen
  // through x0.
  stbtt_GetCodepointHMetrics(mInfo.get(), int(cp), &adv, &lsb);
  return adv;
}

int TtfFont::kerning(uint32_t first, uint32_t second) const {
  return stbtt_GetCodepointKernAdvance(mInfo.get(), int(first), int(second));
}

bool TtfFont::rasterize(uint32_t cp, float scale, float shiftX, std::vector<uint8_t>& out, int& x0, int& y0,
                        int& width, int& height) const {
  int x1 = 0, y1 = 0;
  // The box and the drawing below must use the same scale and shift, or the coverage would not fit
  // the buffer. On false the box values have been written but out is untouched.
  stbtt_GetCodepointBitmapBoxSubpixel(mInfo.get(), int(cp), scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
  width = x1 - x0;
  height = y1 - y0;
  if (width <= 0 || height <= 0 || width > kMaxCoord || height > kMaxCoord) return false;
  out.assign(size_t(width) * size_t(height), 0);
  // The row stride equals the width, so out holds the rows packed without gaps.
  stbtt_MakeCodepointBitmapSubpixel(mInfo.get(), out.data(), width, height, width, scale, scale, shiftX, 0, int(cp));
  return true;
}

}  // namespace fz
