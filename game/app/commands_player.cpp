// Script commands of the player's data and the host: `store KEY` prints a stored value as the game
// reads it, `host pay ID ok|fail` and `host video ok|fail` deliver the host's two callbacks, and
// `host calls` prints the host calls made since the previous `host calls`; `host ask ID` puts
// purchase ID to the player in the "Test purchase" window, as the desktop build without --store
// does, and its Buy or Cancel delivers the purchase callback. The `state` command
// gains a "player" field with the profile and the lives timer.
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "engine/io/KeyValueStore.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/StoredKeys.h"
#include "player/PlayerJson.h"
#include "screens/TestPurchaseDialog.h"

namespace {

using Args = std::vector<std::string>;

bool parseOutcome(const std::string& text, bool& ok) {
  if (text == "ok") ok = true;
  else if (text == "fail") ok = false;
  else return false;
  return true;
}

const ScriptCommandRegistrar kStore("store", [](ScriptContext& ctx, const Args& a) {
  if (a.size() != 2) return ScriptArgs::usage(ctx, "store KEY");
  // A name the game neither knows nor has stored is a typo in the script, not a null value.
  fz::KeyValueStore* kv = fz::KeyValueStore::getInstance();
  if (!StoredKeys::find(a[1]) && !kv->hasKey(a[1]) &&
      !(a[1].size() <= SdStore::kMaxKeyLength && kv->hasKey(SdStore::ecryptKey(a[1].c_str())))) {
    return ScriptArgs::refuse(ctx, "store: " + a[1] + " is not a stored key");
  }
  ctx.printJson(PlayerJson::storedValue(a[1]));
  return 0;
});

// `setstore KEY VALUE` writes a stored value the way the game writes it (scrambled keys through
// SdStore, plain ones directly) and reloads the profile, so a script can start from any saved
// progress, for example a returning player. Only names of the stored key table are accepted.
const ScriptCommandRegistrar kSetStore("setstore", [](ScriptContext& ctx, const Args& a) {
  if (a.size() != 3) return ScriptArgs::usage(ctx, "setstore KEY VALUE");
  const StoredKeys::Entry* e = StoredKeys::find(a[1]);
  if (!e) {
    ctx.report("setstore: " + a[1] + " is not a stored key");
    return 2;
  }
  int number = 0;
  if (e->type == StoredKeys::Type::Bool) {
    if (a[2] != "true" && a[2] != "false") return ScriptArgs::usage(ctx, "setstore KEY true|false");
  } else if (e->type == StoredKeys::Type::Int && !ScriptArgs::parseFullInt(a[2], number)) {
    return ScriptArgs::usage(ctx, "setstore KEY NUMBER");
  }
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  if (e->scrambled) {
    if (e->type == StoredKeys::Type::String) SdStore::saveStringDataToSD(a[1].c_str(), a[2].c_str());
    else if (e->type == StoredKeys::Type::Bool) SdStore::saveIntegerDataToSD(a[1].c_str(), a[2] == "true");
    else SdStore::saveIntegerDataToSD(a[1].c_str(), number);
  } else {
    if (e->type == StoredKeys::Type::Bool) store->setBool(a[1], a[2] == "true");
    else if (e->type == StoredKeys::Type::Int) store->setInt(a[1], number);
    else store->setString(a[1], a[2]);
    store->flush();
  }
  PlayerInfo::getInstance()->init();
  return 0;
});

const ScriptCommandRegistrar kHost("host", [](ScriptContext& ctx, const Args& a) {
  const char* kUsage = "host pay ID ok|fail | host video ok|fail | host calls | host ask ID";
  if (a.size() < 2) return ScriptArgs::usage(ctx, kUsage);
  bool ok = false;
  if (a[1] == "pay") {
    int id = 0;
    if (a.size() != 4 || !ScriptArgs::parseFullInt(a[2], id) || !parseOutcome(a[3], ok))
      return ScriptArgs::usage(ctx, "host pay ID ok|fail");
    HostBridge::onNativePayCallback(ok, id);
    return 0;
  }
  if (a[1] == "video") {
    if (a.size() != 3 || !parseOutcome(a[2], ok)) return ScriptArgs::usage(ctx, "host video ok|fail");
    HostBridge::onReceiveRewardCallback(ok, 8);
    return 0;
  }
  if (a[1] == "ask") {
    int id = 0;
    if (a.size() != 3 || !ScriptArgs::parseFullInt(a[2], id)) return ScriptArgs::usage(ctx, "host ask ID");
    const bool asked = TestPurchaseDialog::open(id, [id](bool bought) { HostBridge::onNativePayCallback(bought, id); });
    if (!asked) return ScriptArgs::refuse(ctx, "host ask: no scene to ask on");
    return 0;
  }
  if (a[1] == "calls") {
    if (a.size() != 2) return ScriptArgs::usage(ctx, "host calls");
    ctx.printJson(PlayerJson::hostCalls(HostBridge::takeCallJournal()));
    return 0;
  }
  return ScriptArgs::usage(ctx, kUsage);
});

const StateFieldRegistrar kPlayerState("player", [] { return PlayerJson::profile(); });

}  // namespace
