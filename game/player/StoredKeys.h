// The table of every key the game keeps in the stored settings: its name (a "%d" stands for a
// number in a range), whether it goes through SdStore's scrambled form or is written plainly, its
// type and the value a missing key reads as. Used to read any stored value the way the game does.
#pragma once
#include <string>
#include <vector>

class StoredKeys {
 public:
  enum class Type { Int, Bool, String };
  /// How a missing key reads.
  enum class Default { Value, CurrentDate, None };

  struct Entry {
    const char* name;    // may hold one "%d"
    bool scrambled;      // through SdStore; else written directly as bool/int
    Type type;
    Default defaultKind;
    const char* defaultText;  // for Default::Value: "5", "true", ""
    int minIndex = 0;    // range of the "%d" (inclusive)
    int maxIndex = 0;
  };

  /// A value as the game reads it.
  struct Value {
    bool known = false;   // the name is in the table
    bool isNull = false;  // missing, and the table gives no default
    Type type = Type::Int;
    int intValue = 0;
    bool boolValue = false;
    std::string stringValue;
  };

  static const std::vector<Entry>& getTable();
  /// The entry whose name (with "%d" filled from its range) is `name`; nullptr when none.
  static const Entry* find(const std::string& name);
  /// Reads `name` as the game would: scrambled keys decoded through SdStore, plain keys as stored
  /// (ints, bools), a missing key giving the table's default (the current local date for the
  /// calendar keys). known = false for names outside the table.
  static Value read(const std::string& name);
};
