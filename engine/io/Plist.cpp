/*
 * Turns XML property-list text into a tree of PlistValue and back, and reads brace-delimited
 * number pairs out of strings. parseQuiet has XmlDocument build the node tree, readValue walks it
 * recursively into values, and the result reaches the caller only once the whole tree has been
 * read. parsePlist and loadPlistFile wrap parseQuiet and do the logging. In the other direction
 * writePlist lets writeValue recurse over the tree, relying on the as...() conversions for the
 * text. The point, size and rect parsers share a small cursor scanner that moves a pointer forward
 * through the string.
 */
#include "engine/io/Plist.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XmlDocument.h"

namespace fz {
namespace {
using Node = rapidxml::xml_node<>;

int clampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// C atoi semantics (leading blanks, sign, digits, stop at the first other byte) without its
// undefined behaviour on overflow: too large values saturate.
int64_t atoiLike(const std::string& s) {
  // The blanks skipped are space and the bytes '\t' to '\r', the same set C isspace accepts in the
  // default locale.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // Tested before multiplying, so v * 10 + 9 can never pass INT64_MAX. The value is built
    // positive and negated at the end, which is why a negative overflow has to return INT64_MIN
    // here.
    if (v > (INT64_MAX - 9) / 10) return neg ? INT64_MIN : INT64_MAX;
    v = v * 10 + (s[i] - '0');
  }
  return neg ? -v : v;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::strchr(" \t\r\n", s[b])) ++b;
  while (e > b && std::strchr(" \t\r\n", s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Infinities and NaN get fixed spellings that strtod accepts, so a <real> holding one can be read
// back.
std::string formatReal(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buf[64];
#ifdef __EMSCRIPTEN__
  // The browser's C++ library has no floating-point to_chars: the fewest digits that read back
  // as the same value, which is what to_chars writes too.
  for (int digits = 1; digits <= 17; ++digits) {
    // Tries 1, 2, 3... significant digits until the text parses to the same double: 0.1 stops at
    // one digit, 0.25 at two. 17 digits are enough for any finite double, so the loop ends with an
    // exact text.
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#else
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#endif
}

// Compares by length and bytes because a rapidxml name is a pointer plus a size and need not end
// in a zero byte.
bool nameIs(const Node* n, const char* name) {
  return n->name_size() == std::strlen(name) && std::memcmp(n->name(), name, n->name_size()) == 0;
}

std::string nameOf(const Node* n) { return std::string(n->name(), n->name_size()); }

// Skips siblings that are not elements, such as the whitespace text between tags or comments; null
// when no element is left.
const Node* nextElement(const Node* n) {
  for (n = n->next_sibling(); n && n->type() != rapidxml::node_element; n = n->next_sibling()) {}
  return n;
}
const Node* firstElement(const Node* n) {
  const Node* c = n->first_node();
  while (c && c->type() != rapidxml::node_element) c = c->next_sibling();
  return c;
}

// Converts one element and, through recursion, its children. On failure it fills err and returns
// false without logging, and each caller up the chain stops at once, so the first error found is
// the one reported.
bool readValue(const Node* node, PlistValue& out, int depth, std::string& err) {
  // parseQuiet starts at depth 1 and each container passes depth + 1 to its children, which bounds
  // the recursion and so the stack used by hostile or broken input.
  if (depth > XmlDocument::kMaxDepth) {
    err = "plist nested deeper than 64 levels";
    return false;
  }
  // A date is kept as its plain text, so it becomes a String and would be written back as
  // <string>.
  if (nameIs(node, "string") || nameIs(node, "date")) {
    out = PlistValue::makeString(XmlDocument::textOf(node));
    return true;
  }
  if (nameIs(node, "integer")) {
    std::string t = trim(XmlDocument::textOf(node));
    int64_t v = 0;
    const char* b = t.data();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over by hand.
    if (!t.empty() && *b == '+') ++b;
    auto r = std::from_chars(b, t.data() + t.size(), v);
    // The whole trimmed text must be one number that fits 64 bits: "12px" fails because r.ptr
    // stops at 'p', and an overflowing value fails through r.ec. This is stricter than atoiLike,
    // which accepts both.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) {
      err = "bad <integer> \"" + t.substr(0, 40) + "\"";
      return false;
    }
    out = PlistValue::makeInt(v);
    return true;
  }
  if (nameIs(node, "real")) {
    std::string t = trim(XmlDocument::textOf(node));
    char* end = nullptr;
    errno = 0;
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // The empty case is tested first because strtod was not called then and end is still null.
    if (t.empty() || end != t.c_str() + t.size()) {
      err = "bad <real> \"" + t.substr(0, 40) + "\"";
      return false;
    }
    out = PlistValue::makeReal(v);
    return true;
  }
  if (nameIs(node, "true") || nameIs(node, "false")) {
    out = PlistValue::makeBool(nameIs(node, "true"));
    return true;
  }
  if (nameIs(node, "data")) {
    // Decoded bytes are stored as a String, which may hold zero bytes; the type does not record
    // that they came from <data>.
    std::string bytes;
    if (!base64Decode(XmlDocument::textOf(node), bytes)) {
      err = "bad base64 in <data>";
      return false;
    }
    out = PlistValue::makeString(std::move(bytes));
    return true;
  }
  if (nameIs(node, "array")) {
    PlistValue::Array arr;
    for (const Node* c = firstElement(node); c; c = nextElement(c)) {
      PlistValue v;
      if (!readValue(c, v, depth + 1, err)) return false;
      arr.push_back(std::move(v));
    }
    out = PlistValue::makeArray(std::move(arr));
    return true;
  }
  if (nameIs(node, "dict")) {
    PlistValue::Dict dict;
    // Keys and values are sibling elements in turn, so each pass consumes two: c is the key, v the
    // value after it.
    for (const Node* c = firstElement(node); c; c = nextElement(c)) {
      if (!nameIs(c, "key")) {
        err = "<" + nameOf(c) + "> where a <key> was expected in <dict>";
        return false;
      }
      std::string key = XmlDocument::textOf(c);
      const Node* v = nextElement(c);
      if (!v) {
        err = "<key>" + key.substr(0, 40) + "</key> without a value";
        return false;
      }
      PlistValue value;
      if (!readValue(v, value, depth + 1, err)) return false;
      dict[key] = std::move(value);  // a repeated key keeps its last value
      // Moves onto the value so that the loop's own step lands on the next key.
      c = v;
    }
    out = PlistValue::makeDict(std::move(dict));
    return true;
  }
  err = "unknown plist element <" + nameOf(node) + ">";
  return false;
}

// Leaves logging to its callers, so that loadPlistFile can put the file name in its single line.
// out is assigned only after everything has succeeded and keeps its old value otherwise.
bool parseQuiet(const std::string& xmlText, PlistValue& out, std::string& err) {
  XmlDocument doc;
  if (!doc.parse(xmlText, err)) return false;
  const Node* root = doc.getRootElement();
  const Node* valueNode = root;
  // The <plist> wrapper is optional: with any other root, that element itself is read as the
  // value.
  if (nameIs(root, "plist")) {
    valueNode = firstElement(root);
    if (!valueNode) {
      err = "empty <plist>";
      return false;
    }
    if (nextElement(valueNode)) {
      err = "more than one value in <plist>";
      return false;
    }
  }
  PlistValue v;
  if (!readValue(valueNode, v, 1, err)) return false;
  out = std::move(v);
  return true;
}

void escapeXml(const std::string& s, std::string& out) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // XML parsers may turn a raw carriage return into a newline, so it is written as a character
      // reference to survive reading.
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
}

// Appends v as one element at the given indent, ending in a newline; containers recurse with
// indent + 1.
void writeValue(const PlistValue& v, int indent, std::string& out) {
  std::string pad(size_t(indent), '\t');
  out += pad;
  switch (v.getType()) {
    // None has no element of its own: it is written as an empty <string> and reads back as a
    // String, not as None.
    case PlistValue::Type::None:
    case PlistValue::Type::String:
      // A NUL byte cannot stand in XML text (the reader refuses it): such bytes, which <data>
      // and "&#0;" can bring in, are written back as <data>, which reads as the same string.
      if (v.asString().find('\0') != std::string::npos) {
        out += "<data>" + base64Encode(v.asString()) + "</data>\n";
        break;
      }
      out += "<string>";
      escapeXml(v.asString(), out);
      out += "</string>\n";
      break;
    case PlistValue::Type::Integer: out += "<integer>" + v.asString() + "</integer>\n"; break;
    // The tag carries the type, so 1.0 written as "1" still comes back as a Real.
    case PlistValue::Type::Real: out += "<real>" + v.asString() + "</real>\n"; break;
    case PlistValue::Type::Boolean: out += v.asBool() ? "<true/>\n" : "<false/>\n"; break;
    case PlistValue::Type::Array:
      if (v.asArray().empty()) { out += "<array/>\n"; break; }
      out += "<array>\n";
      for (const auto& e : v.asArray()) writeValue(e, indent + 1, out);
      out += pad + "</array>\n";
      break;
    case PlistValue::Type::Dict:
      if (v.asDict().empty()) { out += "<dict/>\n"; break; }
      out += "<dict>\n";
      for (const auto& [key, e] : v.asDict()) {
        out += pad + "\t<key>";
        escapeXml(key, out);
        out += "</key>\n";
        writeValue(e, indent + 1, out);
      }
      out += pad + "</dict>\n";
      break;
  }
}

// Reads one number at p (after optional spaces), advancing p; false when there is none.
bool readNumber(const char*& p, const char* end, float& out) {
  while (p < end && *p == ' ') ++p;
  if (p >= end) return false;
  // strtod needs zero-terminated text, so the rest of the range is copied. For "12,34}" it stops
  // at the comma, and p advances by the two characters used.
  std::string buf(p, size_t(end - p));
  char* stop = nullptr;
  double v = std::strtod(buf.c_str(), &stop);
  // strtod also accepts "nan" and "inf"; neither is a usable coordinate, so both are refused.
  if (stop == buf.c_str() || !std::isfinite(v)) return false;
  p += stop - buf.c_str();
  while (p < end && *p == ' ') ++p;
  out = float(v);
  return true;
}

// Skips spaces, then consumes c. On a mismatch p may already have passed the spaces, which is
// harmless as the callers give up on the first false.
bool expect(const char*& p, const char* end, char c) {
  while (p < end && *p == ' ') ++p;
  if (p >= end || *p != c) return false;
  ++p;
  return true;
}

// May have set a when it fails later on, so callers read into locals and copy out only on success.
bool readPair(const char*& p, const char* end, float& a, float& b) {
  return expect(p, end, '{') && readNumber(p, end, a) && expect(p, end, ',') && readNumber(p, end, b) &&
         expect(p, end, '}');
}

bool atEnd(const char* p, const char* end) {
  while (p < end && *p == ' ') ++p;
  return p == end;
}
}  // namespace

std::string PlistValue::asString() const {
  switch (mType) {
    case Type::String: return mString;
    case Type::Integer: return std::to_string(mInt);
    case Type::Real: return formatReal(mReal);
    case Type::Boolean: return mBool ? "true" : "false";
    default: return "";
  }
}

int64_t PlistValue::asInt64() const {
  switch (mType) {
    case Type::String: return atoiLike(mString);
    case Type::Integer: return mInt;
    case Type::Real:
      if (std::isnan(mReal)) return 0;
      // Converting a double outside the int64_t range is undefined, so values are saturated
      // slightly inside the limit of about 9.223e18. Within it the cast truncates towards zero:
      // -3.9 gives -3.
      if (mReal >= 9.2e18) return INT64_MAX;
      if (mReal <= -9.2e18) return INT64_MIN;
      return int64_t(mReal);
    case Type::Boolean: return mBool ? 1 : 0;
    default: return 0;
  }
}

int PlistValue::asInt() const {
  if (mType == Type::Real) {
    if (std::isnan(mReal)) return 0;
    // Clamped while still a double, so the cast is always in range: 3e9 gives 2147483647.
    return int(std::clamp(mReal, double(INT_MIN), double(INT_MAX)));
  }
  return clampToInt(asInt64());
}

double PlistValue::asDouble() const {
  switch (mType) {
    case Type::String: return std::atof(mString.c_str());
    case Type::Integer: return double(mInt);
    case Type::Real: return mReal;
    case Type::Boolean: return mBool ? 1 : 0;
    default: return 0;
  }
}

bool PlistValue::asBool() const {
  switch (mType) {
    // The words are case-sensitive and the number is read as an integer: "2x" is true, while
    // "True" and "0.5" are false.
    case Type::String: return mString == "true" || mString == "yes" || mString == "YES" || atoiLike(mString) != 0;
    case Type::Integer: return mInt != 0;
    case Type::Real: return mReal != 0;
    case Type::Boolean: return mBool;
    default: return false;
  }
}

const PlistValue::Array& PlistValue::asArray() const {
  // One shared empty container lets a reference be returned for other types too, so callers can
  // loop without checking the type first.
  static const Array empty;
  return mType == Type::Array ? mArray : empty;
}

const PlistValue::Dict& PlistValue::asDict() const {
  static const Dict empty;
  return mType == Type::Dict ? mDict : empty;
}

// The pointer refers into this value's own dict, so it must not be used after the entry or this
// value is replaced or destroyed.
const PlistValue* PlistValue::find(const std::string& key) const {
  if (mType != Type::Dict) return nullptr;
  auto it = mDict.find(key);
  return it == mDict.end() ? nullptr : &it->second;
}

// Each maker sets the type and the one field that belongs to it; the other fields keep their
// defaults and are not read for that type.
PlistValue PlistValue::makeString(std::string s) { PlistValue v; v.mType = Type::String; v.mString = std::move(s); return v; }
PlistValue PlistValue::makeInt(int64_t i) { PlistValue v; v.mType = Type::Integer; v.mInt = i; return v; }
PlistValue PlistValue::makeReal(double d) { PlistValue v; v.mType = Type::Real; v.mReal = d; return v; }
PlistValue PlistValue::makeBool(bool b) { PlistValue v; v.mType = Type::Boolean; v.mBool = b; return v; }
PlistValue PlistValue::makeArray(Array a) { PlistValue v; v.mType = Type::Array; v.mArray = std::move(a); return v; }
PlistValue PlistValue::makeDict(Dict d) { PlistValue v; v.mType = Type::Dict; v.mDict = std::move(d); return v; }

// Types must match exactly, so Integer 1 differs from Real 1.0. Arrays and dicts compare their
// elements through this same operator.
bool PlistValue::operator==(const PlistValue& o) const {
  if (mType != o.mType) return false;
  switch (mType) {
    case Type::None: return true;
    case Type::String: return mString == o.mString;
    case Type::Integer: return mInt == o.mInt;
    // NaN counts as equal to NaN here, unlike in plain double comparison, so a tree holding one
    // still equals its copy.
    case Type::Real: return mReal == o.mReal || (std::isnan(mReal) && std::isnan(o.mReal));
    case Type::Boolean: return mBool == o.mBool;
    case Type::Array: return mArray == o.mArray;
    case Type::Dict: return mDict == o.mDict;
  }
  return false;
}

// error is written only on failure, and out is then left as it was.
bool parsePlist(const std::string& xmlText, PlistValue& out, std::string* error) {
  std::string err;
  if (parseQuiet(xmlText, out, err)) return true;
  logDebug("plist: %s", err.c_str());
  if (error) *error = err;
  return false;
}

bool loadPlistFile(const std::string& name, PlistValue& out) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    logMissingResource(name);
    return false;
  }
  std::string text;
  // The size cap is handed to the read itself, so an oversize file is refused before any parsing.
  if (!FileUtils::readFile(path, text, XmlDocument::kMaxBytes)) {
    logDebug("plist %s: unreadable or over 16 MiB", name.c_str());
    return false;
  }
  std::string err;
  if (parseQuiet(text, out, err)) return true;
  logDebug("plist %s: %s", name.c_str(), err.c_str());
  return false;
}

std::string writePlist(const PlistValue& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  writeValue(root, 0, out);
  out += "</plist>\n";
  return out;
}

bool parsePoint(const std::string& text, Vec2& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  float x, y;
  // atEnd refuses anything but spaces after the closing brace, so "{1,2}x" fails.
  if (!readPair(p, end, x, y) || !atEnd(p, end)) return false;
  out = Vec2(x, y);
  return true;
}

bool parseSize(const std::string& text, Size& out) {
  Vec2 v;
  // Same syntax as a point, with x taken as the width and y as the height.
  if (!parsePoint(text, v)) return false;
  out = Size(v.x, v.y);
  return true;
}

bool parseRect(const std::string& text, Rect& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  float x, y, w, h;
  // For "{{1,2},{3,4}}" the outer brace is consumed first, then the pair 1,2, the comma, the pair
  // 3,4 and the last brace. The order of the calls is the grammar, and the first mismatch ends it.
  if (!expect(p, end, '{') || !readPair(p, end, x, y) || !expect(p, end, ',') || !readPair(p, end, w, h) ||
      !expect(p, end, '}') || !atEnd(p, end))
    return false;
  out = Rect(x, y, w, h);
  return true;
}

}  // namespace fz
