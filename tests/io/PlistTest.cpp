/*
 * Checks reading property lists into a tree of typed values, converting between those types,
 * writing the tree back as text, and parsing points, sizes and rectangles from strings. Parsing is
 * strict and the accessors are lenient: malformed text is refused as a whole, while asking a value
 * for another type gives a converted or empty result. The refusal tests preload the output with a
 * marker value, so a partial write before the failure would show. Round trips compare whole trees,
 * so both type and content have to survive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "tests/io/IoTestSupport.h"

using fz::PlistValue;
using fztest::LogCapture;

TEST(PlistTest, ReadsTheCatalogueShape) {
  PlistValue root;
  ASSERT_TRUE(fz::loadPlistFile(fztest::fixture("catalogue.plist"), root));
  ASSERT_EQ(root.getType(), PlistValue::Type::Dict);
  const PlistValue* l0 = root.find("level_0");
  // Has to be an ASSERT, since the lines below dereference the pointer and find answers null for
  // an absent key.
  ASSERT_NE(l0, nullptr);
  EXPECT_EQ(l0->find("position")->asString(), "{120,340}");
  EXPECT_EQ(l0->find("move")->asInt(), 25);
  EXPECT_EQ(l0->find("star")->asInt(), -3);
  EXPECT_EQ(l0->find("show")->asString(), "11:1,12:3");
  const auto& path = l0->find("path")->asArray();
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[1].asString(), "3:6,4:5,5:6");
  EXPECT_EQ(l0->find("nothing"), nullptr);

  const PlistValue* l1 = root.find("level_1");
  fz::Vec2 p;
  ASSERT_TRUE(fz::parsePoint(l1->find("position")->asString(), p));
  // 1.5 and -2 have exact float representations, so plain equality is enough.
  EXPECT_EQ(p, fz::Vec2(1.5f, -2));
  EXPECT_DOUBLE_EQ(l1->find("speed")->asDouble(), 0.25);
  EXPECT_TRUE(l1->find("on")->asBool());
  EXPECT_FALSE(l1->find("off")->asBool());
  EXPECT_EQ(l1->find("escaped")->asString(), "a <b> & \"c\" \xC3\xA9");
  // An empty element still yields a String value, so it can be told from an absent key, for which
  // find gives null.
  EXPECT_EQ(l1->find("empty")->getType(), PlistValue::Type::String);
  EXPECT_EQ(l1->find("empty")->asString(), "");
  EXPECT_EQ(l1->find("blob")->asString(), "hello");
}

TEST(PlistTest, ConversionsBetweenTypes) {
  // Conversion stops at the first character that is not part of a number, so "12abc" gives 12. The
  // parser is stricter and refuses 12x inside an integer element.
  EXPECT_EQ(PlistValue::makeString("12abc").asInt(), 12);
  EXPECT_EQ(PlistValue::makeString("  -7").asInt(), -7);
  EXPECT_EQ(PlistValue::makeString("x").asInt(), 0);
  // Out-of-range numbers are clamped to the largest int instead of wrapping, for text here and for
  // the real 1e30 below.
  EXPECT_EQ(PlistValue::makeString("99999999999").asInt(), 2147483647);
  // Reals are cut towards zero: -2.9 gives -2, where rounding down would give -3.
  EXPECT_EQ(PlistValue::makeReal(-2.9).asInt(), -2);
  EXPECT_EQ(PlistValue::makeReal(1e30).asInt(), 2147483647);
  EXPECT_EQ(PlistValue::makeBool(true).asInt(), 1);
  EXPECT_EQ(PlistValue::makeInt(-5).asString(), "-5");
  EXPECT_EQ(PlistValue::makeReal(0.1).asString(), "0.1");
  EXPECT_EQ(PlistValue::makeBool(false).asString(), "false");
  EXPECT_EQ(PlistValue::makeArray({}).asString(), "");
  EXPECT_TRUE(PlistValue::makeString("true").asBool());
  EXPECT_FALSE(PlistValue::makeString("0").asBool());
  // Asking for the wrong container gives an empty one, so callers can loop over the result without
  // checking the type first.
  EXPECT_TRUE(PlistValue().asArray().empty());
  EXPECT_TRUE(PlistValue::makeInt(1).asDict().empty());
  EXPECT_EQ(PlistValue::makeArray({}).find("k"), nullptr);
}

TEST(PlistTest, WrittenTextReadsBackEqual) {
  PlistValue::Dict d;
  // Standard XML reading turns a literal carriage return and line feed into one line feed, so
  // equality here depends on the carriage return surviving the trip.
  d["s"] = PlistValue::makeString("a<b>&c\r\n\"q\" \xE2\x82\xAC");
  // The magnitude is 2^53 + 1, which a double cannot hold; a detour through floating point would
  // change the last digit from 3 to 2.
  d["i"] = PlistValue::makeInt(-9007199254740993LL);
  // One third has no finite decimal form and can take 17 significant digits to read back as the
  // same double.
  d["r"] = PlistValue::makeReal(1.0 / 3);
  d["t"] = PlistValue::makeBool(true);
  d["e"] = PlistValue::makeArray({});
  d["ed"] = PlistValue::makeDict({});
  d["a"] = PlistValue::makeArray({PlistValue::makeInt(1), PlistValue::makeDict({{"k", PlistValue::makeBool(false)}})});
  PlistValue root = PlistValue::makeDict(d);
  PlistValue back;
  ASSERT_TRUE(fz::parsePlist(fz::writePlist(root), back));
  EXPECT_TRUE(back == root);
}

// <data> and "&#0;" can bring a NUL byte into a string; written back as <string> it made a file
// the reader refuses (found by the plist fuzz target). Such strings are written as <data>.
TEST(PlistTest, StringsWithANulByteRoundTrip) {
  PlistValue v;
  ASSERT_TRUE(fz::parsePlist("<plist><array><data>AGhlbGxv</data><string>a&#0;b</string></array></plist>", v));
  ASSERT_EQ(v.asArray().size(), 2u);
  // The length is passed because the constructor would otherwise stop at the leading NUL and give
  // an empty string.
  EXPECT_EQ(v.asArray()[0].asString(), std::string("\0hello", 6));
  PlistValue back;
  ASSERT_TRUE(fz::parsePlist(fz::writePlist(v), back));
  EXPECT_TRUE(back == v);
}

// Each bad input is refused with false and exactly one log line, and leaves out untouched.
TEST(PlistTest, MalformedInputIsRefusedWithOneLogLine) {
  const std::string good = "<plist><dict><key>a</key><integer>1</integer></dict></plist>";
  std::string deep;
  for (int i = 0; i < 65; ++i) deep += "<array>";
  for (int i = 0; i < 65; ++i) deep += "</array>";
  std::string deepHuge;
  // At 7 bytes a tag this is 1,400,000 bytes, well under 16 MiB, so the size limit does not catch
  // it. A reader that recursed without a depth limit could run out of stack here.
  for (int i = 0; i < 200000; ++i) deepHuge += "<array>";
  // The text alone is 16,777,217 bytes, one more than 16 MiB, before the tags are counted.
  std::string huge = "<plist><string>" + std::string((16u << 20) + 1, 'x') + "</string></plist>";
  // The good text is 60 bytes long. Dropping 9 removes the closing plist tag and the last
  // character of the closing dict tag, and keeping 20 ends just after the "<" that opens the
  // closing key tag. The NUL case passes its length of 35 so that the text is not cut at the NUL.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"not xml", "hello"},
      {"truncated", good.substr(0, good.size() - 9)},
      {"truncated mid tag", good.substr(0, 20)},
      {"mismatched close", "<plist><dict></array></plist>"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>"},
      {"value without key", "<plist><dict><string>x</string></dict></plist>"},
      {"bad integer", "<plist><integer>12x</integer></plist>"},
      {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
      {"bad real", "<plist><real>abc</real></plist>"},
      {"unknown element", "<plist><widget/></plist>"},
      {"empty plist", "<plist></plist>"},
      {"two values", "<plist><true/><false/></plist>"},
      {"bad base64", "<plist><data>a===</data></plist>"},
      {"NUL byte", std::string("<plist><string>a\0b</string></plist>", 35)},
      {"65 levels deep", deep},
      {"very deep unclosed", deepHuge},
      {"over 16 MiB", huge},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    PlistValue out = PlistValue::makeInt(77);
    std::string err;
    LogCapture log;
    EXPECT_FALSE(fz::parsePlist(text, out, &err));
    EXPECT_EQ(log.count(), 1u);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(out.asInt(), 77);
  }
  std::string deep64;
  // With the plist element around them, 63 arrays make 64 nested elements, which must still be
  // accepted.
  for (int i = 0; i < 63; ++i) deep64 += "<array>";
  for (int i = 0; i < 63; ++i) deep64 += "</array>";
  PlistValue out;
  EXPECT_TRUE(fz::parsePlist("<plist>" + deep64 + "</plist>", out));
}

TEST(PlistTest, MissingFileLogsTheName) {
  LogCapture log;
  PlistValue out;
  EXPECT_FALSE(fz::loadPlistFile("no-such-catalogue.plist", out));
  ASSERT_EQ(log.count(), 1u);
  // The log carries the name as the caller gave it, not a resolved path.
  EXPECT_EQ(log.lines()[0], "missing resource: no-such-catalogue.plist");
}

TEST(PointParserTest, GoodAndBadTexts) {
  struct Good { const char* text; float x, y; };
  // Spaces around the braces and numbers are allowed, as are exponents: 2e1 reads as 20.
  for (const Good& g : {Good{"{120,340}", 120, 340}, Good{"{ -1.5 , 2e1 }", -1.5f, 20}, Good{"{0,0}", 0, 0},
                        Good{" {3,4} ", 3, 4}}) {
    SCOPED_TRACE(g.text);
    fz::Vec2 v(9, 9);
    EXPECT_TRUE(fz::parsePoint(g.text, v));
    EXPECT_EQ(v, fz::Vec2(g.x, g.y));
  }
  // The C library's number parsing accepts "nan" and "inf", so they need refusing separately. In
  // "{1,}" and "{1,2" a number is read before the error, yet the output must keep its 9, 9.
  for (const char* bad : {"", "{}", "{1}", "{1,}", "{,2}", "{1,2", "1,2}", "1,2", "{a,b}", "{1,2,3}", "{1,2}x",
                          "{{1,2}}", "{nan,1}", "{inf,1}", "{1;2}"}) {
    SCOPED_TRACE(bad);
    fz::Vec2 v(9, 9);
    EXPECT_FALSE(fz::parsePoint(bad, v));
    EXPECT_EQ(v, fz::Vec2(9, 9));
  }
  fz::Rect r;
  // The first inner pair is the origin and the second the size. The flat form with four numbers in
  // one pair of braces is refused below.
  EXPECT_TRUE(fz::parseRect("{{1,2},{30,40}}", r));
  EXPECT_EQ(r, fz::Rect(1, 2, 30, 40));
  EXPECT_FALSE(fz::parseRect("{{1,2},{30,40}", r));
  EXPECT_FALSE(fz::parseRect("{1,2,30,40}", r));
  fz::Size s;
  EXPECT_TRUE(fz::parseSize("{78,78}", s));
  EXPECT_EQ(s, fz::Size(78, 78));
  EXPECT_FALSE(fz::parseSize("{78}", s));
}
