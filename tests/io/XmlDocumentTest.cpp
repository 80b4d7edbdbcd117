// The nesting guard in front of rapidxml: it must count the depth rapidxml's recursion reaches on
// any text, or a deep enough file overflows the stack of whoever loads it (maps, plists, sheets).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/io/XmlDocument.h"
#include "tests/io/IoTestSupport.h"

namespace {
std::string nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "<a>";
  return s;
}

// rapidxml's own depth for a text it accepts: its tree, walked.
int treeDepth(const rapidxml::xml_node<>* node) {
  int deepest = 0;
  for (auto* c = node->first_node(); c; c = c->next_sibling()) {
    if (c->type() == rapidxml::node_element) deepest = std::max(deepest, 1 + treeDepth(c));
  }
  return deepest;
}
}  // namespace

// Each text hides 60,000 levels (about 180 KB) from a scanner that does not read XML the way
// rapidxml does; every one of them used to reach the parser and kill the process.
TEST(XmlDocumentTest, DeepNestingBehindOddButLegalSyntaxIsRefused) {
  const std::string deep = nested(60000);
  struct Case { const char* what; std::string text; };
  const Case cases[] = {
      {"unknown <! node with a bracket", "<r><!x[>" + deep},
      {"quote as an element name", "<r><\"/>" + deep},
      {"= and quote as an element name", "<r><=\"/>" + deep},
      {"quote in an attribute name", "<r><a b\"c='1'/>" + deep},
      {"apostrophe as an element name", "<r><'/>" + deep},
      {"plain", "<r>" + deep},
      {"after a comment and CDATA", "<r><!-- <x> --><![CDATA[ ]]>" + deep},
      {"after a DOCTYPE with a subset", "<!DOCTYPE r [<!ENTITY x \"y\">]><r>" + deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fz::XmlDocument doc;
    std::string err;
    EXPECT_FALSE(doc.parse(c.text, err));
    EXPECT_NE(err.find("nested deeper"), std::string::npos) << err;
  }
}

// On texts rapidxml accepts, the guard's depth is the tree's depth: not less (the parser would go
// deeper than checked) and not more (a legal file would be refused).
TEST(XmlDocumentTest, GuardDepthIsTheParsersDepth) {
  const char* texts[] = {
      "<a/>",
      "<a><b><c/></b></a>",
      "<a><\"/><b><c></c></b></a>",
      "<a><!x[><b><c/></b></a>",
      "<a><!DOCTYPE-ish [ ]><b/></a>",
      "<?xml version=\"1.0\"?><!DOCTYPE a [ <!ELEMENT a ANY> ]><a x='>' y=\"'\"><b/>t<![CDATA[<c><d>]]></a>",
      "<a><!-- <b><c><d> --><b/></a>",
      "<a><?pi <b><c> ?><b></b></a>",
      "\xEF\xBB\xBF<a><b/></a>",
      "<a b = 'x' c=\"y\" ><b /></a >",
      "<a>&lt;<b>&#60;</b></a>",
      "<a/><b><c/></b>",
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    std::vector<char> buf(t, t + std::strlen(t) + 1);
    rapidxml::xml_document<> doc;
    ASSERT_NO_THROW(doc.parse<rapidxml::parse_validate_closing_tags>(buf.data()));
    EXPECT_EQ(fz::xmlNestingDepth(t, 1000), treeDepth(&doc));
  }
}

TEST(XmlDocumentTest, DepthLimitIsSixtyFourLevels) {
  auto text = [](int levels) {
    std::string s = nested(levels);
    for (int i = 0; i < levels; ++i) s += "</a>";
    return s;
  };
  fz::XmlDocument doc;
  std::string err;
  EXPECT_TRUE(doc.parse(text(fz::XmlDocument::kMaxDepth), err)) << err;
  EXPECT_FALSE(doc.parse(text(fz::XmlDocument::kMaxDepth + 1), err));
}
