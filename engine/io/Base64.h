// Standard base64 (RFC 4648 alphabet) for the readers: TMX layer data and plist <data>.
#pragma once
#include <string>

namespace fz {

/// Decodes base64, ignoring ASCII whitespace; false on any other byte, bad padding or length.
bool base64Decode(const std::string& text, std::string& out);
std::string base64Encode(const std::string& bytes);

}  // namespace fz
