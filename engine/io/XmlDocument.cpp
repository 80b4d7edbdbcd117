#include "engine/io/XmlDocument.h"

#include <cstring>

namespace fz {

int xmlNestingDepth(const std::string& text, int stopAbove) {
  int depth = 0, deepest = 0;
  size_t i = 0, n = text.size();
  auto skipPast = [&](const char* end) {
    size_t at = text.find(end, i);
    i = at == std::string::npos ? n : at + std::strlen(end);
  };
  while (i < n) {
    if (text[i] != '<') { ++i; continue; }
    if (text.compare(i, 4, "<!--") == 0) { skipPast("-->"); continue; }
    if (text.compare(i, 9, "<![CDATA[") == 0) { skipPast("]]>"); continue; }
    if (text.compare(i, 2, "<?") == 0) { skipPast("?>"); continue; }
    if (text.compare(i, 2, "<!") == 0) {
      // DOCTYPE, possibly with an internal subset in brackets.
      int brackets = 0;
      for (++i; i < n; ++i) {
        if (text[i] == '[') ++brackets;
        else if (text[i] == ']') --brackets;
        else if (text[i] == '>' && brackets <= 0) { ++i; break; }
      }
      continue;
    }
    if (text.compare(i, 2, "</") == 0) {
      --depth;
      skipPast(">");
      continue;
    }
    // Start tag: find its end outside quoted attribute values.
    char quote = 0;
    size_t j = i + 1;
    for (; j < n; ++j) {
      char c = text[j];
      if (quote) { if (c == quote) quote = 0; continue; }
      if (c == '"' || c == '\'') quote = c;
      else if (c == '>') break;
    }
    bool selfClosing = j < n && j > i && text[j - 1] == '/';
    if (!selfClosing) {
      ++depth;
      if (depth > deepest) deepest = depth;
      if (deepest > stopAbove) return deepest;
    }
    i = j + 1;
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
