// The browser entry: the same start-up as the desktop program (Startup.h) on the page's backend:
// a WebGL canvas, Web Audio, fetch for HTTP, the player's files in IndexedDB, and the desktop's
// test store as the host (a purchase confirmed in the game first, then purchases and videos
// answered the same way, nothing charged), with links
// opened in a new tab and the game's end going back to the title instead of closing the tab.
// The page can ask the game harness questions through fz_query ("state", "board", "where IMAGE",
// "cell R,C", "store KEY", "hint", "layout"): that is how the browser test reads the game, not only its pixels.
// "daily DATE" opens that day's puzzle as the title's button does for today.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../FirstScene.h"
#include "../ScriptRegistry.h"
#include "../ScriptRunner.h"
#include "../Startup.h"
#include "engine/audio/Audio.h"
#include "engine/backend/web/FetchTransport.h"
#include "engine/backend/web/WebAudioDevice.h"
#include "engine/backend/web/WebPage.h"
#include "engine/backend/web/WebPictureDecoder.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/TextureCache.h"
#include "engine/net/HttpClient.h"
#include "player/DesktopHost.h"
#include "player/GameApp.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "screens/TestPurchaseDialog.h"

namespace {

EM_JS(int, fz_url_number, (const char* keyPtr), {
  var v = new URLSearchParams(window.location.search).get(UTF8ToString(keyPtr));
  if (v === null || !/^[0-9]{1,9}$/.test(v)) return -1;
  return parseInt(v, 10);
});

// The embedding page's extra data for the host (the title's promotion), as a phone's host app
// would hand it over: Module.extraData, a JSON text; "" when the page gives none.
EM_JS(char*, fz_page_extra_data, (), {
  var text = typeof Module['extraData'] === 'string' ? Module['extraData'] : '';
  var len = lengthBytesUTF8(text) + 1, p = _malloc(len);
  stringToUTF8(text, p, len);
  return p;
});

EM_JS(void, fz_open_tab, (const char* urlPtr), {
  window.open(UTF8ToString(urlPtr), '_blank', 'noopener,noreferrer');
});

EM_JS(void, fz_page_ready, (int ok), {
  if (Module['fzOnReady']) Module['fzOnReady'](ok != 0);
});

// Answers harness queries without moving time: the page's own frames move it.
class QueryContext : public ScriptContext {
 public:
  void printJson(const std::string& line) override { out += line + "\n"; }
  void advance(float) override {}
  bool runUntil(const std::function<bool()>& done, float) override { return done(); }
  int lineNumber() const override { return 1; }
  void report(const std::string& message) override { error = message; }
  std::string out, error;
};

bool isQuery(const std::string& command) {
  static const std::vector<std::string> kQueries = {"state", "board", "store", "where", "cell", "sounds", "hint", "layout", "daily"};
  for (const std::string& q : kQueries)
    if (q == command) return true;
  return false;
}

std::unique_ptr<DesktopHost> gHost;
GameApp* gApp = nullptr;
bool gStarted = false;  // queries wait for it: asking before the store is open would make the
                        // player's profile from an empty store

void startGame() {
  StartOptions start;
  start.resDir = "/res";
  start.dataDir = "/data";
  long seed = fz_url_number("seed");
  if (seed >= 0) {
    start.fixedSeed = true;
    start.seed = seed;
  }
  long level = fz_url_number("level");
  if (level >= 1 && level <= PlayerInfo::kMaxLevel) start.level = level;
  Startup::setUpFiles(start);

  // The desktop's test store: the same question first (the pack named, nothing charged), then
  // the same answers after the same delay, so the page plays like the desktop program.
  DesktopHost::Options hostOptions;
  hostOptions.confirmPurchase = TestPurchaseDialog::open;
  char* extra = fz_page_extra_data();
  if (extra && *extra) {
    // The host reads its extra data from a file: one in the page's memory, outside the saves.
    const char* path = "/tmp/extra-data.json";
    if (std::FILE* f = std::fopen(path, "wb")) {
      bool ok = std::fwrite(extra, 1, std::strlen(extra), f) == std::strlen(extra);
      ok = std::fclose(f) == 0 && ok;
      if (ok) hostOptions.extraDataFile = path;
    }
  }
  std::free(extra);
  gHost = std::make_unique<DesktopHost>(hostOptions);
  gHost->setLauncher([](const std::vector<std::string>& argv) {
    if (argv.empty() || !DesktopHost::isWebLink(argv.back())) return false;
    fz_open_tab(argv.back().c_str());
    return true;
  });
  gHost->setGameEndHandler([] {
    // A page cannot close itself politely; the game starts over at the title instead.
    if (fz::Scene* title = createFirstScene()) fz::Director::getInstance()->replaceScene(title);
  });
  HostBridge::setHost(gHost.get());

  gApp = new GameApp();  // lives as long as the page
  fz::WebPage* page = fz::WebPage::getInstance();
  page->setHooks({[] {
                    gApp->applicationDidEnterBackground();
                    fz::WebStorage::persist();  // once more on the way out
                  },
                  [] { gApp->applicationWillEnterForeground(); }});
  bool ok = Startup::launch(*gApp, start);
  page->resized();  // the design resolution is known only after launch
  Startup::followSoundSwitches();
  page->run();
  gStarted = true;
  fz_page_ready(ok);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* fz_query(const char* line) {
  static std::string answer;
  if (!gStarted) {
    answer = "error: not started";
    return answer.c_str();
  }
  std::vector<std::string> words = ScriptRunner::splitWords(line ? line : "");
  const ScriptHandler* handler = words.empty() || !isQuery(words[0]) ? nullptr : findScriptCommand(words[0]);
  if (!handler) {
    answer = "error: not a query";
    return answer.c_str();
  }
  QueryContext ctx;
  int code = (*handler)(ctx, words);
  answer = code == 0 ? ctx.out : "error: " + (ctx.error.empty() ? std::string("malformed query") : ctx.error);
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int fz_persist_pending() { return fz::WebStorage::getPendingCount(); }

int main() {
  // No threads in the page: pictures decode where they are asked for (their callbacks still come
  // through the frame's queue) and HTTP goes through fetch.
  fz::TextureCache::getInstance()->setSynchronousLoads(true);
  fz::HttpClient::getInstance()->setTransport(std::make_unique<fz::FetchTransport>());
  fz::WebPictureDecoder::install();
  fz::Audio::getInstance()->setDevice(std::make_unique<fz::WebAudioDevice>());
  if (!fz::WebPage::getInstance()->open()) {
    fz_page_ready(0);
    return 1;
  }
  fz::WebStorage::mount("/data", startGame);
  return 0;
}
