#include "engine/io/XmlDocument.h"

#include <cstring>

namespace fz {

int xmlNestingDepth(const std::string& text, int stopAbove) {
  // This walks the text with rapidxml's own grammar and character tables (the flags parse() uses:
  // comments, declarations, PIs and DOCTYPE skipped), so the depth it counts is the depth
  // rapidxml's recursion would reach. Where rapidxml would throw, the walk stops too: the parser
  // never gets deeper than that point. A looser scanner disagreed with the parser on odd but
  // legal names (a quote is a name character to rapidxml) and on unknown "<!" nodes.
  using Tables = rapidxml::internal::lookup_tables<0>;
  auto isSpace = [](char c) { return Tables::lookup_whitespace[static_cast<unsigned char>(c)] != 0; };
  auto isName = [](char c) { return Tables::lookup_node_name[static_cast<unsigned char>(c)] != 0; };
  auto isAttrName = [](char c) { return Tables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0; };
  const char* p = text.c_str();  // rapidxml stops at the first NUL, and so does this walk
  auto skipPast = [&p](const char* end) {
    const char* at = std::strstr(p, end);
    if (!at) return false;
    p = at + std::strlen(end);
    return true;
  };
  int depth = 0, deepest = 0;
  if (static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
      static_cast<unsigned char>(p[2]) == 0xBF)
    p += 3;
  while (true) {
    if (depth == 0) {  // between top-level nodes only whitespace may stand
      while (isSpace(*p)) ++p;
      if (*p != '<') break;
    } else {  // element contents: data runs to the next '<'
      while (*p && *p != '<') ++p;
      if (!*p) break;
    }
    ++p;  // '<'
    if (*p == '/') {
      if (depth == 0) break;  // rapidxml: "expected element name"
      ++p;
      while (isName(*p)) ++p;
      while (isSpace(*p)) ++p;
      if (*p != '>') break;
      ++p;
      --depth;
      continue;
    }
    if (*p == '?') {  // XML declaration and PIs alike run to "?>"
      ++p;
      if (!skipPast("?>")) break;
      continue;
    }
    if (*p == '!') {
      if (p[1] == '-' && p[2] == '-') {
        p += 3;
        if (!skipPast("-->")) break;
        continue;
      }
      if (std::strncmp(p + 1, "[CDATA[", 7) == 0) {
        p += 8;
        if (!skipPast("]]>")) break;
        continue;
      }
      if (std::strncmp(p + 1, "DOCTYPE", 7) == 0 && isSpace(p[8])) {
        p += 9;
        bool ok = true;
        while (ok && *p != '>') {
          if (*p == '\0') {
            ok = false;
          } else if (*p == '[') {
            ++p;
            for (int brackets = 1; brackets > 0; ++p) {
              if (*p == '[') ++brackets;
              else if (*p == ']') --brackets;
              else if (*p == '\0') { ok = false; break; }
            }
          } else {
            ++p;
          }
        }
        if (!ok) break;
        ++p;
        continue;
      }
      // Any other "<!" node ends at the first '>', brackets or not.
      while (*p && *p != '>') ++p;
      if (!*p) break;
      ++p;
      continue;
    }
    // An element: name, attributes, then "/>" or ">".
    const char* name = p;
    while (isName(*p)) ++p;
    if (p == name) break;
    while (isSpace(*p)) ++p;
    bool ok = true;
    while (ok && isAttrName(*p)) {
      while (isAttrName(*p)) ++p;
      while (isSpace(*p)) ++p;
      if (*p != '=') { ok = false; break; }
      ++p;
      while (isSpace(*p)) ++p;
      char quote = *p;
      if (quote != '"' && quote != '\'') { ok = false; break; }
      ++p;
      while (*p && *p != quote) ++p;
      if (*p != quote) { ok = false; break; }
      ++p;
      while (isSpace(*p)) ++p;
    }
    if (!ok) break;
    if (*p == '>') {
      ++p;
      if (++depth > deepest) deepest = depth;
      if (deepest > stopAbove) return deepest;
    } else if (p[0] == '/' && p[1] == '>') {
      // A leaf is a level of the tree too (rapidxml's frame for it is just shallower).
      if (depth + 1 > deepest) deepest = depth + 1;
      if (deepest > stopAbove) return deepest;
      p += 2;
    } else {
      break;
    }
  }
  return deepest;
}

bool XmlDocument::parse(const std::string& text, std::string& err) {
  mDoc.reset();
  mBuffer.clear();
  if (text.size() > kMaxBytes) {
    err = "input of " + std::to_string(text.size()) + " bytes is over the 16 MiB limit";
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    err = "NUL byte in XML text";
    return false;
  }
  if (xmlNestingDepth(text, kMaxDepth) > kMaxDepth) {
    err = "XML nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  mBuffer.assign(text.begin(), text.end());
  mBuffer.push_back('\0');
  mDoc = std::make_unique<rapidxml::xml_document<>>();
  try {
    mDoc->parse<rapidxml::parse_validate_closing_tags>(mBuffer.data());
  } catch (const rapidxml::parse_error& e) {
    err = std::string("malformed XML: ") + e.what();
    mDoc.reset();
    return false;
  }
  if (!getRootElement()) {
    err = "no root element";
    mDoc.reset();
    return false;
  }
  return true;
}

rapidxml::xml_node<>* XmlDocument::getRootElement() const {
  if (!mDoc) return nullptr;
  return mDoc->first_node();
}

std::string XmlDocument::textOf(const rapidxml::xml_node<>* node) {
  std::string out;
  for (auto* c = node->first_node(); c; c = c->next_sibling()) {
    if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata) {
      out.append(c->value(), c->value_size());
    }
  }
  return out;
}

std::string XmlDocument::attribute(const rapidxml::xml_node<>* node, const char* name, const std::string& def) {
  auto* a = node->first_attribute(name);
  if (!a) return def;
  return std::string(a->value(), a->value_size());
}

}  // namespace fz
