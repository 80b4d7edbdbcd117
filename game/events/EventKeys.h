// The plain stored keys of the daily reward, the Spring event and the gift package, read and
// written the way the rest of the game reads them. Every write is flushed at once, so a reward
// taken or a play spent is on disk the moment it happens.
#pragma once

class EventKeys {
 public:
  static int getInt(const char* key, int def);
  /// Stores the integer and flushes the store.
  static void setInt(const char* key, int value);
  /// Adds `delta` to the stored integer (missing counts as `def`) and answers the new value.
  static int addInt(const char* key, int delta, int def);
  static bool getBool(const char* key, bool def);
  /// Stores the flag and flushes the store.
  static void setBool(const char* key, bool value);

  /// Adds to a booster count of the scrambled store (default 3) and keeps PlayerInfo's cache in
  /// step; `propKey` is "prop_bottle", "prop_donut" or "prop_ice".
  static void addProp(const char* propKey, int delta);
};
