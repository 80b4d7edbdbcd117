/*
 * Plain keys go through KeyValueStore, where both setters flush right after writing and addInt
 * keeps that rule by storing through setInt. Booster counts take a separate path through SdStore.
 */
#include "events/EventKeys.h"

#include "engine/io/KeyValueStore.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"

namespace {
fz::KeyValueStore* store() { return fz::KeyValueStore::getInstance(); }
}  // namespace

int EventKeys::getInt(const char* key, int def) { return store()->getInt(key, def); }

void EventKeys::setInt(const char* key, int value) {
  store()->setInt(key, value);
  store()->flush();
}

int EventKeys::addInt(const char* key, int delta, int def) {
  // A stored value near the limits must not overflow: the sum stays within an int.
  int value = SdStore::addClamped(getInt(key, def), delta);
  setInt(key, value);
  return value;
}

bool EventKeys::getBool(const char* key, bool def) { return store()->getBool(key, def); }

void EventKeys::setBool(const char* key, bool value) {
  store()->setBool(key, value);
  store()->flush();
}

void EventKeys::addProp(const char* propKey, int delta) {
  // The stock is written before the reload so that PlayerInfo picks up the new count. With nothing
  // stored, a delta of 1 gives 3 + 1 = 4.
  SdStore::saveIntegerDataToSD(propKey, SdStore::addClamped(SdStore::getIntegerDataFromSD(propKey, 3, 0, INT_MAX), delta, 0));
  PlayerInfo::getInstance()->reloadPropNums();
}
