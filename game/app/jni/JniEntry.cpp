// The game as a shared library for a Java host: the natives of com.mossgig.fizzlemoor.GameNative
// start the game headless (virtual clock, no window, no sound device, no network) with the JNI
// host installed, run harness script text on it, step its frames and stop it. Everything runs on
// the Java thread that called start; the host's callbacks may come from any thread. Script output
// and the engine's log are kept for the Java side to take, so it sees them in order.
#include <jni.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../ScriptRunner.h"
#include "../Startup.h"
#include "engine/backend/headless/HeadlessClock.h"
#include "engine/backend/headless/OffscreenTarget.h"
#include "engine/backend/jni/JniCall.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "player/GameApp.h"
#include "player/HostBridge.h"
#include "player/JniHost.h"

namespace {

// What the library keeps between natives. Lines are guarded: the log hears other threads too.
struct Captured {
  std::mutex mutex;
  std::string output;  // JSON lines of the scripts
  std::string log;     // the engine's log lines
};
Captured& captured() {
  static Captured c;
  return c;
}

void appendLine(std::string& to, const std::string& line) {
  std::lock_guard<std::mutex> lock(captured().mutex);
  // Bounded, so a host that never takes them cannot make the library grow without end.
  if (to.size() > (8u << 20)) {
    size_t cut = to.find('\n', to.size() / 2);
    to.erase(0, cut == std::string::npos ? to.size() : cut + 1);
  }
  to += line;
  to += '\n';
}

std::string takeText(std::string& from) {
  std::lock_guard<std::mutex> lock(captured().mutex);
  std::string out;
  out.swap(from);
  return out;
}

class HeadlessBackend : public ScriptBackend {
 public:
  HeadlessBackend(int width, int height, GameApp& app) : mWidth(width), mHeight(height), mApp(app) {}
  void step() override { mClock.step(); }
  bool saveScreenshot(const std::string& path, std::string& error) override {
    if (!mTarget && !mTargetFailed) {
      mTarget = fz::OffscreenTarget::open(mWidth, mHeight);
      mTargetFailed = !mTarget;
    }
    if (!mTarget) {
      error = "no offscreen renderer could be made";
      return false;
    }
    return mTarget->saveFrame(path, error);
  }
  void enterBackground() override { mApp.applicationDidEnterBackground(); }
  void enterForeground() override { mApp.applicationWillEnterForeground(); }

 private:
  fz::HeadlessClock mClock;
  std::unique_ptr<fz::OffscreenTarget> mTarget;
  bool mTargetFailed = false;
  int mWidth, mHeight;
  GameApp& mApp;
};

// The script runner with its JSON lines kept for the Java side instead of printed.
class CapturingRunner : public ScriptRunner {
 public:
  using ScriptRunner::ScriptRunner;
  void printJson(const std::string& line) override { appendLine(captured().output, line); }
};

struct Game {
  std::thread::id thread;
  std::unique_ptr<JniHost> host;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<HeadlessBackend> backend;
  int scripts = 0;
};
std::unique_ptr<Game> sGame;
bool sEverStarted = false;

struct EntryOptions {
  EntryOptions() {
    start.resDir = "res";
    start.fixedSeed = true;  // headless: the run repeats bit for bit
  }
  StartOptions start;
  JniHost::Options host = JniHost::defaultOptions();
};

bool parseStart(const std::vector<std::string>& args, EntryOptions& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    const std::string& v = args[++i];
    if (a == "--res") {
      o.start.resDir = v;
    } else if (a == "--data-dir") {
      o.start.dataDir = v;
    } else if (a == "--seed") {
      char* end = nullptr;
      long seed = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0') {
        error = "--seed needs an integer, not '" + v + "'";
        return false;
      }
      o.start.seed = seed;
    } else if (a == "--activity") {
      o.host.activityClass = v;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

// Natives after start must come from the thread that started the game: the engine has one thread.
bool onGameThread(const char* what) {
  if (!sGame) {
    fz::logDebug("jni entry: %s with no game running (%s)", what, sEverStarted ? "it was stopped" : "start it first");
    return false;
  }
  if (std::this_thread::get_id() != sGame->thread) {
    fz::logDebug("jni entry: %s from another thread than the game's, refused", what);
    return false;
  }
  return true;
}

// Text the probe passes: beyond ASCII and beyond the first plane, so a host sees at once whether
// the strings reach it whole.
const char* const kProbeText = "probe caf\xC3\xA9 \xF0\x9F\x8D\xA9";

std::vector<HostValue> placeholderArgs(const char* signature) {
  std::vector<HostValue> out;
  const std::string sig = signature;
  for (size_t i = 1; i < sig.size() && sig[i] != ')';) {
    if (sig[i] == 'I') out.emplace_back(0), ++i;
    else if (sig[i] == 'Z') out.emplace_back(false), ++i;
    else if (sig[i] == 'L') out.emplace_back(std::string(kProbeText)), i = sig.find(';', i) + 1;
    else break;
  }
  return out;
}

jstring textToJava(JNIEnv* env, const std::string& text) { return fz::jni::newString(env, text); }

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  fz::jni::setVm(vm);
  return JNI_VERSION_1_6;
}

/// start(String[] args): --res DIR, --data-dir DIR, --seed N, --activity CLASS (slashes).
/// 0 when the title runs; 2 for bad options; 1 when the game already ran in this process (its
/// engine is made once) or no first scene could be made.
JNIEXPORT jint JNICALL Java_com_mossgig_fizzlemoor_GameNative_start(JNIEnv* env, jclass, jobjectArray jargs) {
  fz::setLogSink([](const std::string& line) { appendLine(captured().log, line); });
  if (sEverStarted) {
    fz::logDebug("jni entry: the game runs once per process");
    return 1;
  }
  std::vector<std::string> args;
  const jsize n = jargs ? env->GetArrayLength(jargs) : 0;
  for (jsize i = 0; i < n; ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(jargs, i));
    args.push_back(fz::jni::toUtf8(env, s));
    env->DeleteLocalRef(s);
  }
  EntryOptions o;
  std::string error;
  if (!parseStart(args, o, error)) {
    fz::logDebug("jni entry: %s", error.c_str());
    return 2;
  }
  sEverStarted = true;
  if (!fz::jni::getVm()) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) == JNI_OK) fz::jni::setVm(vm);
  }
  sGame = std::make_unique<Game>();
  sGame->thread = std::this_thread::get_id();

  // Headless as the desktop's scripted runs: a fixed clock and seed, no network, loads completed
  // at once, so a run inside the VM repeats exactly.
  fz::HeadlessClock::enterDeterministicMode(o.start.seed);
  fz::Director::getInstance()->setFrameSize(GameApp::kDesignWidth, GameApp::kDesignHeight);
  Startup::setUpFiles(o.start);

  sGame->host = std::make_unique<JniHost>(o.host);
  sGame->host->registerCallbacks();
  HostBridge::setHost(sGame->host.get());

  sGame->app = std::make_unique<GameApp>();
  sGame->backend = std::make_unique<HeadlessBackend>(int(GameApp::kDesignWidth), int(GameApp::kDesignHeight), *sGame->app);
  return Startup::launch(*sGame->app, o.start) ? 0 : 1;
}

/// run(String script): harness script text on the running game; the script's exit code (0, 2
/// malformed, 3 a board that did not settle), or -1 before start or from another thread.
JNIEXPORT jint JNICALL Java_com_mossgig_fizzlemoor_GameNative_run(JNIEnv* env, jclass, jstring script) {
  if (!onGameThread("run")) return -1;
  const std::string text = fz::jni::toUtf8(env, script);
  CapturingRunner runner(*sGame->backend, "jni-script-" + std::to_string(++sGame->scripts));
  return runner.runText(text);
}

/// step(int frames): advances the game by that many frames of 1/60 s; the frames stepped, or
/// -1 before start or from another thread.
JNIEXPORT jint JNICALL Java_com_mossgig_fizzlemoor_GameNative_step(JNIEnv*, jclass, jint frames) {
  if (!onGameThread("step")) return -1;
  jint done = 0;
  for (; done < frames && !fz::Director::getInstance()->isEndRequested(); ++done) sGame->backend->step();
  return done;
}

/// takeOutput(): the scripts' JSON lines since the last take, each ending in a line feed.
JNIEXPORT jstring JNICALL Java_com_mossgig_fizzlemoor_GameNative_takeOutput(JNIEnv* env, jclass) {
  return textToJava(env, takeText(captured().output));
}

/// takeLog(): the engine's log lines since the last take, each ending in a line feed.
JNIEXPORT jstring JNICALL Java_com_mossgig_fizzlemoor_GameNative_takeLog(JNIEnv* env, jclass) {
  return textToJava(env, takeText(captured().log));
}

/// probeHostTable(): calls every method of the host call table once through the JNI host, with
/// placeholder arguments (0, false, kProbeText), from a thread of its own that the VM does not
/// know, so a host's developer sees what its classes lack; a text answer is logged. The number
/// of methods found, or -1.
JNIEXPORT jint JNICALL Java_com_mossgig_fizzlemoor_GameNative_probeHostTable(JNIEnv*, jclass) {
  if (!onGameThread("probeHostTable")) return -1;
  int found = 0;
  JniHost* host = sGame->host.get();
  std::thread probe([host, &found] {
    for (const HostMethod& m : HostBridge::getHostCallTable()) {
      const bool answersText = std::string(m.signature).find(")Ljava") != std::string::npos;
      std::string text;
      if (!host->call(m, placeholderArgs(m.signature), answersText ? &text : nullptr)) continue;
      ++found;
      if (answersText) fz::logDebug("jni entry: probe: %s answered %s", m.name, text.c_str());
    }
  });
  probe.join();
  return found;
}

/// stop(): ends the game (scenes, loaders, the host); later natives answer -1.
JNIEXPORT void JNICALL Java_com_mossgig_fizzlemoor_GameNative_stop(JNIEnv*, jclass) {
  if (!onGameThread("stop")) return;
  Startup::shutDownEngine();
  HostBridge::setHost(nullptr);
  sGame.reset();
}

}  // extern "C"
