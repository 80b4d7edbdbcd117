// Text handed to the Java host: UTF-8 to UTF-16 and back, including what "modified UTF-8" would
// garble (a NUL, characters beyond the first plane) and malformed input from outside.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Utf16.h"

using fz::utf16ToUtf8;
using fz::utf8ToUtf16;

TEST(Utf16, WellFormedTextRoundTrips) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"start", u"start"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x8D\xA9", u"\U0001F369"},  // beyond the first plane: a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"\x80", u"\uFFFD"},                          // a continuation byte alone
      {"a\xC3", u"a\uFFFD"},                        // cut off at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xFF" "ok", u"\uFFFDok"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
  // Lone surrogates from the Java side.
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD83C))), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDC00), u'x'}), "\xEF\xBF\xBDx");
  EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD83C), u'x'}), "\xEF\xBF\xBDx");
}
