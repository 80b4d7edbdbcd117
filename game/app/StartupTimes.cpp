/*
 * Prints each start-up milestone once and ends the run after the last. Until begin is called, note
 * and framePresented do nothing.
 */
#include "StartupTimes.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/Director.h"
#include "screens/MainScene.h"

namespace StartupTimes {
namespace {
bool sWatching = false;
bool sFirstShown = false;
std::set<std::string> sNoted;

double epochSeconds() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
}
}  // namespace

void begin() { sWatching = true; }

void note(const char* what) {
  // Watching is tested first, so a milestone noted too early is not used up.
  if (!sWatching || !sNoted.insert(what).second) return;
  std::printf("startup %s-at=%.6f\n", what, epochSeconds());
  std::fflush(stdout);
}

void framePresented() {
  if (!sWatching) return;
  if (!sFirstShown) {
    sFirstShown = true;
    note("first-frame");
  }
  MainScene* title = MainScene::getRunning();
  if (title && title->isLoadingShown()) return;
  // Without a running title, the run ends at its first frame and this milestone is not printed.
  if (title) note("title-interactive");
  fz::Director::getInstance()->end();
}

}  // namespace StartupTimes
