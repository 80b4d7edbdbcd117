// The script harness's line reading: words, comments, numbers and cells. Commands that read their
// arguments the way the game's commands do run each line, so every line is split and read exactly
// as a real script would be, without starting the game.
#include <cctype>

#include "FuzzTarget.h"
#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "ScriptRunner.h"
#include "engine/base/Log.h"

namespace {
class IdleBackend : public ScriptBackend {
 public:
  void step() override {}
  bool saveScreenshot(const std::string&, std::string& error) override {
    error = "no screenshots here";
    return false;
  }
  void enterBackground() override {}
  void enterForeground() override {}
};

int readArgs(ScriptContext& ctx, const std::vector<std::string>& a) {
  for (size_t i = 1; i < a.size(); ++i) {
    int v = 0, r = 0, c = 0;
    if (ScriptArgs::parseInt(a[i], v)) FUZZ_CHECK(v >= -1000000 && v <= 1000000);
    if (ScriptArgs::parseCell(a[i], r, c)) FUZZ_CHECK(r >= -1000000 && r <= 1000000 && c >= -1000000 && c <= 1000000);
    ScriptArgs::parseFullInt(a[i], v);
    for (unsigned char ch : a[i]) FUZZ_CHECK(!std::isspace(ch) && ch != '#');
  }
  return a.size() > 4 ? ScriptArgs::usage(ctx, "fz-args [A B C]") : 0;
}
const ScriptCommandRegistrar kArgs("fz-args", readArgs);
}  // namespace

std::vector<std::string> fuzzGeneratedInputs() {
  return {"fz-args 99999999999:1 11:x 999:1\n", "fz-args -2147483649 2147483648 1,2\r\nfz-args # x\n",
          std::string("fz-args \0 1\n", 12)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);  // the runner's own messages still go to stderr
  (void)quiet;
  IdleBackend backend;
  ScriptRunner runner(backend, "fuzz");
  const std::string text = fuzzText(data, size);
  for (const std::string& w : ScriptRunner::splitWords(text.substr(0, text.find('\n')))) FUZZ_CHECK(!w.empty());
  runner.runText(text);
  return 0;
}
