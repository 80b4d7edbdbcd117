/*
 * Converts text with shifts and masks, keeping no state between calls. utf8ToUtf16 decodes a
 * sequence and then checks the result, while utf16ToUtf8 joins surrogate pairs and leaves the byte
 * layout to appendUtf8. jsonQuoted never decodes: utf8SequenceAt measures a sequence and its bytes
 * are copied as they stand. Both readers of UTF-8 accept the same sequences, so a change to one
 * check belongs in the other too.
 */
#include "engine/base/Utf16.h"

#include <cstdint>

namespace fz {

namespace {

// Does not check cp: a surrogate would come out as three bytes, so the caller has to replace it
// first.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
  // Smallest code point that needs 1, 2 or 3 extra bytes, indexed by that count: C0 80 decodes to
  // 0, below 0x80, and is refused as overlong.
  static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out.push_back(char16_t(c));
      ++i;
      continue;
    }
    // A stray continuation byte or a lead of F8 and up gets 0 and so counts as malformed.
    const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    bool ok = extra > 0 && i + size_t(extra) < n;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = s[i + size_t(k)];
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      // One replacement per bad byte; decoding picks up again at the next one.
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp < 0x10000) {
      out.push_back(char16_t(cp));
    } else {
      cp -= 0x10000;
      // U+1F600 leaves 0xF600 here, which splits into 0x3D and 0x200 and gives D83D DE00.
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
    i += size_t(extra) + 1;
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

namespace {
// The length of the well-formed UTF-8 sequence at `at` (shortest form, no surrogates, at most
// U+10FFFF), 0 when the bytes there are not one.
size_t utf8SequenceAt(const std::string& s, size_t at) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(at);
  const size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
  if (n == 0 || s.size() - at < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(at + i) & 0xC0) != 0x80) return 0;
  // The second byte settles the range: E0 A0 starts at U+0800, and ED A0 would start the
  // surrogates at U+D800.
  if (n == 3 && ((c == 0xE0 && b(at + 1) < 0xA0) || (c == 0xED && b(at + 1) >= 0xA0))) return 0;
  // F0 90 starts at U+10000; F4 90 would be U+110000, past the last code point.
  if (n == 4 && ((c == 0xF0 && b(at + 1) < 0x90) || (c == 0xF4 && b(at + 1) >= 0x90))) return 0;
  return n;
}
}  // namespace

std::string jsonQuoted(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c >= 0x80 ? utf8SequenceAt(text, i) : 1;
    if (c >= 0x80 && n > 0) {
      out.append(text, i, n);
      // The loop's own ++i steps over the last byte.
      i += n - 1;
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x80) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

}  // namespace fz
