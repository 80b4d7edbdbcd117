#include "ScriptRegistry.h"

#include <map>

namespace {
std::map<std::string, ScriptHandler>& table() {
  static std::map<std::string, ScriptHandler> t;  // built before main by static registrars
  return t;
}
}  // namespace

ScriptCommandRegistrar::ScriptCommandRegistrar(const char* name, ScriptHandler handler) {
  table()[name] = std::move(handler);
}

const ScriptHandler* findScriptCommand(const std::string& name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}
