// The desktop program: parses the options, builds the backend (a window, or the headless clock
// with an offscreen target), installs the host, and hands the shared start-up (Startup.h) the
// files, the store and the first scene before the window loop or the script runner takes over.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/PlayerInfo.h"
#include "Recorder.h"
#include "ScriptRunner.h"
#include "Startup.h"
#include "StartupTimes.h"
#include "engine/audio/Audio.h"
#include "engine/backend/curl/CurlTransport.h"
#include "engine/backend/headless/FrameStats.h"
#include "engine/backend/headless/HeadlessClock.h"
#include "engine/backend/headless/OffscreenTarget.h"
#include "engine/backend/sdl/LateMixer.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "daily/DailyVerify.h"
#include "player/DesktopHost.h"
#include "screens/TestPurchaseDialog.h"
#include "player/GameApp.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

#ifndef FZ_DEFAULT_RES_DIR
#define FZ_DEFAULT_RES_DIR "res"
#endif

namespace {

const char* kUsage =
    "usage: fizzlemoor [--headless] [--script FILE] [--seed N] [--data-dir DIR] [--res DIR]\n"
    "                  [--store approve|decline] [--extra-data FILE] [--size WxH]\n"
    "                  [--frame-stats] [--network] [--probe-input] [--demo-scene] [--level N]\n"
    "                  [--record FILE] [--startup-times]\n"
    "       fizzlemoor --verify CODE [--res DIR]\n";

struct Options {
  bool headless = false;
  std::string script;
  bool haveSeed = false;
  long seed = 1;
  std::string dataDir;
  std::string resDir = FZ_DEFAULT_RES_DIR;
  std::string store = "approve";  // how the desktop host answers purchases and videos
  bool storeGiven = false;        // --store given: answer without asking the player
  std::string extraData;          // the host's extra data (JSON) for the title's promotion
  int width = 0, height = 0;      // 0: 477 x 848 window (the design's 9:16), 720 x 1280 headless
  bool frameStats = false;
  bool network = false;     // headless: let HTTP requests reach the network (off: they fail)
  bool probeInput = false;  // print every touch, back key and transition the engine sees (tests)
  bool demoScene = false;   // open the program's own demo scene instead of the game's first screen
  long level = 0;           // open this level's scene first (0: the title)
  std::string record;       // write a replay of the run to this file
  bool startupTimes = false;  // window: print when the first frame and the title's buttons showed, then end
  bool verify = false;        // check a daily result code against the levels and end
  std::string code;
};

bool parseLong(const char* s, long& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (errno != 0 || end == s || *end != '\0') return false;
  out = v;
  return true;
}

bool parseSize(const char* s, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(s, "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = a;
  h = b;
  return true;
}

/// False (with a message) on an unknown option or a bad value.
bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fizzlemoor: %s needs a value\n", a.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--network") {
      o.network = true;
    } else if (a == "--startup-times") {
      o.startupTimes = true;
    } else if (a == "--probe-input") {
      o.probeInput = true;
    } else if (a == "--demo-scene") {
      o.demoScene = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!parseLong(v, o.seed)) {
        std::fprintf(stderr, "fizzlemoor: --seed needs an integer, not '%s'\n", v);
        return false;
      }
      o.haveSeed = true;
    } else if (a == "--verify") {
      if (!value(v)) return false;
      o.verify = true;
      o.code = v;
    } else if (a == "--record") {
      if (!value(v)) return false;
      o.record = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      o.dataDir = v;
    } else if (a == "--level") {
      if (!value(v)) return false;
      if (!parseLong(v, o.level) || o.level < 1 || o.level > PlayerInfo::kMaxLevel) {
        std::fprintf(stderr, "fizzlemoor: --level needs a level number from 1 to %d, not '%s'\n", PlayerInfo::kMaxLevel, v);
        return false;
      }
    } else if (a == "--res") {
      if (!value(v)) return false;
      o.resDir = v;
    } else if (a == "--store") {
      if (!value(v)) return false;
      o.store = v;
      o.storeGiven = true;
      if (o.store != "approve" && o.store != "decline") {
        std::fprintf(stderr, "fizzlemoor: --store is approve or decline, not '%s'\n", v);
        return false;
      }
    } else if (a == "--extra-data") {
      if (!value(v)) return false;
      o.extraData = v;
      std::string text;
      if (!fz::FileUtils::readFile(o.extraData, text, 1u << 20)) {
        std::fprintf(stderr, "fizzlemoor: cannot read the extra data file %s\n", v);
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!parseSize(v, o.width, o.height)) {
        std::fprintf(stderr, "fizzlemoor: --size is WIDTHxHEIGHT (16 to 8192), not '%s'\n", v);
        return false;
      }
    } else {
      std::fprintf(stderr, "fizzlemoor: unknown option %s\n", a.c_str());
      return false;
    }
  }
  if (o.headless && o.script.empty()) {
    std::fprintf(stderr, "fizzlemoor: --headless needs --script FILE\n");
    return false;
  }
  if (o.startupTimes && o.headless) {
    std::fprintf(stderr, "fizzlemoor: --startup-times measures a window; it cannot run --headless\n");
    return false;
  }
  if (!o.record.empty()) {
    // The same check as a screenshot's: a regular file (or none yet) in a folder that exists,
    // never a link, a FIFO or a device, and never the script the recording is made from.
    std::string error;
    if (!fz::FileUtils::checkRegularFileTarget(o.record, error)) {
      std::fprintf(stderr, "fizzlemoor: --record: %s\n", error.c_str());
      return false;
    }
    std::error_code ec;
    if (!o.script.empty() && std::filesystem::equivalent(o.record, o.script, ec)) {
      std::fprintf(stderr, "fizzlemoor: --record '%s' is the script itself\n", o.record.c_str());
      return false;
    }
  }
  if (o.width == 0) {
    o.width = o.headless ? 720 : 477;
    o.height = o.headless ? 1280 : 848;
  }
  return true;
}

// The application's transitions, as the backends call them.
struct AppHooks {
  std::function<void()> didEnterBackground;
  std::function<void()> willEnterForeground;
};

// Window tests read these lines to see that a click and a key reached the engine.
void installInputProbe() {
  auto* d = fz::Director::getInstance()->getEventDispatcher();
  auto* touch = fz::EventListenerTouchOneByOne::create();
  auto print = [](const char* phase, fz::Touch* t) {
    std::printf("probe touch %s %.1f %.1f\n", phase, t->getLocation().x, t->getLocation().y);
    std::fflush(stdout);
  };
  touch->onTouchBegan = [print](fz::Touch* t, fz::Event*) {
    print("began", t);
    return true;  // claim without swallowing: the game still hears the touch
  };
  touch->onTouchMoved = [print](fz::Touch* t, fz::Event*) { print("moved", t); };
  touch->onTouchEnded = [print](fz::Touch* t, fz::Event*) { print("ended", t); };
  d->addEventListenerWithFixedPriority(touch, -1000);
  auto* keys = fz::EventListenerKeyboard::create();
  keys->onKeyPressed = [](fz::KeyCode k, fz::Event*) {
    std::printf("probe key %d pressed\n", int(k));
    std::fflush(stdout);
  };
  keys->onKeyReleased = [](fz::KeyCode k, fz::Event*) {
    std::printf("probe key %d released\n", int(k));
    std::fflush(stdout);
  };
  d->addEventListenerWithFixedPriority(keys, -1000);
}

// ----- what the script runner drives

class HeadlessBackend : public ScriptBackend {
 public:
  HeadlessBackend(int width, int height, bool frameStats, AppHooks hooks)
      : mWidth(width), mHeight(height), mFrameStats(frameStats), mHooks(std::move(hooks)) {}

  void step() override {
    double t0 = mFrameStats ? fz::FrameStats::threadCpuSeconds() : 0;
    mClock.step();
    if (!mFrameStats) return;
    mStats.addUpdate(fz::FrameStats::threadCpuSeconds() - t0);
    // Headless runs draw only for screenshots; measuring draws the frames a window would draw
    // (none while nothing changes, fewer while only ambient animations move), changing nothing.
    if (!target()) return;
    fz::Director* d = fz::Director::getInstance();
    if (!d->needsRedraw()) return;
    double w0 = fz::FrameStats::wallSeconds(), c0 = fz::FrameStats::processCpuSeconds();
    d->setRenderer(mTarget->getRenderer());
    d->drawFrame();
    d->setRenderer(nullptr);
    mTarget->getRenderer()->finish();
    mStats.addDraw(fz::FrameStats::wallSeconds() - w0, fz::FrameStats::processCpuSeconds() - c0,
                   mTarget->getRenderer()->getLastBatchCount());
  }
  void stepFor(float seconds) override { mClock.stepFor(seconds); }
  bool saveScreenshot(const std::string& path, std::string& error) override {
    if (!target()) {
      error = "no offscreen renderer could be made";
      return false;
    }
    return mTarget->saveFrame(path, error);
  }
  void enterBackground() override { mHooks.didEnterBackground(); }
  void enterForeground() override { mHooks.willEnterForeground(); }
  bool resize(int width, int height, std::string&) override {
    mWidth = width;
    mHeight = height;
    mTarget.reset();  // the next screenshot draws into a target of the new size
    mTargetFailed = false;
    fz::Director::getInstance()->setFrameSize(float(width), float(height));
    return true;
  }

  const fz::FrameStats& getStats() const { return mStats; }
  /// The renderer's name, or "none" when no frame has been drawn.
  std::string rendererName() const { return mTarget ? mTarget->getRenderer()->getName() : "none"; }

 private:
  fz::OffscreenTarget* target() {
    if (!mTarget && !mTargetFailed) {
      mTarget = fz::OffscreenTarget::open(mWidth, mHeight);
      mTargetFailed = !mTarget;
    }
    return mTarget.get();
  }

  fz::HeadlessClock mClock;
  std::unique_ptr<fz::OffscreenTarget> mTarget;  // made on the first screenshot
  bool mTargetFailed = false;
  int mWidth, mHeight;
  bool mFrameStats;
  AppHooks mHooks;
  fz::FrameStats mStats;
};

class WindowBackend : public ScriptBackend {
 public:
  WindowBackend(fz::SdlWindow& window, bool frameStats, AppHooks hooks)
      : mWindow(window), mFrameStats(frameStats), mHooks(std::move(hooks)) {}
  void step() override {
    mWindow.pollEvents();
    mWindow.frame(fz::HeadlessClock::kFrameSeconds, mFrameStats ? &mStats : nullptr);
    mWindow.pace();
  }
  void stepFor(float seconds) override {
    mWindow.pollEvents();
    mWindow.frame(seconds, mFrameStats ? &mStats : nullptr);
    mWindow.pace();
  }
  bool isAlive() const override { return !mWindow.isClosed(); }
  bool saveScreenshot(const std::string& path, std::string& error) override {
    return mWindow.getRenderer()->saveFrame(path, error);
  }
  void enterBackground() override { mHooks.didEnterBackground(); }
  void enterForeground() override { mHooks.willEnterForeground(); }
  bool resize(int width, int height, std::string& error) override { return mWindow.resize(width, height, error); }
  bool maximize(bool on, std::string& error) override { return mWindow.maximize(on, error); }
  const fz::FrameStats& getStats() const { return mStats; }

 private:
  fz::SdlWindow& mWindow;
  bool mFrameStats;
  AppHooks mHooks;
  fz::FrameStats mStats;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parseOptions(argc, argv, opt)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (opt.verify) {
    // The model alone replays the code: no window, no engine, no store.
    const daily::Verification v = daily::verifyResultCode(opt.code, opt.resDir);
    std::puts(v.line.c_str());
    return v.ok ? 0 : 1;
  }

  fz::Director* director = fz::Director::getInstance();
  std::unique_ptr<fz::SdlWindow> window;
  // Downloaded pictures are decoded by libpng / libjpeg-turbo, never by the resources' decoder.
  fz::installSdlImageDecoder();
  if (opt.headless) {
    // No display, no sound device, no network unless asked: the same script gives the same run.
    fz::HeadlessClock::enterDeterministicMode(opt.seed);
    director->setFrameSize(float(opt.width), float(opt.height));
    if (opt.network) fz::HttpClient::getInstance()->setTransport(std::make_unique<fz::CurlTransport>());
  } else {
    bool noDisplay = false;
    // The title's first pictures decode while the window opens (both take a good tenth of a second).
    StartOptions early;
    early.resDir = opt.resDir;
    early.level = opt.level;
    early.demoScene = opt.demoScene;
    // Video starts before the decoding threads do: starting it may fork a helper process.
    fz::SdlWindow::startVideo();
    Startup::prefetchTitle(early);
    window = fz::SdlWindow::open(GameApp::kWindowTitle, opt.width, opt.height, &noDisplay);
    if (!window && noDisplay) {
      std::fprintf(stderr, "fizzlemoor: no display to open a window on (run with --headless --script FILE)\n");
      return 1;
    }
    if (!window) {
      std::fprintf(stderr, "fizzlemoor: cannot open a window (use --headless --script FILE without a display)\n");
      return 1;
    }
    // Sound and network come after the first frame (see LateMixer and setTransportMaker): the
    // mixer's set-up alone took longer than opening the window.
    fz::HttpClient::getInstance()->setTransportMaker([] { return std::make_unique<fz::CurlTransport>(); });
  }
  fz::LateMixer lateMixer;

  StartOptions start;
  start.resDir = opt.resDir;
  start.dataDir = opt.dataDir;
  start.fixedSeed = opt.headless || opt.haveSeed;
  start.seed = opt.seed;
  start.demoScene = opt.demoScene;
  start.level = opt.level;
  start.recordPath = opt.record;
  start.writeStoreAfterFirstFrame = window != nullptr;
  Startup::setUpFiles(start);
  if (opt.probeInput) installInputProbe();

  DesktopHost::Options hostOptions;
  hostOptions.approvePurchases = opt.store == "approve";
  hostOptions.extraDataFile = opt.extraData;
  // A script delivers the host's answers itself ("host pay", "host video"); answering on our own
  // as well would grant a purchase twice.
  hostOptions.autoAnswer = opt.script.empty();
  // Without --store the player is asked first: the build has no store and says so.
  if (!opt.storeGiven) hostOptions.confirmPurchase = TestPurchaseDialog::open;
  DesktopHost host(hostOptions);
  if (opt.headless) {
    // A script must not open the desktop's browser; the call itself is still logged by the host.
    host.setLauncher([](const std::vector<std::string>& args) {
      fz::logDebug("headless: not opening %s", args.empty() ? "" : args.back().c_str());
      return true;
    });
  }
  HostBridge::setHost(&host);

  GameApp app;
  AppHooks hooks{[&app] { app.applicationDidEnterBackground(); }, [&app] { app.applicationWillEnterForeground(); }};
  if (opt.probeInput) {
    hooks = {[&app] {
               std::puts("probe background");
               std::fflush(stdout);
               app.applicationDidEnterBackground();
             },
             [&app] {
               std::puts("probe foreground");
               std::fflush(stdout);
               app.applicationWillEnterForeground();
             }};
  }
  // A recording keeps the transitions where they happened, whoever sent them.
  hooks = {[inner = hooks.didEnterBackground] {
             Startup::releaseLaunchWrite();  // a window sent away before its first frame
             if (Recorder* r = Recorder::getActive()) r->noteBackground();
             inner();
           },
           [inner = hooks.willEnterForeground] {
             if (Recorder* r = Recorder::getActive()) r->noteForeground();
             inner();
           }};
  auto framePresented = [&lateMixer, first = true]() mutable {
    StartupTimes::framePresented();
    if (first) Startup::releaseLaunchWrite();
    if (first) Startup::preloadTitle();
    first = false;
    if (lateMixer.afterFrame()) StartupTimes::note("audio-ready");
  };
  if (window) window->setHooks({hooks.didEnterBackground, hooks.willEnterForeground, framePresented});
  if (opt.startupTimes) StartupTimes::begin();
  if (!Startup::launch(app, start) && !opt.record.empty()) {
    Startup::releaseLaunchWrite();
    return 1;
  }
  if (window) Startup::followSoundSwitches();

  int rc = 0;
  if (!opt.script.empty()) {
    if (opt.headless) {
      HeadlessBackend backend(opt.width, opt.height, opt.frameStats, hooks);
      rc = ScriptRunner(backend, opt.script).runFile(opt.script);
      if (opt.frameStats) {
        std::printf("frame-stats renderer=%s\n%s", backend.rendererName().c_str(), backend.getStats().summary().c_str());
      }
      director->reset();  // scenes go before the offscreen target that drew them
    } else {
      WindowBackend backend(*window, opt.frameStats, hooks);
      rc = ScriptRunner(backend, opt.script).runFile(opt.script);
      if (opt.frameStats) {
        std::printf("frame-stats renderer=%s\n%s", window->getRenderer()->getName().c_str(),
                    backend.getStats().summary().c_str());
      }
    }
  } else {
    window->run();
  }
  std::fflush(stdout);
  lateMixer.finish();
  Startup::releaseLaunchWrite();  // a window closed before its first frame
  Startup::shutDownEngine();
  // A recording that could not be written whole (a full disk) fails the run, as it said.
  if (Recorder::writeFailed() && rc == 0) rc = 1;
  HostBridge::setHost(nullptr);
  window.reset();
  fz::Audio::getInstance()->setDevice(nullptr);
  return rc;
}
