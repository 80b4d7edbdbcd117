/*
 * Builds short JSON texts from the stored settings, the recorded host calls and the live profile.
 * Each public method fills its own buffer through a rapidjson writer and returns a copy of the
 * text, and strings that may hold arbitrary bytes pass through writeString.
 */
#include "player/PlayerJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "engine/base/Utf16.h"
#include "engine/io/KeyValueStore.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/StoredKeys.h"
#include "player/TimeSystem.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Stored and host text need not be UTF-8; the line printed must be.
void writeString(Writer& w, const std::string& s) {
  // The text comes back already quoted and escaped, so it goes in raw; w.String would escape it a
  // second time.
  const std::string quoted = fz::jsonQuoted(s);
  w.RawValue(quoted.data(), quoted.size(), rapidjson::kStringType);
}

void writeValue(Writer& w, const std::string& key) {
  StoredKeys::Value v = StoredKeys::read(key);
  if (v.known) {
    if (v.isNull) w.Null();
    else if (v.type == StoredKeys::Type::Int) w.Int(v.intValue);
    else if (v.type == StoredKeys::Type::Bool) w.Bool(v.boolValue);
    else writeString(w, v.stringValue);
    return;
  }
  // Not a key of the game: show whatever is stored, plain first, then scrambled.
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  // A plain entry wins over a scrambled one of the same name. The length test is needed because
  // longer names all share the empty key, and an unrelated entry would be shown for them.
  if (store->hasKey(key)) {
    writeString(w, store->getString(key));
  } else if (key.size() <= SdStore::kMaxKeyLength && store->hasKey(SdStore::ecryptKey(key.c_str()))) {
    writeString(w, SdStore::getStringDataFromSD(key.c_str(), ""));
  } else {
    w.Null();
  }
}

}  // namespace

std::string PlayerJson::storedValue(const std::string& key) {
  rapidjson::StringBuffer buf;
  Writer w(buf);
  w.StartObject();
  w.Key("key");
  writeString(w, key);
  w.Key("value");
  writeValue(w, key);
  w.EndObject();
  return buf.GetString();
}

std::string PlayerJson::hostCalls(const std::vector<HostBridge::CallRecord>& calls) {
  rapidjson::StringBuffer buf;
  Writer w(buf);
  w.StartArray();
  for (const HostBridge::CallRecord& c : calls) {
    w.StartObject();
    w.Key("method");
    writeString(w, c.method);
    w.Key("args");
    w.StartArray();
    for (const HostValue& v : c.args) {
      // A host value is an int, a bool or a string, so what fails both tests must be the string.
      if (const int* i = std::get_if<int>(&v)) w.Int(*i);
      else if (const bool* b = std::get_if<bool>(&v)) w.Bool(*b);
      else writeString(w, std::get<std::string>(v));
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  return buf.GetString();
}

std::string PlayerJson::profile() {
  // Creates and loads the profile if nothing has used it yet. Coins and lives come from its
  // memory, the booster counts from the store.
  PlayerInfo* p = PlayerInfo::getInstance();
  rapidjson::StringBuffer buf;
  Writer w(buf);
  w.StartObject();
  w.Key("coins");
  w.Int(p->getCoinNum());
  w.Key("lives");
  w.Int(p->getLifeNum());
  w.Key("maxLevel");
  w.Int(p->getMaxLevel());
  w.Key("props");
  // The order is glass jar, donut, ice. A missing key counts as 3, the same default as in
  // PlayerInfo::reloadPropNums.
  w.StartArray();
  // The stored counts are the true ones (grants and rewards write them directly).
  for (int id = 0; id < PlayerInfo::kPropCount; ++id) w.Int(SdStore::getIntegerDataFromSD(p->getPropKey(id).c_str(), 3));
  w.EndArray();
  w.Key("unlimited");
  w.Bool(TimeSystem::getIsInUnlimitedTime());
  w.Key("coldTime");
  w.Bool(TimeSystem::getIsInColdTime());
  w.Key("lifeTimeCount");
  w.Int(TimeSystem::getCurOneLifeTime());
  // Filled in by the call below; 4 minutes and 7 seconds print as "04:07".
  int minutes = 0, seconds = 0;
  TimeSystem::getCurDisplayTime(minutes, seconds);
  char timer[16];
  std::snprintf(timer, sizeof timer, "%02d:%02d", minutes, seconds);
  w.Key("timer");
  w.String(timer);
  w.EndObject();
  return buf.GetString();
}
