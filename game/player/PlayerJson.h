// JSON read-outs of the player's data for the script harness: one stored value as the game reads
// it, the host calls made, and a summary of the profile and the lives timer.
#pragma once
#include <string>
#include <vector>

#include "player/HostBridge.h"

class PlayerJson {
 public:
  /// {"key":K,"value":V}: V a number, boolean or string by the key's type, null when the key is
  /// missing and has no default. Names outside the key table read as stored (text), else null.
  static std::string storedValue(const std::string& key);
  /// [{"method":M,"args":[...]}, ...] in call order.
  static std::string hostCalls(const std::vector<HostBridge::CallRecord>& calls);
  /// {"coins":..,"lives":..,"maxLevel":..,"props":[..],"unlimited":..,"coldTime":..,
  ///  "lifeTimeCount":..,"timer":"mm:ss"}
  static std::string profile();
};
