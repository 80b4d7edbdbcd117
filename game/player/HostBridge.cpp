/*
 * Connects the game to the host in both directions. Outgoing calls pass through invoke, which
 * finds the method in the call table, records the call in a bounded journal and hands it to the
 * current host, if one is set. Results of purchases and videos come back through the two
 * callbacks, which turn a success into a pack name for grantPack. That function writes the pack's
 * contents to the player's stored data, then sends the refresh events, then tells the listener.
 * Host, journal and listener are shared by the whole process.
 */
#include "player/HostBridge.h"

#include <deque>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/KeyValueStore.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"

namespace {

using C = HostClass;

// The one table of host calls. A JNI host looks each method up by class path, name and signature
// at the moment of the call, so this table is all it needs to know.
const std::vector<HostMethod> kHostCallTable = {
    {C::GameService, "DialogTount", "(I)V"},
    {C::GameService, "gameLevelStart", "(I)V"},
    {C::GameService, "gameLevelEnd", "(IZ)V"},
    {C::GameService, "gamePause", "()V"},
    {C::GameService, "gameShare", "()V"},
    {C::GameService, "showGameBanner", "(Z)V"},
    {C::GameService, "GameUserGold", "(II)V"},
    {C::GameService, "GameAllUserConsume", "(II)V"},
    {C::GameService, "GameExtraBonus", "(III)V"},
    {C::Activity, "showBanner", "(I)V"},
    {C::Activity, "closeBanner", "()V"},
    {C::Activity, "showNative", "(Ljava/lang/String;I)V"},
    {C::Activity, "hideNative", "(Ljava/lang/String;)V"},
    {C::Activity, "showFullAd", "(Ljava/lang/String;)V"},
    {C::Activity, "doBilling", "(I)V"},
    {C::Activity, "showRewardVideo", "(I)V"},
    {C::Activity, "getExtraData", "()Ljava/lang/String;"},
    {C::Activity, "openUrl", "(Ljava/lang/String;)V"},
    {C::Activity, "gameEnd", "()V"},
    {C::Activity, "showRate", "()V"},
};

// Pack 4 ("mixprop1", the shop's special offer) is sold for real money but had no grant of its
// own; it gives 2 of each booster and 200 coins so that a paid purchase never gives nothing.
const std::vector<HostBridge::Pack> kPackTable = {
    {0, "gold100", 100, 0, {0, 0, 0}, false, false},
    {1, "gold200", 200, 0, {0, 0, 0}, false, false},
    {2, "gold400", 500, 0, {0, 0, 0}, false, false},
    {3, "gold1000", 1000, 0, {0, 0, 0}, false, false},
    {4, "mixprop1", 200, 0, {2, 2, 2}, false, false},
    {5, "mixprop2", 100, 5, {0, 2, 0}, false, true},
    {6, "mixprop3", 0, 0, {3, 3, 3}, false, true},
    {7, "mixprop4", 250, 0, {3, 0, 0}, true, true},
    {-1, "gold10", 10, 0, {0, 0, 0}, false, false},
};

// Borrowed, not owned: whoever sets a host keeps it alive until another or nullptr is set.
Host* sHost = nullptr;
std::deque<HostBridge::CallRecord> sJournal;
std::function<void(const std::string&)> sGrantListener;

void sendEvent(const char* name) {
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

}  // namespace

void HostBridge::setHost(Host* host) { sHost = host; }
Host* HostBridge::getHost() { return sHost; }

// Class paths are written with slashes, the form JNI's class lookup takes.
const char* HostBridge::getClassPath(HostClass hostClass) {
  return hostClass == HostClass::GameService ? "com/mossgig/GameJni" : "com/mossgig/fizzlemoor/GameActivity";
}

const std::vector<HostMethod>& HostBridge::getHostCallTable() { return kHostCallTable; }

// The search goes by name alone, so names in the table must stay unique; an overload with another
// signature would never be found. The pointer stays valid because the table is constant.
const HostMethod* HostBridge::findHostMethod(const std::string& name) {
  for (const HostMethod& m : kHostCallTable)
    if (name == m.name) return &m;
  return nullptr;
}

// Arguments must follow the order and types of the table's signature, as nothing here compares
// them. A name missing from the table is logged but neither journaled nor sent.
void HostBridge::invoke(const char* method, std::vector<HostValue> args, std::string* textResult) {
  const HostMethod* m = findHostMethod(method);
  if (!m) {
    fz::logDebug("host: %s is not in the host call table", method);
    return;
  }
  // Dropping the oldest record before adding one keeps the journal within kJournalLimit when
  // nobody takes it.
  if (sJournal.size() >= kJournalLimit) sJournal.pop_front();
  sJournal.push_back({method, args});
  // The journal is filled before this test, so calls are recorded even with no host. textResult
  // then stays as the caller passed it.
  if (!sHost) return;
  if (!sHost->call(*m, args, textResult)) {
    // A host without this method: the game goes on as if nothing was asked.
    if (textResult) textResult->clear();
  }
}

// Hands over the records oldest first and empties the journal, so each record is returned once.
std::vector<HostBridge::CallRecord> HostBridge::takeCallJournal() {
  std::vector<CallRecord> out(sJournal.begin(), sJournal.end());
  sJournal.clear();
  return out;
}

void HostBridge::DialogTount(int message) { invoke("DialogTount", {message}); }
void HostBridge::gameLevelStart(int level) { invoke("gameLevelStart", {level}); }
// The variant's alternative follows from the parameter's type: won must remain a bool to match the
// "Z" in the signature, since an int would travel as "I".
void HostBridge::gameLevelEnd(int level, bool won) { invoke("gameLevelEnd", {level, won}); }
void HostBridge::gamePause() { invoke("gamePause", {}); }
void HostBridge::gameShare() { invoke("gameShare", {}); }

void HostBridge::showGameBanner(bool show) {
  invoke("showGameBanner", {show});
  showBanner(4);
}

void HostBridge::GameUserGold(int type, int coins) {
  fz::logDebug("host: GameUserGold type %d coins %d", type, coins);
  invoke("GameUserGold", {type, coins});
}

void HostBridge::GameAllUserConsume(int type, int coins) {
  fz::logDebug("host: GameAllUserConsume type %d coins %d", type, coins);
  invoke("GameAllUserConsume", {type, coins});
}

void HostBridge::GameExtraBonus(int source, int kind, int amount) {
  fz::logDebug("host: GameExtraBonus source %d kind %d amount %d", source, kind, amount);
  invoke("GameExtraBonus", {source, kind, amount});
}

void HostBridge::showBanner(int position) { invoke("showBanner", {position}); }
void HostBridge::closeBanner() { invoke("closeBanner", {}); }
void HostBridge::showNative(const std::string& name, int position) { invoke("showNative", {name, position}); }
void HostBridge::hideNative(const std::string& name) { invoke("hideNative", {name}); }
void HostBridge::showFullAd(const std::string& name) { invoke("showFullAd", {name}); }
void HostBridge::doBilling(int purchase) { invoke("doBilling", {purchase}); }
void HostBridge::showRewardVideo(int value) { invoke("showRewardVideo", {value}); }

// The text starts empty and stays so without a host, so "" stands for no host, no data and data
// over the limit alike.
std::string HostBridge::getExtraData() {
  std::string text;
  invoke("getExtraData", {}, &text);
  // Whatever the host sends, the game keeps parts of it in the store: a few KB is all a promotion
  // needs, and a value of megabytes once made a store too large to read back.
  if (text.size() > kMaxExtraDataBytes) {
    fz::logDebug("host: extra data of %zu bytes is over %zu and ignored", text.size(), kMaxExtraDataBytes);
    return "";
  }
  return text;
}

void HostBridge::openUrl(const std::string& link) { invoke("openUrl", {link}); }
void HostBridge::gameEnd() { invoke("gameEnd", {}); }
void HostBridge::showRate() { invoke("showRate", {}); }

const std::vector<HostBridge::Pack>& HostBridge::getPackTable() { return kPackTable; }

const HostBridge::Pack* HostBridge::findPack(const std::string& name) {
  for (const Pack& p : kPackTable)
    if (name == p.name) return &p;
  return nullptr;
}

// There is one listener at a time: a new one replaces the last, and an empty function turns the
// notice off.
void HostBridge::setGrantListener(std::function<void(const std::string&)> listener) {
  sGrantListener = std::move(listener);
}

// An unknown name changes nothing and returns false. Otherwise each part of the pack is applied
// only when its field is set: "mixprop2" gives 5 lives, 2 of booster 1, 100 coins and the badge.
bool HostBridge::grantPack(const std::string& name) {
  const Pack* pack = findPack(name);
  if (!pack) {
    fz::logDebug("host: no pack named %s, nothing granted", name.c_str());
    return false;
  }
  PlayerInfo* player = PlayerInfo::getInstance();
  if (pack->lives > 0) player->addLife(pack->lives);
  bool props = false;
  for (int i = 0; i < 3; ++i) {
    // A zero entry leaves that booster's stored count unwritten.
    if (pack->propArr[i] == 0) continue;
    const std::string key = player->getPropKey(i);
    SdStore::saveIntegerDataToSD(key.c_str(), SdStore::addClamped(SdStore::getIntegerDataFromSD(key.c_str(), 3, 0, INT_MAX), pack->propArr[i], 0));
    props = true;
  }
  // The counts went straight to the store, so the player object has to reload them, once after the
  // loop and before the refresh events below.
  if (props) player->reloadPropNums();
  if (pack->unlimitedLives) {
    SdStore::saveIntegerDataToSD("is_in_unlimited", 1);
    TimeSystem::startUnlimitedLivesMode();
  }
  if (pack->coins != 0) player->addCoin(pack->coins);
  if (pack->badge) {
    fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
    store->setBool("dayLoadIconCanJump", true);
    store->flush();
  }
  // Whichever screen runs shows the new coins and booster counts: the map listens to the first,
  // the level scene's booster bar to the second.
  sendEvent("refreshLevelCoin");
  sendEvent("refreshGameCoin");
  // Called last, when the whole pack is stored and the events are sent. Failed or unknown grants
  // never get here.
  if (sGrantListener) sGrantListener(name);
  return true;
}

void HostBridge::onNativePayCallback(bool success, int id) {
  if (!success) {
    fz::logDebug("host: purchase %d failed or was cancelled, nothing granted", id);
    return;
  }
  // The id is used as an index below, so rows 0 to 7 must stay at the positions their ids name: id
  // 5 gives "mixprop2". Index 8 holds "gold10", whose id is -1, and the upper bound keeps it out
  // of reach of a purchase.
  if (id < 0 || id > 7) {
    fz::logDebug("host: purchase %d is not a pack, nothing granted", id);
    return;
  }
  grantPack(kPackTable[id].name);
}

// The value the video was asked with plays no part in the reward: each completed video grants
// "gold10", which is 10 coins.
void HostBridge::onReceiveRewardCallback(bool success, int /*value*/) {
  if (!success) {
    fz::logDebug("host: rewarded video not completed, nothing granted");
    return;
  }
  grantPack("gold10");
}
