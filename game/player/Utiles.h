// Text helpers shared by the screens that show authored texts (the tutorial, the gift package).
#pragma once
#include <string>

class Utiles {
 public:
  /// The game's texts are authored in UTF-8 already, so they pass through unchanged.
  static std::string gbk_2_utf8(const std::string& text) { return text; }
};
