// The XML nesting guard against rapidxml itself: on every text rapidxml accepts, the depth the
// guard counts must be the depth of the tree (less would let the parser recurse past the limit).
#include <algorithm>
#include <climits>

#include "FuzzTarget.h"
#include "engine/base/Log.h"
#include "engine/io/XmlDocument.h"
#include "tests/support/Reproducers.h"

namespace {
int treeDepth(const rapidxml::xml_node<>* node) {
  int deepest = 0;
  for (auto* c = node->first_node(); c; c = c->next_sibling()) {
    if (c->type() == rapidxml::node_element) deepest = std::max(deepest, 1 + treeDepth(c));
  }
  return deepest;
}
}  // namespace

std::vector<std::string> fuzzGeneratedInputs() { return fzrepro::deepXmlBypasses("r"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);
  (void)quiet;
  const std::string text = fuzzText(data, size);
  fz::XmlDocument guarded;
  std::string err;
  guarded.parse(text, err);  // the real entry: must never crash whatever the depth
  if (text.find('\0') != std::string::npos) return 0;
  const int guard = fz::xmlNestingDepth(text, INT_MAX);
  if (guard > 2000) return 0;  // rapidxml alone would recurse that deep: only the guard may see it
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  rapidxml::xml_document<> doc;
  try {
    doc.parse<rapidxml::parse_validate_closing_tags>(buf.data());
  } catch (const rapidxml::parse_error&) {
    return 0;
  }
  FUZZ_CHECK(treeDepth(&doc) == guard);
  return 0;
}
