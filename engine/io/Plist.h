// XML property lists (dict, array, string, integer, real, boolean) as the level catalogue and the
// sprite sheets use them, plus the "{x,y}" point syntax found inside their strings. Readers refuse
// oversize, too deep or malformed input with false and one log line; they never throw.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace fz {

class PlistValue {
 public:
  enum class Type { None, String, Integer, Real, Boolean, Array, Dict };
  using Array = std::vector<PlistValue>;
  using Dict = std::map<std::string, PlistValue>;

  Type getType() const { return mType; }
  bool isNone() const { return mType == Type::None; }
  /// Integers and reals formatted (shortest exact text), booleans "true"/"false", "" for containers.
  std::string asString() const;
  /// Strings as C atoi reads them, reals truncated, booleans 0/1; clamped to the int range.
  int asInt() const;
  int64_t asInt64() const;
  /// Strings as C atof reads them.
  double asDouble() const;
  /// Booleans as they are, numbers non-zero, strings "true"/"yes" or a non-zero number.
  bool asBool() const;
  /// Empty array when not an array.
  const Array& asArray() const;
  /// Empty dict when not a dict.
  const Dict& asDict() const;
  /// nullptr when absent or not a dict.
  const PlistValue* find(const std::string& key) const;

  static PlistValue makeString(std::string s);
  static PlistValue makeInt(int64_t v);
  static PlistValue makeReal(double v);
  static PlistValue makeBool(bool v);
  static PlistValue makeArray(Array a);
  static PlistValue makeDict(Dict d);

  bool operator==(const PlistValue& o) const;

 private:
  Type mType = Type::None;
  std::string mString;
  int64_t mInt = 0;
  double mReal = 0;
  bool mBool = false;
  Array mArray;
  Dict mDict;
};

/// False + one log line on malformed, truncated, oversize (>16 MiB) or too deep (>64) input.
bool parsePlist(const std::string& xmlText, PlistValue& out, std::string* error = nullptr);
/// Resolves the name through FileUtils; a missing file logs "missing resource: NAME".
bool loadPlistFile(const std::string& name, PlistValue& out);
/// XML property list text of the value (round-trips through parsePlist).
std::string writePlist(const PlistValue& root);

/// "{x,y}" -> Vec2 (spaces allowed around numbers); false on anything else, out unchanged.
bool parsePoint(const std::string& text, Vec2& out);
/// "{{x,y},{w,h}}".
bool parseRect(const std::string& text, Rect& out);
/// "{w,h}".
bool parseSize(const std::string& text, Size& out);

}  // namespace fz
