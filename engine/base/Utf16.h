// UTF-8 and UTF-16 text, converted both ways. The Java host speaks UTF-16 (its strings' own
// form); handing it our UTF-8 through its "modified UTF-8" entry points would garble a NUL or any
// character beyond the first plane, so text crosses that boundary through these two functions.
#pragma once
#include <string>

namespace fz {

/// UTF-8 to UTF-16; each malformed byte (bad lead, cut-off or overlong sequence, encoded
/// surrogate, beyond U+10FFFF) becomes one U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);
/// The text as a JSON string literal, quotes included, that is UTF-8 whatever the bytes: control
/// characters, quote and backslash are escaped, well-formed UTF-8 is kept as it is, and every
/// other byte is written as the code point of its value (FF as \u00ff).
std::string jsonQuoted(const std::string& text);

}  // namespace fz
