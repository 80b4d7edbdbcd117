// Labels: bitmap-font layout (glyph quads, kerning, missing glyphs, lines, wrapping, alignment),
// refused font files, TrueType rasterising (texture grows with text, outline, redraw on change)
// and the fallback of system fonts.
#include <string>
#include <vector>

#include "WidgetFixture.h"

using namespace fz;

namespace {
// A 64 x 64 page: 'A' 10 x 12 advancing 12, 'B' 8 x 12 advancing 10, a space advancing 6,
// and a kerning pair A-B of -2.
const char* const kFnt =
    "info face=\"Tiny Face\" size=16 bold=0\n"
    "common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"tiny_0.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Checks text layout against a tiny hand-written bitmap font whose measures are all known, so
// widths, line counts and glyph corners can be stated as exact numbers. SetUp writes the font and
// its page, bm turns a text into a label in the scene, and drawn yields its vertices, six for each
// glyph. Parser and UTF-8 tests skip the label and call the functions directly. TrueType tests
// depend on the font found on the machine, so they mostly compare sizes before and after a change
// and are skipped when there is no font.
class LabelTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The description names its page without a folder, and the page is looked for beside the
    // description; that is why both files go into fonts/.
    writePng("fonts/tiny_0.png", 64, 64);
    writeText("fonts/tiny.fnt", kFnt);
  }

  Label* bm(const std::string& text) {
    Label* l = Label::createWithBMFont("fonts/tiny.fnt", text);
    // An ASSERT cannot be used here, since it returns without a value; the check below keeps a
    // null label from being used, and the caller then gets null.
    EXPECT_NE(l, nullptr);
    if (l) {
      l->setAnchorPoint(Vec2(0, 0));
      l->setPosition(100, 200);
      scene->addChild(l);
    }
    return l;
  }

  static bool haveFont() { return FileUtils::getInstance()->isFileExist(Label::getDefaultFontPath()); }

  /// Pixels of the texture whose alpha is above 0.
  static size_t inked(Texture* t) {
    size_t n = 0;
    for (size_t i = 3; i < t->getPixels().size(); i += 4) n += t->getPixels()[i] > 0;
    return n;
  }
};
}  // namespace

TEST_F(LabelTest, BitmapGlyphQuadsSitOnTheLineWithKerning) {
  Label* l = bm("AB");
  EXPECT_EQ(l->getContentSize(), Size(20, 16)) << "B starts at 12 - 2 and ends at 10 + 10";
  RenderQueue q = drawn(l);
  ASSERT_EQ(q.getCommands().size(), 1u) << "one batch per page";
  ASSERT_EQ(q.getVertices().size(), 12u);
  Texture* page = TextureCache::getInstance()->getTextureForKey(root + "/fonts/tiny_0.png");
  EXPECT_EQ(q.getCommands()[0].texture, page);
  // A: 1 right of the pen, its top 2 below the line's top (content y 16).
  const Vertex& aBL = q.getVertices()[0];
  const Vertex& aTR = q.getVertices()[5];
  // A's quad from the font's numbers: left 100 + 1, right 101 + 10, top 200 + 16 - 2 = 214, bottom
  // 214 - 12 = 202. Texture v runs downward, so the bottom corner has the larger v.
  EXPECT_FLOAT_EQ(aBL.x, 101);
  EXPECT_FLOAT_EQ(aBL.y, 202);
  EXPECT_FLOAT_EQ(aTR.x, 111);
  EXPECT_FLOAT_EQ(aTR.y, 214);
  EXPECT_FLOAT_EQ(aBL.u, 0);
  EXPECT_FLOAT_EQ(aBL.v, 12.0f / 64);
  EXPECT_FLOAT_EQ(aTR.u, 10.0f / 64);
  EXPECT_FLOAT_EQ(aTR.v, 0);
  // B at pen 10 after the kerning.
  EXPECT_FLOAT_EQ(q.getVertices()[6].x, 110);
  EXPECT_FLOAT_EQ(q.getVertices()[6].u, 10.0f / 64);
}

TEST_F(LabelTest, MissingGlyphsAreSkippedAndReportedOnce) {
  Label* l = bm("AzzB");
  // The two z take no room and do not break the pair around them: 12 for A, -2 kerning, 10 for B.
  EXPECT_EQ(l->getContentSize(), Size(20, 16));
  EXPECT_EQ(drawn(l).getVertices().size(), 12u);
  int reports = 0;
  for (const auto& line : logLines) reports += line.find("U+007A") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(LabelTest, LinesWrapBetweenWordsAndLongWordsBetweenLetters) {
  struct Case {
    const char* text;
    float maxWidth;
    int lines;
    float width;
  };
  // A advances 12, a space 6.
  const std::vector<Case> cases = {
      {"AA AA", 0, 1, 54},
      {"AA AA", 54, 1, 54},
      {"AA AA", 40, 2, 24},
      {"AA   AA", 40, 2, 24},     // the spaces at the break vanish
      {"AAAAA", 40, 2, 36},       // no space: cut after three letters
      {"A\nAA", 0, 2, 24},
      {"A\n\nA", 0, 3, 12},
      {"AA AA\nA", 40, 3, 24},
      {"", 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Label* l = bm(c.text);
    // The limit is set after the text, so each case also checks that the label lays itself out
    // again. Zero means no limit. "AA AA" measures 24 + 6 + 24 = 54: it stays whole at a limit of
    // exactly 54, and at 40 it splits into two lines of 24.
    l->setMaxLineWidth(c.maxWidth);
    EXPECT_EQ(l->getStringNumLines(), c.lines);
    EXPECT_FLOAT_EQ(l->getContentSize().width, c.width);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 16.0f * c.lines);
    l->removeFromParent();
  }
}

TEST_F(LabelTest, AlignmentPlacesShortLinesInTheBox) {
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
    float firstGlyphX;  // left edge of the first 'A' (xoffset 1)
    float firstGlyphTop;
  };
  // "A\nAA" in a 100 x 64 box: line 1 is 12 wide, 32 of text height.
  const std::vector<Case> cases = {
      {TextHAlignment::Left, TextVAlignment::Top, 1, 62},
      {TextHAlignment::Center, TextVAlignment::Top, 44 + 1, 62},
      {TextHAlignment::Right, TextVAlignment::Top, 88 + 1, 62},
      {TextHAlignment::Left, TextVAlignment::Center, 1, 64 - 16 - 2},
      {TextHAlignment::Left, TextVAlignment::Bottom, 1, 32 - 2},
  };
  for (const Case& c : cases) {
    Label* l = bm("A\nAA");
    // At the origin, drawn positions are positions in the box. The 12-wide line has 88 to spare:
    // 44 on its left when centred, 88 when right-aligned. The 32 of text leave 32 of height, so
    // centring moves the top down by 16, to 64 - 16 - 2 = 46.
    l->setPosition(0, 0);
    l->setDimensions(100, 64);
    l->setAlignment(c.h, c.v);
    EXPECT_EQ(l->getContentSize(), Size(100, 64));
    RenderQueue q = drawn(l);
    ASSERT_EQ(q.getVertices().size(), 18u);
    EXPECT_FLOAT_EQ(q.getVertices()[0].x, c.firstGlyphX);
    EXPECT_FLOAT_EQ(q.getVertices()[5].y, c.firstGlyphTop);
    l->removeFromParent();
  }
  // Without a box, centred lines are centred on each other.
  Label* l = bm("A\nAA");
  // The widest line, 24, stands in for the box, so the 12-wide line moves right by (24 - 12) / 2 =
  // 6.
  l->setAlignment(TextHAlignment::Center);
  EXPECT_FLOAT_EQ(drawn(l).getVertices()[0].x, 100 + 6 + 1);
}

TEST_F(LabelTest, NodeColourAndOpacityTintTheGlyphs) {
  Label* l = bm("A");
  l->setColor(Color3B(255, 0, 0));
  l->setOpacity(128);
  EXPECT_EQ(drawn(l).getVertices()[0].color, Color4B(255, 0, 0, 128));
  l->setTextColor(Color4B(0, 255, 255, 255));
  // Text colour and node colour multiply channel by channel: red is 0 x 255, green and blue are
  // 255 x 0, and only the node's opacity is left in the alpha.
  EXPECT_EQ(drawn(l).getVertices()[0].color, Color4B(0, 0, 0, 128));
}

TEST_F(LabelTest, SetStringRelayoutsAndKeepsTheAnchor) {
  Label* l = bm("A");
  l->setAnchorPoint(Vec2(0.5f, 0.5f));
  l->setPosition(300, 300);
  l->setString("AA AA");
  EXPECT_EQ(l->getString(), "AA AA");
  EXPECT_EQ(l->getContentSize(), Size(54, 16));
  // The box is now 54 wide and runs from 273 to 327. If the label grew from its old left edge, the
  // middle would move to the right.
  Rect r = bounds(drawn(l));
  EXPECT_NEAR(r.getMidX(), 300, 1.0);
}

TEST_F(LabelTest, RefusedFontsAnswerNullAndLogOnce) {
  // Each file lacks one thing: the common line, the page line, or the picture that the page line
  // names. One missing page picture is enough to refuse the whole font.
  writeText("fonts/nocommon.fnt", "page id=0 file=\"tiny_0.png\"\nchar id=65 width=1 height=1\n");
  writeText("fonts/nopage.fnt", "common lineHeight=16 base=13 pages=1\n");
  writeText("fonts/badpage.fnt", "common lineHeight=16 base=13 pages=1\npage id=0 file=\"gone.png\"\n");
  struct Case {
    const char* file;
    const char* logPart;
  };
  const std::vector<Case> cases = {
      {"fonts/none.fnt", "missing resource: fonts/none.fnt"},
      {"fonts/nocommon.fnt", "no common line"},
      {"fonts/nopage.fnt", "no page"},
      {"fonts/badpage.fnt", "missing resource: gone.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    logLines.clear();
    EXPECT_EQ(Label::createWithBMFont(c.file, "A"), nullptr);
    EXPECT_TRUE(logged(c.logPart));
  }
  logLines.clear();
  EXPECT_EQ(Label::createWithTTF("A", "fonts/none.ttf", 20), nullptr);
  EXPECT_TRUE(logged("missing resource: fonts/none.ttf"));
  writeText("fonts/fake.ttf", "not a font at all, just some text long enough");
  EXPECT_EQ(Label::createWithTTF("A", "fonts/fake.ttf", 20), nullptr);
}

TEST_F(LabelTest, MalformedFontDescriptionsAreRefused) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"common lineHeight=abc\npage id=0 file=\"a.png\"\n", "bad lineHeight"},
      {"common lineHeight=0\npage id=0 file=\"a.png\"\n", "bad lineHeight"},
      {"common lineHeight=16\npage id=99 file=\"a.png\"\n", "bad page id"},
      {"common lineHeight=16\npage id=1 file=\"a.png\"\n", "gaps"},
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nchar id=65 width=-3 height=2\n", "outside"},
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nchar id=65 width=3 height=2 page=1\n", "does not exist"},
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nchar id=x\n", "bad char id"},
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nkerning first=1 second=2\n", "bad kerning"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    BMFont f;
    std::string error;
    EXPECT_FALSE(BMFont::parse(text, f, error));
    // Only a fragment of the message is matched, enough to tell that the text was refused for the
    // intended reason and not for some other slip in it.
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  BMFont ok;
  std::string error;
  EXPECT_TRUE(BMFont::parse(kFnt, ok, error)) << error;
  EXPECT_EQ(ok.getPageFiles(), std::vector<std::string>{"tiny_0.png"});
  EXPECT_EQ(ok.kerning('A', 'B'), -2);
  EXPECT_EQ(ok.kerning('B', 'A'), 0);
}

// Some font tools write pixel measures with fractions; they are rounded to whole pixels, while
// ids stay whole numbers. The XML and binary forms of the format are named when refused.
TEST_F(LabelTest, FractionalMeasuresAreRoundedAndOtherFontFormsNamed) {
  const char* fractional =
      "info face=\"Soft\" size=15.5\n"
      "common lineHeight=16.4 base=12.5 scaleW=64 scaleH=64 pages=1\n"
      "page id=0 file=\"tiny_0.png\"\n"
      "char id=65 x=0.2 y=0 width=9.6 height=12 xoffset=-0.5 yoffset=1.49 xadvance=12.76 page=0\n"
      "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9.5 page=0\n"
      "kerning first=65 second=66 amount=-1.6\n";
  BMFont f;
  std::string error;
  ASSERT_TRUE(BMFont::parse(fractional, f, error)) << error;
  // 16.4 falls to 16 and 12.5 rises to 13; below, 0.2 becomes 0, 9.6 becomes 10, 1.49 becomes 1
  // and -1.6 becomes -2.
  EXPECT_EQ(f.getLineHeight(), 16);
  EXPECT_EQ(f.getBase(), 13);
  ASSERT_NE(f.glyph('A'), nullptr);
  EXPECT_EQ(f.glyph('A')->x, 0);
  EXPECT_EQ(f.glyph('A')->width, 10);
  EXPECT_EQ(f.glyph('A')->xOffset, -1) << "halves round away from zero";
  EXPECT_EQ(f.glyph('A')->yOffset, 1);
  EXPECT_EQ(f.glyph('A')->xAdvance, 13);
  EXPECT_EQ(f.glyph('B')->xAdvance, 10);
  EXPECT_EQ(f.kerning('A', 'B'), -2);

  // Drawn through a label: B starts at A's rounded advance plus the kerning.
  writeText("fonts/soft.fnt", fractional);
  Label* l = Label::createWithBMFont("fonts/soft.fnt", "AB");
  ASSERT_NE(l, nullptr);
  l->setAnchorPoint(Vec2(0, 0));
  scene->addChild(l);
  RenderQueue q = drawn(l);
  const auto& v = q.getVertices();
  ASSERT_EQ(v.size(), 12u);
  // B's left edge is at pen 11 with offset 0, A's at pen 0 with offset -1, so they lie 12 apart.
  EXPECT_FLOAT_EQ(v[6].x - v[0].x, 13 - 2 - (-1)) << "pen moves 13 - 2; A was drawn 1 px left of its pen";

  // Ids with a fraction are refused rather than rounded, because a rounded id would name another
  // character or page. Measures are refused when they overflow, are not numbers, or have text left
  // over after the number. The binary sample gives its length, 9, since a plain literal would end
  // at the first zero byte.
  const std::vector<std::pair<std::string, const char*>> refused = {
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nchar id=65.5 width=1 height=1\n", "bad char id"},
      {"common lineHeight=16\npage id=0.5 file=\"a.png\"\n", "bad page id"},
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nchar id=65 xadvance=1e400\n", "bad char field"},
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nchar id=65 xadvance=nan\n", "bad char field"},
      {"common lineHeight=16\npage id=0 file=\"a.png\"\nchar id=65 xadvance=12.7.6\n", "bad char field"},
      {"<?xml version=\"1.0\"?>\n<font><common lineHeight=\"16\" pages=\"1\"/></font>\n",
       "XML/binary BMFont is not supported"},
      {"\xEF\xBB\xBF  <font>\n</font>\n", "XML/binary BMFont is not supported"},
      {std::string("BMF\x03\x01\x0e\x00\x00\x00", 9), "XML/binary BMFont is not supported"},
  };
  for (const auto& [text, why] : refused) {
    SCOPED_TRACE(text);
    BMFont bad;
    error.clear();
    EXPECT_FALSE(BMFont::parse(text, bad, error));
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  writeText("fonts/xml.fnt", "<?xml version=\"1.0\"?>\n<font/>\n");
  logLines.clear();
  EXPECT_EQ(Label::createWithBMFont("fonts/xml.fnt", "A"), nullptr);
  EXPECT_TRUE(logged("fonts/xml.fnt refused: XML/binary BMFont is not supported"));
  // The form must be recognised before the fields are looked for; otherwise the log would complain
  // about a missing common line and mislead.
  EXPECT_FALSE(logged("no common line"));
}

TEST_F(LabelTest, Utf8DecodingReplacesBrokenSequences) {
  const std::vector<std::pair<std::string, std::u32string>> cases = {
      {"ab", U"ab"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xC3", U"a\uFFFD"},
      {"\xC0\x80", U"\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\x80x", U"\uFFFDx"},
  };
  // Each byte of a refused sequence gives its own U+FFFD, two for the overlong pair and three for
  // the surrogate, and decoding goes on with the next byte, so the x after a stray 0x80 survives.
  for (const auto& [in, out] : cases) EXPECT_EQ(decodeUtf8(in), out) << in;
}

TEST_F(LabelTest, TrueTypeTextureGrowsWithTheText) {
  if (!haveFont()) GTEST_SKIP() << "no TrueType font on this machine";
  Label* l = Label::createWithTTF("Hi", Label::getDefaultFontPath(), 30);
  ASSERT_NE(l, nullptr);
  scene->addChild(l);
  Texture* t = l->getTexture();
  ASSERT_NE(t, nullptr);
  EXPECT_GT(inked(t), 50u);
  float narrow = l->getContentSize().width;
  EXPECT_GT(narrow, 10);
  EXPECT_NEAR(l->getContentSize().height, 30, 12) << "one line of a size-30 font";
  uint32_t version = t->getVersion();

  l->setString("Hi there, longer");
  EXPECT_GT(l->getContentSize().width, narrow * 3);
  // The texture object stays the same while its pixels change, so anything that holds it must
  // watch the version number to notice the new content.
  EXPECT_EQ(l->getTexture(), t) << "the label redraws its own texture";
  EXPECT_GT(t->getVersion(), version);
  EXPECT_GE(float(t->getPixelsWide()), l->getContentSize().width);

  // The quad covers the content box (plus the padding the texture carries).
  l->setAnchorPoint(Vec2(0, 0));
  l->setPosition(10, 10);
  Rect r = bounds(drawn(l));
  // These are inequalities because the padding may push the quad past the content box on either
  // side.
  EXPECT_LE(r.getMinX(), 10);
  EXPECT_GE(r.getMaxX(), 10 + l->getContentSize().width);

  l->setString("");
  EXPECT_EQ(l->getContentSize(), Size());
  EXPECT_EQ(l->getTexture(), nullptr);
  EXPECT_TRUE(drawn(l).getVertices().empty());
}

TEST_F(LabelTest, TrueTypeWrapsAtTheMaxLineWidth) {
  if (!haveFont()) GTEST_SKIP() << "no TrueType font on this machine";
  Label* l = Label::createWithTTF("one two three four five six", Label::getDefaultFontPath(), 30);
  ASSERT_NE(l, nullptr);
  // Taken before the limit is set, this is the height of one line, the unit for the check on the
  // wrapped text.
  float oneLine = l->getContentSize().height;
  l->setMaxLineWidth(150);
  EXPECT_GE(l->getStringNumLines(), 3);
  EXPECT_LE(l->getContentSize().width, 150);
  EXPECT_NEAR(l->getContentSize().height, oneLine * l->getStringNumLines(), 0.01);
  l->setDimensions(450, 0);
  EXPECT_FLOAT_EQ(l->getContentSize().width, 450);
}

TEST_F(LabelTest, OutlineAndColoursAreDrawnIntoTheTexture) {
  if (!haveFont()) GTEST_SKIP() << "no TrueType font on this machine";
  Label* l = Label::createWithTTF("O", Label::getDefaultFontPath(), 40);
  ASSERT_NE(l, nullptr);
  l->setTextColor(Color4B(255, 255, 255, 255));
  size_t plain = inked(l->getTexture());
  l->enableOutline(Color4B(223, 82, 26, 255), 2);
  Texture* t = l->getTexture();
  EXPECT_GT(inked(t), plain) << "the outline widens the letters";
  bool outlineColour = false, white = false;
  const auto& px = t->getPixels();
  for (size_t i = 0; i < px.size(); i += 4) {
    // Alpha must be 255 and the colour exact, so blended edge pixels count for neither; one solid
    // pixel of each colour is enough.
    if (px[i + 3] == 255 && px[i] == 223 && px[i + 1] == 82 && px[i + 2] == 26) outlineColour = true;
    if (px[i + 3] == 255 && px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255) white = true;
  }
  EXPECT_TRUE(outlineColour);
  EXPECT_TRUE(white);

  size_t outlined = inked(t);
  // The shadow is counted against the outlined text, as the outline stays on; it is moved by (4,
  // -4), so part of it falls outside the letters.
  l->enableShadow(Color4B(0, 0, 0, 255), Size(4, -4));
  EXPECT_GT(inked(l->getTexture()), outlined) << "the shadow shows beside the letters";
}

TEST_F(LabelTest, SystemFontsFallBackToTheDefaultFont) {
  if (!haveFont()) GTEST_SKIP() << "no TrueType font on this machine";
  logLines.clear();
  Label* l = Label::createWithSystemFont("Next:01:02", "Arial", 24);
  ASSERT_NE(l, nullptr);
  EXPECT_GT(l->getContentSize().width, 0);
  EXPECT_FALSE(logged("missing resource")) << "a system font is not a game resource";

  Label::setDefaultFontPath("/nonexistent/font.ttf");
  EXPECT_NE(Label::createWithSystemFont("x", "", 24), nullptr) << "the Debian fonts still serve";
  // The default path is static and outlives this test; left as it was, later tests would be
  // pointed at a font that does not exist.
  Label::setDefaultFontPath("");

  EXPECT_NE(Label::create(), nullptr);
}
