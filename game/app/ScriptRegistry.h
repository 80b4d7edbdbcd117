// The script harness's command table. Each subsystem adds its commands from its own file in
// game/app (commands_<subsystem>.cpp) with a static ScriptCommandRegistrar, so the runner never
// needs to know them by name. A handler answers an exit code: 0 to go on, 2 for a malformed line,
// anything else stops the run with that code.
#pragma once
#include <functional>
#include <string>
#include <vector>

class ScriptContext {
 public:
  virtual ~ScriptContext() = default;
  /// Prints one JSON object (already serialised) as one line on stdout.
  virtual void printJson(const std::string& line) = 0;
  /// Runs virtual time forward in fixed frames of 1/60 s (input, scheduler, actions, queue).
  virtual void advance(float seconds) = 0;
  /// Runs frames until done() answers true; false when maxSeconds of virtual time pass first.
  virtual bool runUntil(const std::function<bool()>& done, float maxSeconds) = 0;
  /// Line number of the command being run (for messages).
  virtual int lineNumber() const = 0;
  /// Writes a message to stderr prefixed with the script name and line.
  virtual void report(const std::string& message) = 0;
};

/// args[0] is the command name itself.
using ScriptHandler = std::function<int(ScriptContext&, const std::vector<std::string>& args)>;

struct ScriptCommandRegistrar {
  ScriptCommandRegistrar(const char* name, ScriptHandler handler);
};

/// nullptr when no command of that name was registered.
const ScriptHandler* findScriptCommand(const std::string& name);

/// The `state` command prints one JSON object built from fields that each subsystem adds here:
/// a field's function answers the field's value as serialised JSON ("3", "null", "[1,2]", "{...}").
/// Fields are printed sorted by key, so the line is the same from run to run.
struct StateFieldRegistrar {
  StateFieldRegistrar(const char* key, std::function<std::string()> jsonValue);
};

/// The whole state object as one line of JSON.
std::string buildStateJson();

/// A JSON string literal (quoted and escaped) for building field values by hand.
std::string jsonQuote(const std::string& text);

/// A JSON boolean literal ("true" or "false").
std::string jsonBool(bool value);
