// One parsed XML text for the plist and TMX readers. Checks the limits before rapidxml sees the
// text (size, NUL bytes, nesting depth: rapidxml recurses per level and would overflow the stack
// on hostile input) and turns rapidxml's parse errors into a message instead of an exception.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <rapidxml.hpp>

namespace fz {

class XmlDocument {
 public:
  static constexpr size_t kMaxBytes = 16u << 20;
  static constexpr int kMaxDepth = 64;

  /// False with a one-line reason in err on oversize, too deep or malformed text.
  bool parse(const std::string& text, std::string& err);
  /// The first element at the top level, or nullptr.
  rapidxml::xml_node<>* getRootElement() const;

  /// The text of an element: its data and CDATA children joined.
  static std::string textOf(const rapidxml::xml_node<>* node);
  /// An attribute's value, or def when absent.
  static std::string attribute(const rapidxml::xml_node<>* node, const char* name, const std::string& def = "");

 private:
  std::vector<char> mBuffer;  // rapidxml parses in place and keeps pointers into it
  std::unique_ptr<rapidxml::xml_document<>> mDoc;
};

/// Deepest element nesting (a leaf counts as a level) rapidxml would reach on the text, counted without building a tree:
/// the same grammar and character tables, stopping where rapidxml would stop with an error, and
/// returning as soon as the depth passes stopAbove.
int xmlNestingDepth(const std::string& text, int stopAbove);

}  // namespace fz
