/*
 * Lays out UTF-8 text as placed glyphs and draws them in one of two ways: a TrueType label as a
 * single quad with a texture rasterized on the CPU, a bitmap font label as one quad per glyph on
 * the font's page pictures. A font must be loaded before layout. Changes to text, size or
 * alignment go through relayout, which rebuilds the glyphs, lines and content size and marks the
 * texture stale; colour and effect changes only mark it stale. The pixels are rebuilt when
 * getTexture is next called, which draw does for TrueType labels.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/LabelFont.h"

namespace fz {
namespace {
// Debian packages these OFL fonts; the first one present serves labels whose font is not found.
const char* const kFallbackFontArr[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// A label bigger than this is clipped rather than allocating without bound.
constexpr int kMaxTextureSide = 4096;

// Allocated on first use and not destroyed, so the path stays usable while other static objects
// are set up or torn down.
std::string& defaultFontPath() {
  static auto* path = new std::string();
  return *path;
}

// Multiplies two 0..255 values as fractions of 255, rounding down: 255 and 255 give 255, 128 and
// 128 give 64.
uint8_t mul8(unsigned a, unsigned b) { return uint8_t(a * b / 255); }
}  // namespace

// ----------------------------------------------------------------------------- creation

void Label::setDefaultFontPath(const std::string& path) { defaultFontPath() = path; }

std::string Label::getDefaultFontPath() {
  if (!defaultFontPath().empty()) return defaultFontPath();
  for (const char* p : kFallbackFontArr)
    if (FileUtils::getInstance()->isFileExist(p)) return p;
  // With no fallback present a path is still returned, so callers get a name to report; loading it
  // then fails.
  return kFallbackFontArr[0];
}

Label* Label::create() { return createWithSystemFont("", "", 24); }

bool Label::init() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Label::initWithBMFont(const std::string& fntFile) {
  init();
  mBitmap = BMFont::load(fntFile);
  return mBitmap != nullptr;
}

bool Label::initWithTtfPath(const std::string& fullPath, float fontSize) {
  init();
  mTtf = TtfFont::loadPath(fullPath);
  if (!mTtf) return false;
  // A size of zero or less becomes 1, which keeps the scale positive.
  mFontSize = fontSize > 0 ? fontSize : 1;
  mScale = mTtf->scaleFor(mFontSize);
  return true;
}

Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                               float maxLineWidth) {
  // The label is not in the autorelease pool until the end, so the failure path can delete it
  // directly.
  auto* l = new Label();
  if (!l->initWithBMFont(fntFile)) {
    delete l;
    return nullptr;
  }
  l->mHAlign = h;
  l->mMaxLineWidth = std::max(0.0f, maxLineWidth);
  l->setString(text);
  l->relayout();
  l->autorelease();
  return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
  if (path.empty()) {
    logMissingResource(fontFile);
    return nullptr;
  }
  auto* l = new Label();
  if (!l->initWithTtfPath(path, fontSize)) {
    logDebug("font %s is not a TrueType font", fontFile.c_str());
    delete l;
    return nullptr;
  }
  l->mHAlign = h;
  l->mVAlign = v;
  l->mDimensions = dimensions;
  l->mText = text;
  l->mCodepoints = decodeUtf8(text);
  // The box and alignment must be in place before this call, because layout reads them.
  l->relayout();
  l->autorelease();
  return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  FileUtils* fu = FileUtils::getInstance();
  // Tried in order: the name as given, the name with ".ttf", the default font, then the fallbacks.
  // An empty entry means the name was not found and is skipped below.
  std::vector<std::string> candidates;
  if (!fontName.empty()) {
    candidates.push_back(fu->fullPathForFilename(fontName));
    candidates.push_back(fu->fullPathForFilename(fontName + ".ttf"));
  }
  candidates.push_back(getDefaultFontPath());
  for (const char* p : kFallbackFontArr) candidates.push_back(p);
  auto* l = new Label();
  bool ok = false;
  for (const std::string& c : candidates) {
    // A failed attempt leaves no font in the label, so the same object can be tried with the next
    // candidate.
    if (!c.empty() && l->initWithTtfPath(c, fontSize)) {
      ok = true;
      break;
    }
  }
  if (!ok) {
    // A system font is a wish, not a resource: no "missing resource" line, but say why.
    logDebug("no font for system font label \"%s\" (default %s unreadable)", fontName.c_str(),
             getDefaultFontPath().c_str());
    delete l;
    return nullptr;
  }
  l->mHAlign = h;
  l->mVAlign = v;
  l->mDimensions = dimensions;
  l->mText = text;
  l->mCodepoints = decodeUtf8(text);
  l->relayout();
  l->autorelease();
  return l;
}

// ----------------------------------------------------------------------------- setters

void Label::setString(const std::string& text) {
  // Screens refresh counters every frame with the same text; that must cost nothing.
  if (text == mText && !mLineArr.empty()) return;
  // A label without lines gets past the test above, so the first text is laid out even when it
  // equals the stored one.
  mText = text;
  mCodepoints = decodeUtf8(text);
  relayout();
}

void Label::setTextColor(const Color4B& color) {
  if (color == mTextColor) return;
  mTextColor = color;
  // A TrueType label has this colour in its pixels; a bitmap label applies it to the vertices in
  // draw instead.
  mTextureDirty = true;
}

void Label::enableOutline(const Color4B& color, int size) {
  if (mBitmap) return;  // bitmap fonts carry their own border in the pictures
  mOutline = size > 0;
  mOutlineColor = color;
  // The cap bounds the work in rasterize, which visits a square of 2 * size + 1 pixels a side for
  // each covered pixel: 65 by 65 at 32.
  mOutlineSize = std::clamp(size, 0, 32);
  mTextureDirty = true;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
  if (mBitmap) return;
  mShadow = true;
  mShadowColor = color;
  // These limits bound the texture's margin: with the largest offset, blur and outline it is 1 +
  // 32 + 64 + 16 = 113 pixels a side.
  mShadowOffset = Size(std::clamp(offset.width, -64.0f, 64.0f), std::clamp(offset.height, -64.0f, 64.0f));
  mShadowBlur = std::clamp(blur, 0, 16);
  mTextureDirty = true;
}

void Label::disableEffects() {
  mOutline = mShadow = false;
  mTextureDirty = true;
}

void Label::setFontSize(float size) {
  // Bitmap fonts have no scale to change, so the call does nothing for them.
  if (!mTtf || size <= 0 || size == mFontSize) return;
  mFontSize = size;
  mScale = mTtf->scaleFor(size);
  relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, mVAlign); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == mHAlign && v == mVAlign) return;
  mHAlign = h;
  mVAlign = v;
  relayout();
}

void Label::setDimensions(float width, float height) {
  // Zero leaves that side free, and relayout then takes it from the text.
  mDimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
  relayout();
}

void Label::setMaxLineWidth(float width) {
  mMaxLineWidth = std::max(0.0f, width);
  relayout();
}

// ----------------------------------------------------------------------------- layout

float Label::getLineHeight() const {
  if (mBitmap) return float(mBitmap->getLineHeight());
  // The descent is negative for depth below the baseline, so subtracting it adds height: 900, -300
  // and no gap at scale 0.02 give 24.
  if (mTtf) return float(mTtf->getAscent() - mTtf->getDescent() + mTtf->getLineGap()) * mScale;
  return 0;
}

bool Label::hasGlyph(uint32_t cp) const {
  if (mBitmap) return mBitmap->glyph(cp) != nullptr;
  return mTtf && mTtf->hasGlyph(cp);
}

float Label::advanceOf(uint32_t cp) const {
  if (mBitmap) {
    const BMGlyph* g = mBitmap->glyph(cp);
    return g ? float(g->xAdvance) : 0;
  }
  return mTtf ? float(mTtf->advance(cp)) * mScale : 0;
}

float Label::kerningOf(uint32_t prev, uint32_t cp) const {
  // Zero stands for the start of a line, where there is no left neighbour to kern against.
  if (prev == 0) return 0;
  if (mBitmap) return float(mBitmap->kerning(prev, cp));
  return mTtf ? float(mTtf->kerning(prev, cp)) * mScale : 0;
}

// Rebuilds everything derived from the text in three steps: drop what the font lacks, break into
// lines, then measure and align. Lines must be complete before alignment, since a box without a
// fixed width takes that of the widest line.
void Label::relayout() {
  mTextureDirty = true;
  mGlyphArr.clear();
  mLineArr.clear();
  // A fixed box width wins over the maximum line width; when both are zero, only "\n" breaks
  // lines.
  const float wrap = mDimensions.width > 0 ? mDimensions.width : mMaxLineWidth;
  const float lineHeight = getLineHeight();

  // Keep only what the font can draw: missing glyphs take no room (and are reported once).
  std::u32string text;
  text.reserve(mCodepoints.size());
  for (char32_t c : mCodepoints) {
    if (c == '\n' || c == '\r' || hasGlyph(c)) {
      // Dropping "\r" makes "\r\n" a single break.
      if (c != '\r') text.push_back(c);
    } else if (mBitmap) {
      mBitmap->reportMissing(c);
    }
  }

  // Greedy line breaking: break after the last space that fits; a word longer than the line
  // is cut between letters.
  size_t i = 0, n = text.size();
  // Each round fills one line. Empty text skips the loop and leaves no lines at all.
  while (n > 0) {
    int line = int(mLineArr.size());
    mLineArr.push_back(Line());
    size_t lineGlyphStart = mGlyphArr.size();
    float x = 0;
    uint32_t prev = 0;
    size_t lastSpaceGlyph = SIZE_MAX;  // index into mGlyphArr of the last space on this line
    size_t lastSpaceText = 0;
    bool newline = false;
    while (i < n) {
      char32_t c = text[i];
      if (c == '\n') {
        ++i;
        newline = true;
        break;
      }
      float kern = kerningOf(prev, c);
      float adv = advanceOf(c) + kern;
      // The small tolerance absorbs float rounding. Spaces may hang over the edge, and the first
      // glyph of a line is accepted however wide it is, or the loop would not advance.
      if (wrap > 0 && c != ' ' && x + adv > wrap + 0.01f && mGlyphArr.size() > lineGlyphStart) {
        if (lastSpaceGlyph != SIZE_MAX) {
          mGlyphArr.resize(lastSpaceGlyph);  // the rest of the word moves down
          // Example: wrap 50, each letter and space 10 wide, text "aaa bbb". The second b would
          // reach 60, so the glyphs are cut back to "aaa" and i returns to 4, the first b.
          i = lastSpaceText + 1;
        }
        while (i < n && text[i] == ' ') ++i;  // no line starts with the spaces of a break
        break;
      }
      if (c == ' ') {
        lastSpaceGlyph = mGlyphArr.size();
        lastSpaceText = i;
      }
      // The glyph is placed after its kerning, and the pen then moves by kerning and advance
      // together.
      mGlyphArr.push_back({uint32_t(c), x + kern, line});
      x += adv;
      prev = c;
      ++i;
    }
    // The line's width ends at its last letter, not at trailing spaces.
    float width = 0;
    for (size_t g = lineGlyphStart; g < mGlyphArr.size(); ++g) {
      if (mGlyphArr[g].codepoint == ' ') continue;
      width = std::max(width, mGlyphArr[g].x + advanceOf(mGlyphArr[g].codepoint));
    }
    mLineArr.back().width = width;
    if (i < n) continue;
    // So "a\n" has two lines and the height of two.
    if (newline) mLineArr.push_back(Line());  // a final "\n" opens one more, empty line
    break;
  }

  float maxWidth = 0;
  for (const Line& l : mLineArr) maxWidth = std::max(maxWidth, l.width);
  mTextHeight = float(mLineArr.size()) * lineHeight;
  float boxWidth = mDimensions.width > 0 ? mDimensions.width : maxWidth;
  float boxHeight = mDimensions.height > 0 ? mDimensions.height : mTextHeight;
  float k = mHAlign == TextHAlignment::Left ? 0 : mHAlign == TextHAlignment::Center ? 0.5f : 1;
  // In a box 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre or right.
  for (Line& l : mLineArr) l.offsetX = (boxWidth - l.width) * k;
  setContentSize(Size(boxWidth, boxHeight));
}

Size Label::getTextSize() const {
  float widest = 0;
  for (const Line& l : mLineArr) widest = std::max(widest, l.width);
  return Size(widest, mTextHeight);
}

// Returns the y of the text's top edge, measured up from the bottom of the box. A box of 100 with
// text 40 high and centred gives 70. Text taller than the box makes the free space negative, so
// centred text sticks out equally at both ends.
float Label::contentTop() const {
  float h = mContentSize.height;
  float free = h - mTextHeight;
  float k = mVAlign == TextVAlignment::Top ? 0 : mVAlign == TextVAlignment::Center ? 0.5f : 1;
  return h - free * k;
}

// ----------------------------------------------------------------------------- TrueType pixels

void Label::rasterize() {
  // Cleared before the early return, so a label with nothing to draw is not processed again on the
  // next call.
  mTextureDirty = false;
  if (!mTtf || mGlyphArr.empty()) {
    mTexture.reset();
    return;
  }
  // One pixel leaves room for soft glyph edges; outline and shadow add their reach, because the
  // content size covers only the text.
  int pad = 1;
  if (mOutline) pad += mOutlineSize;
  if (mShadow)
    pad += int(std::ceil(std::max(std::fabs(mShadowOffset.width), std::fabs(mShadowOffset.height)))) + mShadowBlur;
  // Kept for draw, which must shift the quad by the same margin to put the letters back in place.
  mPad = pad;
  int w = std::min(kMaxTextureSide, int(std::ceil(mContentSize.width)) + 2 * pad);
  int h = std::min(kMaxTextureSide, int(std::ceil(mContentSize.height)) + 2 * pad);
  std::vector<uint8_t> cov(size_t(w) * size_t(h), 0);

  const float lineHeight = getLineHeight();
  const float ascent = float(mTtf->getAscent()) * mScale;
  // Texture rows run down while y runs up, so this is the row where the text begins: height 100,
  // top 70 and margin 1 give row 31.
  const float topRow = mContentSize.height + float(pad) - contentTop();
  std::vector<uint8_t> glyph;
  for (const PlacedGlyph& g : mGlyphArr) {
    if (g.codepoint == ' ') continue;
    float penX = float(pad) + mLineArr[size_t(g.line)].offsetX + g.x;
    float ix = std::floor(penX);
    // The baseline is rounded to a whole row, while the fraction of the horizontal position goes
    // to the rasterizer so that letter spacing stays even.
    int baseline = int(std::lround(topRow + float(g.line) * lineHeight + ascent));
    int x0 = 0, y0 = 0, gw = 0, gh = 0;
    if (!mTtf->rasterize(g.codepoint, mScale, penX - ix, glyph, x0, y0, gw, gh)) continue;
    for (int y = 0; y < gh; ++y) {
      int row = baseline + y0 + y;
      // Pixels can fall outside when the text overflows a fixed box or the side limit cut the
      // texture.
      if (row < 0 || row >= h) continue;
      for (int x = 0; x < gw; ++x) {
        int col = int(ix) + x0 + x;
        if (col < 0 || col >= w) continue;
        uint8_t& dst = cov[size_t(row) * size_t(w) + size_t(col)];
        // Taking the larger value lets neighbouring glyphs overlap without overflow and without
        // one erasing the other.
        dst = std::max(dst, glyph[size_t(y) * size_t(gw) + size_t(x)]);
      }
    }
  }

  // The outline is the letters grown by a disc of its size.
  std::vector<uint8_t> outline;
  if (mOutline) {
    outline.assign(cov.size(), 0);
    int r = mOutlineSize;
    // The extra half pixel rounds the disc: at size 1 the limit is 2.25, so diagonal neighbours,
    // at squared distance 2, are included.
    float reach = (float(r) + 0.5f) * (float(r) + 0.5f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t c = cov[size_t(y) * size_t(w) + size_t(x)];
        if (c == 0) continue;
        for (int dy = -r; dy <= r; ++dy) {
          int yy = y + dy;
          if (yy < 0 || yy >= h) continue;
          for (int dx = -r; dx <= r; ++dx) {
            int xx = x + dx;
            if (xx < 0 || xx >= w || float(dx * dx + dy * dy) > reach) continue;
            uint8_t& o = outline[size_t(yy) * size_t(w) + size_t(xx)];
            // The strongest coverage in reach wins, which carries the letters' soft edges over to
            // the outline.
            o = std::max(o, c);
          }
        }
      }
  }

  // The shadow is the outer shape moved by the offset (y up on screen, rows go down), blurred.
  std::vector<uint8_t> shadow;
  if (mShadow) {
    const std::vector<uint8_t>& src = mOutline ? outline : cov;
    shadow.assign(cov.size(), 0);
    // An offset of (2, -3) gives sx = 2 and sy = 3: two columns right and three rows down.
    int sx = int(std::lround(mShadowOffset.width)), sy = -int(std::lround(mShadowOffset.height));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int fx = x - sx, fy = y - sy;
        if (fx >= 0 && fx < w && fy >= 0 && fy < h) shadow[size_t(y) * size_t(w) + size_t(x)] = src[size_t(fy) * size_t(w) + size_t(fx)];
      }
    // A box blur split into a horizontal and a vertical pass: radius 2 reads 5 + 5 samples per
    // pixel instead of 25. Each pass writes to a separate buffer so that it reads only unblurred
    // input for its direction.
    for (int pass = 0; pass < 2 && mShadowBlur > 0; ++pass) {
      std::vector<uint8_t> tmp(shadow.size());
      int r = mShadowBlur;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          unsigned sum = 0, count = 0;
          for (int d = -r; d <= r; ++d) {
            int xx = pass == 0 ? x + d : x, yy = pass == 0 ? y : y + d;
            if (xx < 0 || xx >= w || yy < 0 || yy >= h) continue;
            sum += shadow[size_t(yy) * size_t(w) + size_t(xx)];
            ++count;
          }
          // Dividing by the samples actually inside the picture keeps its borders from darkening.
          tmp[size_t(y) * size_t(w) + size_t(x)] = uint8_t(sum / std::max(1u, count));
        }
      shadow.swap(tmp);
    }
  }

  // Straight-alpha "over" of fill on outline on shadow.
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
  for (size_t p = 0; p < cov.size(); ++p) {
    float r = 0, g = 0, b = 0, a = 0;
    // Puts one layer over the colour gathered so far, so layers must come from back to front.
    // Dividing by the new alpha keeps the colour unmultiplied, and the early return prevents
    // division by zero. A layer of alpha 0.5 on an opaque one gives alpha 1 and an even mix.
    auto over = [&](const Color4B& c, uint8_t coverage) {
      float sa = float(mul8(c.a, coverage)) / 255.0f;
      if (sa <= 0) return;
      float na = sa + a * (1 - sa);
      r = (float(c.r) * sa + r * a * (1 - sa)) / na;
      g = (float(c.g) * sa + g * a * (1 - sa)) / na;
      b = (float(c.b) * sa + b * a * (1 - sa)) / na;
      a = na;
    };
    if (mShadow) over(mShadowColor, shadow[p]);
    if (mOutline) over(mOutlineColor, outline[p]);
    over(mTextColor, cov[p]);
    rgba[p * 4 + 0] = uint8_t(std::lround(r));
    rgba[p * 4 + 1] = uint8_t(std::lround(g));
    rgba[p * 4 + 2] = uint8_t(std::lround(b));
    rgba[p * 4 + 3] = uint8_t(std::lround(a * 255));
  }
  if (mTexture) {
    // Refilling the existing texture keeps the pointer given out by getTexture the same across
    // text changes.
    mTexture->setPixels(w, h, std::move(rgba));
  } else {
    mTexture = Texture::createWithRgba(w, h, std::move(rgba), "label:" + mText.substr(0, 32));
  }
}

// Rasterizes on demand, so several setter calls in a row cost one rebuild. The result is nullptr
// for bitmap fonts and for labels without glyphs.
Texture* Label::getTexture() {
  if (mBitmap) return nullptr;
  if (mTextureDirty) rasterize();
  return mTexture.get();
}

// ----------------------------------------------------------------------------- drawing

void Label::draw(RenderQueue& queue, const AffineTransform& t) {
  if (mDisplayedOpacity == 0 || mGlyphArr.empty()) return;
  if (mTtf) {
    Texture* tex = getTexture();
    if (!tex) return;
    // The quad is anchored at the top left and sized from the texture, one unit per pixel, so
    // rounding up or the side limit shows only at the right and bottom.
    float x0 = -float(mPad), y1 = mContentSize.height + float(mPad);
    float x1 = x0 + float(tex->getPixelsWide()), y0 = y1 - float(tex->getPixelsHigh());
    // Only the node's colour and opacity go here; the text colour is already in the pixels and
    // would otherwise count twice.
    Color4B c(mDisplayedColor, mDisplayedOpacity);
    Vec2 p0 = t.apply({x0, y0}), p1 = t.apply({x1, y0}), p2 = t.apply({x0, y1}), p3 = t.apply({x1, y1});
    // The texture's first row is the top of the picture, so v is 0 at the upper corners.
    Vertex q[4] = {{p0.x, p0.y, 0, 1, c}, {p1.x, p1.y, 1, 1, c}, {p2.x, p2.y, 0, 0, c}, {p3.x, p3.y, 1, 0, c}};
    queue.addQuad(tex, q, mGlobalZOrder);
    return;
  }
  // Bitmap font: one quad per visible glyph, batched per page picture.
  Color4B c(uint8_t(mDisplayedColor.r * mTextColor.r / 255), uint8_t(mDisplayedColor.g * mTextColor.g / 255),
            uint8_t(mDisplayedColor.b * mTextColor.b / 255), uint8_t(mDisplayedOpacity * mTextColor.a / 255));
  const float lineHeight = getLineHeight();
  const float top = contentTop();
  // Grouping by page gives one addTriangles call per used page; glyphs are therefore queued in
  // page order, not text order.
  std::vector<std::vector<Vertex>> perPage(mBitmap->getPageCount());
  for (const PlacedGlyph& pg : mGlyphArr) {
    const BMGlyph* g = mBitmap->glyph(pg.codepoint);
    // Glyphs without a picture still took their advance in the layout, so skipping them keeps the
    // spacing.
    if (!g || g->width == 0 || g->height == 0) continue;
    Texture* tex = mBitmap->getPage(g->page);
    if (!tex) continue;
    float gx0 = mLineArr[size_t(pg.line)].offsetX + pg.x + float(g->xOffset);
    // The glyph's y offset counts down from the top of its line, hence the subtraction.
    float gy1 = top - float(pg.line) * lineHeight - float(g->yOffset);
    float gx1 = gx0 + float(g->width), gy0 = gy1 - float(g->height);
    float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    // Page pixels become fractions of the picture: x = 64 on a page 256 wide gives u0 = 0.25.
    float u0 = float(g->x) / tw, u1 = float(g->x + g->width) / tw;
    float v0 = float(g->y) / th, v1 = float(g->y + g->height) / th;
    Vec2 p0 = t.apply({gx0, gy0}), p1 = t.apply({gx1, gy0}), p2 = t.apply({gx0, gy1}), p3 = t.apply({gx1, gy1});
    Vertex bl{p0.x, p0.y, u0, v1, c}, br{p1.x, p1.y, u1, v1, c}, tl{p2.x, p2.y, u0, v0, c}, tr{p3.x, p3.y, u1, v0, c};
    auto& out = perPage[size_t(g->page)];
    // Two triangles that share the diagonal from bottom right to top left.
    out.insert(out.end(), {bl, br, tl, tl, br, tr});
  }
  for (size_t p = 0; p < perPage.size(); ++p)
    if (!perPage[p].empty())
      queue.addTriangles(mBitmap->getPage(int(p)), perPage[p].data(), uint32_t(perPage[p].size()), mGlobalZOrder);
}

}  // namespace fz
