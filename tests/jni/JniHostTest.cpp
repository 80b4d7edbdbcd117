// The JNI host inside a real Java VM: the Java test host (tests/jni/java) loads libfizzlemoor.so,
// starts the game headless on tests/jni/jni_road.script and records every host call it receives
// with the class and JNI descriptor of the method that ran. The calls must be the host call
// table's, with its signatures, exactly the calls the game made (HostBridge's journal); the
// callbacks must grant on the game's thread; a method missing from the Java side must do nothing
// but log one line. The day's puzzle opens there as it does in the desktop program.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/FlowRun.h"
#include "player/HostBridge.h"

namespace {

using flowrun::has;

const char* kServiceClass = "com/mossgig/GameJni";

struct Call {
  std::string cls, name, descriptor, args, thread;
};

struct VmRun {
  flowrun::RunResult result;
  std::string activity;
  std::vector<Call> calls;           // every call the Java side received
  std::vector<std::string> journal;  // "name [args]" of the calls the game made (host calls)
  std::vector<std::string> states;   // the `state` lines, in order
  std::vector<std::string> outputs;  // every JSON line the scripts printed, in order
  std::vector<std::string> logs;
  std::map<std::string, std::string> facts;  // "start" -> "0", "probe" -> "20", ...
};

std::string jsonArgs(const rapidjson::Value& args) {
  std::string out = "[";
  for (rapidjson::SizeType i = 0; i < args.Size(); ++i) {
    if (i) out += ',';
    const rapidjson::Value& v = args[i];
    if (v.IsBool()) out += v.GetBool() ? "true" : "false";
    else if (v.IsInt()) out += std::to_string(v.GetInt());
    else out += std::string("\"") + v.GetString() + "\"";
  }
  return out + "]";
}

bool parseCall(const std::string& line, Call& c) {
  // call CLASS NAME DESCRIPTOR [ARGS] THREAD
  size_t a = line.find(' ', 5), b = line.find(' ', a + 1), d = line.find(" [", b + 1), e = line.rfind("] ");
  if (a == std::string::npos || b == std::string::npos || d == std::string::npos || e == std::string::npos || e < d)
    return false;
  c.cls = line.substr(5, a - 5);
  c.name = line.substr(a + 1, b - a - 1);
  c.descriptor = line.substr(b + 1, d - b - 1);
  c.args = line.substr(d + 1, e - d);
  c.thread = line.substr(e + 2);
  return true;
}

VmRun runVm(const std::string& variant, const std::string& activity, const std::string& scriptName = "jni_road.script") {
  VmRun run;
  run.activity = activity;
  std::string dir = "/tmp/fz-jni-" + variant + "-XXXXXX";
  if (!mkdtemp(dir.data())) return run;
  const std::string script = std::string(FZ_SOURCE_DIR) + "/tests/jni/" + scriptName;
  // -Xcheck:jni: the VM itself reports a pending exception left behind, a bad string, a local
  // reference overflow or a wrong argument type as a WARNING or a fatal error. The VM runs without
  // a locale, as on a bare machine, so that what it prints cannot depend on the one we have.
  // The driver and the host are loaded by a class loader of their own (the launcher), as on a
  // phone: a thread the native code attaches then finds none of their classes by name.
  const std::string command = "cd '" + flowrun::buildDir() + "' && env -u LANG -u LC_ALL -u LC_CTYPE '" FZ_JAVA
                              "' -Xcheck:jni -cp '" FZ_JNI_CLASSES "/launcher' com.mossgig.launch.AppLoader '" FZ_JNI_CLASSES
                              "/" + variant + "' com.mossgig.test.JniTestMain '" FZ_JNI_LIBRARY "' '" FZ_RES_DIR "' '" +
                              dir + "' '" + activity + "' '" + script + "' 2>&1";
  run.result = flowrun::runCommand(command);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  for (const std::string& l : run.result.lines) {
    if (l.rfind("out ", 0) == 0) run.outputs.push_back(l.substr(4));
    Call c;
    if (l.rfind("call ", 0) == 0 && parseCall(l, c)) {
      run.calls.push_back(c);
    } else if (l.rfind("log ", 0) == 0) {
      run.logs.push_back(l.substr(4));
    } else if (l.rfind("out [", 0) == 0) {
      rapidjson::Document doc;
      doc.Parse(l.c_str() + 4);
      if (!doc.IsArray()) continue;
      for (const rapidjson::Value& v : doc.GetArray())
        run.journal.push_back(std::string(v["method"].GetString()) + " " + jsonArgs(v["args"]));
    } else if (l.rfind("out {", 0) == 0 && has(l, "\"dialogs\":")) {
      run.states.push_back(l.substr(4));
    } else if (size_t sp = l.find(' '); sp == std::string::npos) {
      run.facts[l] = "";
    } else if (l.find(' ', sp + 1) == std::string::npos) {
      run.facts[l.substr(0, sp)] = l.substr(sp + 1);
    }
  }
  return run;
}

int coinsOf(const std::string& state) {
  size_t at = state.find("\"coins\":");
  return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + 8);
}

// The calls the game's own thread made (the probe's come from a native thread).
std::vector<Call> gameThreadCalls(const VmRun& run) {
  std::vector<Call> out;
  for (const Call& c : run.calls)
    if (c.thread == "main") out.push_back(c);
  return out;
}

size_t countLogs(const VmRun& run, const std::string& part) {
  size_t n = 0;
  for (const std::string& l : run.logs) n += has(l, part);
  return n;
}

size_t countJournal(const VmRun& run, const std::string& method) {
  size_t n = 0;
  for (const std::string& j : run.journal) n += j.rfind(method + " ", 0) == 0;
  return n;
}

// What every run must show: the VM started the game, played the whole road and stopped it, with
// no missing resource and no complaint from the VM's JNI checks.
void expectCleanRun(const VmRun& run) {
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.facts.count("start") ? run.facts.at("start") : "", "0");
  EXPECT_EQ(run.facts.count("run") ? run.facts.at("run") : "", "0");
  EXPECT_EQ(run.facts.count("run-after-stop") ? run.facts.at("run-after-stop") : "", "-1");
  EXPECT_TRUE(run.facts.count("end")) << "the driver did not get to its end";
  for (const std::string& l : run.result.lines) {
    EXPECT_FALSE(has(l, "missing resource")) << l;
    EXPECT_FALSE(has(l, "WARNING")) << l;
    EXPECT_FALSE(has(l, "FATAL")) << l;
    EXPECT_FALSE(has(l, "Exception")) << l;
  }
  ASSERT_GE(run.states.size(), 7u) << "the road's and the driver's state lines";
}

class JniHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(FZ_JAVA).empty() || !std::filesystem::exists(FZ_JNI_LIBRARY))
      GTEST_SKIP() << "the JNI host is not built: no JDK was found when the build was configured "
                       "(install default-jdk-headless), or FZ_JNI is OFF";
    if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist"))
      GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
  }
  // One VM run per variant and test program, made when a test first needs it (CTest runs each
  // test in a program of its own, so each pays only for the variant it checks).
  static const VmRun& fullRun() {
    static const VmRun run = runVm("full", "com/mossgig/fizzlemoor/GameActivity");
    return run;
  }
  static const VmRun& dailyRun() {
    static const VmRun run = runVm("full", "com/mossgig/fizzlemoor/GameActivity", "jni_daily.script");
    return run;
  }
  static const VmRun& partialRun() {
    static const VmRun run = runVm("partial", "com/mossgig/test/LeanActivity");
    return run;
  }
};

TEST_F(JniHostTest, EveryCallIsTheTablesMethodWithItsSignatureAndTheGamesArguments) {
  const VmRun& run = fullRun();
  expectCleanRun(run);
  std::vector<Call> calls = gameThreadCalls(run);
  ASSERT_FALSE(calls.empty());
  std::vector<std::string> received;
  for (const Call& c : calls) {
    const HostMethod* m = HostBridge::findHostMethod(c.name);
    ASSERT_NE(m, nullptr) << c.name << " is not in the host call table";
    EXPECT_EQ(c.cls, m->hostClass == HostClass::GameService ? kServiceClass : run.activity) << c.name;
    EXPECT_EQ(c.descriptor, m->signature) << c.name;
    received.push_back(c.name + " " + c.args);
  }
  // Exactly what the game asked for, in order, with its arguments.
  EXPECT_EQ(received, run.journal);

  // The road's landmarks, in this order.
  const std::vector<std::string> road = {"getExtraData []",     "gameLevelStart [1]", "DialogTount [259]",
                                         "gameLevelEnd [1,true]", "doBilling [2]",      "showRewardVideo [8]"};
  size_t at = 0;
  for (const std::string& r : received)
    if (at < road.size() && r == road[at]) ++at;
  EXPECT_EQ(at, road.size()) << "missing or out of order: " << (at < road.size() ? road[at] : "");
  // showBanner(4) follows every showGameBanner, whatever it showed.
  size_t banners = 0;
  for (size_t i = 0; i < received.size(); ++i) {
    if (received[i].rfind("showGameBanner ", 0) != 0) continue;
    ++banners;
    ASSERT_LT(i + 1, received.size());
    EXPECT_EQ(received[i + 1], "showBanner [4]");
  }
  EXPECT_GE(banners, 2u) << "the play dialog's and the map's";
}

TEST_F(JniHostTest, PurchaseAndVideoCallbacksGrantOnTheGamesThread) {
  const VmRun& run = fullRun();
  expectCleanRun(run);
  // The road: won level (0), map (1), after pack 2 (2), after the video (3).
  EXPECT_EQ(coinsOf(run.states[2]) - coinsOf(run.states[1]), 500) << "pack 2 grants 500 coins";
  EXPECT_EQ(coinsOf(run.states[3]) - coinsOf(run.states[2]), 10) << "the video grants 10 coins";
  // The driver: before (4), right after a callback from a Java thread of its own (5), after one frame (6).
  EXPECT_EQ(coinsOf(run.states[5]), coinsOf(run.states[4])) << "nothing is granted on the host's thread";
  EXPECT_EQ(coinsOf(run.states[6]) - coinsOf(run.states[5]), 100) << "pack 0 granted on the next frame";
  EXPECT_EQ(countLogs(run, "onReceiveRewardCallback(true, 8) from the host"), 1u);
  EXPECT_EQ(countLogs(run, "onNativePayCallback(true, 3) arrived with no game running, dropped"), 1u);
}

TEST_F(JniHostTest, EveryTableMethodIsFoundFromAThreadTheVmDidNotKnow) {
  const VmRun& run = fullRun();
  expectCleanRun(run);
  const std::vector<HostMethod>& table = HostBridge::getHostCallTable();
  EXPECT_EQ(run.facts.count("probe") ? run.facts.at("probe") : "", std::to_string(table.size()));
  std::vector<std::string> probed, expected;
  for (const Call& c : run.calls)
    if (c.thread == "fizzlemoor-native") probed.push_back(c.cls + " " + c.name + c.descriptor);
  for (const HostMethod& m : table)
    expected.push_back(std::string(m.hostClass == HostClass::GameService ? kServiceClass : run.activity) + " " +
                       m.name + m.signature);
  EXPECT_EQ(probed, expected);
  // Text both ways, whole: the probe's UTF-8 arrives as the same characters (here escaped by the
  // recorder), the host's answer comes back as the same UTF-8.
  for (const Call& c : run.calls) {
    if (c.thread != "fizzlemoor-native" || !has(c.descriptor, "Ljava/lang/String;)")) continue;
    EXPECT_TRUE(has(c.args, "\"probe caf\\u00e9 \\ud83c\\udf69\"")) << c.name << " " << c.args;
  }
  EXPECT_EQ(countLogs(run, "jni entry: probe: getExtraData answered {\"promotion\":{\"v\":0,\"img\":\"\",\"url\":\"\"},"
                           "\"note\":\"caf\xC3\xA9 \xF0\x9F\x8D\xA9\"}"),
            1u);
}

TEST_F(JniHostTest, AMethodTheHostLacksDoesNothingAndLogsOneLine) {
  const VmRun& run = partialRun();
  expectCleanRun(run);
  struct Missing {
    const char* method;
    std::string line;
  };
  const Missing missing[] = {
      {"gameLevelStart", "jni: no static method gameLevelStart(I)V on com/mossgig/GameJni, call skipped"},
      // The host declares showGameBanner(int): a wrong signature is as good as none.
      {"showGameBanner", "jni: no static method showGameBanner(Z)V on com/mossgig/GameJni, call skipped"},
      {"getExtraData", "jni: no static method getExtraData()Ljava/lang/String; on com/mossgig/test/LeanActivity, call skipped"},
  };
  for (const Missing& m : missing) {
    SCOPED_TRACE(m.method);
    size_t asked = countJournal(run, m.method);
    EXPECT_GE(asked, 1u) << "the road asks for it";
    // The road's calls and the probe's one.
    EXPECT_EQ(countLogs(run, m.line), asked + 1) << "one line per skipped call";
    EXPECT_EQ(countLogs(run, std::string(" ") + m.method), asked + 1) << "and no other line about it";
    for (const Call& c : run.calls) EXPECT_NE(c.name, m.method);
  }
  // The game went on: the level was won, the banner still asked for after showGameBanner, the
  // purchase granted; the activity is the one the setting named.
  std::vector<std::string> received;
  for (const Call& c : gameThreadCalls(run)) {
    EXPECT_TRUE(c.cls == kServiceClass || c.cls == run.activity) << c.cls;
    received.push_back(c.name + " " + c.args);
  }
  std::vector<std::string> journal;
  for (const std::string& j : run.journal)
    if (j.rfind("gameLevelStart ", 0) != 0 && j.rfind("showGameBanner ", 0) != 0 && j.rfind("getExtraData ", 0) != 0)
      journal.push_back(j);
  EXPECT_EQ(received, journal);
  EXPECT_EQ(coinsOf(run.states[2]) - coinsOf(run.states[1]), 500);
  EXPECT_EQ(run.facts.count("probe") ? run.facts.at("probe") : "", std::to_string(HostBridge::getHostCallTable().size() - 3));
}

// The first line of `lines` that starts with `prefix`, or "" when none does.
std::string firstWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) return l;
  return "";
}

TEST_F(JniHostTest, TheDailyPuzzleOpensWithTheDesktopsLevelSeedAndBoard) {
  if (!std::filesystem::exists(flowrun::programPath())) GTEST_SKIP() << "the desktop program is not built";
  const VmRun& vm = dailyRun();
  EXPECT_EQ(vm.result.exitCode, 0);
  EXPECT_EQ(vm.facts.count("start") ? vm.facts.at("start") : "", "0");
  EXPECT_EQ(firstWith(vm.result.lines, "run "), "run 0") << "the daily script ran to its end";
  for (const std::string& l : vm.result.lines) {
    EXPECT_FALSE(has(l, "WARNING")) << l;
    EXPECT_FALSE(has(l, "FATAL")) << l;
    EXPECT_FALSE(has(l, "Exception")) << l;
  }

  // The same script through the desktop program, headless, started with another seed and a data
  // directory of its own: the day alone decides the puzzle.
  std::string dir = "/tmp/fz-jni-desktop-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir.data()));
  const std::string script = std::string(FZ_SOURCE_DIR) + "/tests/jni/jni_daily.script";
  const flowrun::RunResult desk = flowrun::runCommand("cd '" + flowrun::buildDir() + "' && '" + flowrun::programPath() +
                                                      "' --headless --seed 9 --script '" + script + "' --res '" +
                                                      FZ_RES_DIR + "' --data-dir '" + dir + "' 2>&1");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  ASSERT_EQ(desk.exitCode, 0) << (desk.lines.empty() ? "" : desk.lines.back());

  const std::string pick = firstWith(desk.lines, "{\"daily\":");
  const std::string board = firstWith(desk.lines, "{\"rows\":");
  ASSERT_TRUE(has(pick, "\"date\":\"2027-01-05\"")) << pick;
  ASSERT_TRUE(has(pick, "\"level\":") && has(pick, "\"seed\":")) << pick;
  ASSERT_TRUE(has(board, "\"cells\":[[")) << board;
  EXPECT_EQ(firstWith(vm.outputs, "{\"daily\":"), pick) << "the level and seed";
  EXPECT_EQ(firstWith(vm.outputs, "{\"rows\":"), board) << "the opening board";
}

}  // namespace
