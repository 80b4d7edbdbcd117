// Text on screen, in a bitmap font (one quad per glyph from the font's page pictures) or a
// TrueType font (rasterised into a texture the label owns, redrawn when the text or its look
// changes). Lines break at "\n" and, with a maximum line width, between words. The content size is
// the text's bounds (or the dimensions when set). Creating a label whose font cannot be loaded
// logs the name and answers nullptr, like a sprite whose picture is missing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace fz {

class BMFont;
class TtfFont;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
 public:
  /// An empty label in the default TrueType font at size 24.
  static Label* create();
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                 TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0);
  /// fontFile through the search paths; nullptr + "missing resource" when it is not there.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                              TextVAlignment vAlignment = TextVAlignment::Top);
  /// fontName as a font file through the search paths (also with ".ttf" added), else the
  /// default font; nullptr only when no font at all can be read.
  static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                     TextVAlignment vAlignment = TextVAlignment::Top);
  /// The font system-font labels fall back to (a Debian OFL font by default).
  static void setDefaultFontPath(const std::string& path);
  static std::string getDefaultFontPath();

  bool init() override;
  bool initWithBMFont(const std::string& fntFile);
  bool initWithTtfPath(const std::string& fullPath, float fontSize);
  ~Label() override;

  void setString(const std::string& text);
  const std::string& getString() const { return mText; }
  /// Lines after wrapping (0 for an empty text).
  int getStringNumLines() const { return int(mLineArr.size()); }
  /// The drawn text's own size in content units: the widest line by the lines' height (the
  /// content size is the larger box when dimensions are set).
  Size getTextSize() const;
  float getLineHeight() const;
  bool isBitmapFont() const { return mBitmap != nullptr; }

  // ----- look
  /// Colour of the letters (the node colour tints the whole label on top of it).
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return mTextColor; }
  /// TrueType only: a border of `size` pixels around the letters.
  void enableOutline(const Color4B& color, int size = 1);
  void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2), int blur = 0);
  void disableEffects();
  /// TrueType labels only.
  void setFontSize(float size);
  float getFontSize() const { return mFontSize; }

  // ----- layout
  void setAlignment(TextHAlignment h);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, mVAlign); }
  void setVerticalAlignment(TextVAlignment v) { setAlignment(mHAlign, v); }
  TextHAlignment getHorizontalAlignment() const { return mHAlign; }
  TextVAlignment getVerticalAlignment() const { return mVAlign; }
  /// A fixed box: lines wrap at its width (when above 0) and are aligned inside it; a height of
  /// 0 follows the text.
  void setDimensions(float width, float height);
  Size getDimensions() const { return mDimensions; }
  void setWidth(float width) { setDimensions(width, mDimensions.height); }
  /// Wrap lines at this width (0: only at "\n"); the content stays the text's bounds.
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return mMaxLineWidth; }

  /// TrueType: the texture holding the drawn text (nullptr while the text is empty).
  Texture* getTexture();

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

 private:
  struct PlacedGlyph {
    uint32_t codepoint;
    float x;   // pen position from the line's left edge
    int line;
  };
  struct Line {
    float width = 0;
    float offsetX = 0;  // alignment
  };

  float advanceOf(uint32_t cp) const;
  float kerningOf(uint32_t prev, uint32_t cp) const;
  bool hasGlyph(uint32_t cp) const;
  void relayout();
  void rasterize();
  float contentTop() const;  // y of the first line's top, in content space

  std::shared_ptr<BMFont> mBitmap;
  std::shared_ptr<TtfFont> mTtf;
  std::string mText;
  std::u32string mCodepoints;
  std::vector<PlacedGlyph> mGlyphArr;
  std::vector<Line> mLineArr;
  float mTextHeight = 0;

  float mFontSize = 24;
  float mScale = 1;  // TrueType font units to pixels
  Color4B mTextColor;
  bool mOutline = false;
  Color4B mOutlineColor;
  int mOutlineSize = 0;
  bool mShadow = false;
  Color4B mShadowColor;
  Size mShadowOffset;
  int mShadowBlur = 0;

  TextHAlignment mHAlign = TextHAlignment::Left;
  TextVAlignment mVAlign = TextVAlignment::Top;
  Size mDimensions;
  float mMaxLineWidth = 0;

  RefPtr<Texture> mTexture;
  bool mTextureDirty = true;
  int mPad = 0;  // texture pixels around the content box (outline, shadow)
};

}  // namespace fz
