/*
 * Holds two maps that static registrars fill, command names to handlers and state keys to
 * functions; the runner's lookup and the `state` command read them.
 */
#include "ScriptRegistry.h"

#include "engine/base/Utf16.h"

#include <cstdio>
#include <map>

namespace {
// Made on the first call, so a registrar in any file can use it whatever order static objects are
// built in.
std::map<std::string, ScriptHandler>& table() {
  static std::map<std::string, ScriptHandler> t;  // built before main by static registrars
  return t;
}
}  // namespace

ScriptCommandRegistrar::ScriptCommandRegistrar(const char* name, ScriptHandler handler) {
  // A name registered twice keeps the later handler.
  table()[name] = std::move(handler);
}

const ScriptHandler* findScriptCommand(const std::string& name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}

namespace {
std::map<std::string, std::function<std::string()>>& stateFields() {
  static std::map<std::string, std::function<std::string()>> f;
  return f;
}
}  // namespace

StateFieldRegistrar::StateFieldRegistrar(const char* key, std::function<std::string()> jsonValue) {
  stateFields()[key] = std::move(jsonValue);
}

std::string jsonQuote(const std::string& text) { return fz::jsonQuoted(text); }

std::string jsonBool(bool value) { return value ? "true" : "false"; }

std::string buildStateJson() {
  std::string out = "{";
  bool first = true;
  for (auto& [key, fn] : stateFields()) {
    if (!first) out += ",";
    first = false;
    // The function's text goes in unquoted, so it must already be valid JSON: a key "lives"
    // answering 3 gives {"lives":3}.
    out += jsonQuote(key) + ":" + fn();
  }
  return out + "}";
}

namespace {
ScriptCommandRegistrar stateCommand("state", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    ctx.report("state takes no arguments");
    return 2;
  }
  ctx.printJson(buildStateJson());
  return 0;
});
}  // namespace
