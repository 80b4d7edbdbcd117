// The start-up every entry of the program shares (the desktop window, the headless harness, the
// browser page): the engine's files and store, the first scene the application launches with, the
// mixer following the player's sound switches, and the engine's orderly shutdown. Each entry adds
// only what its platform needs around these (window or canvas, sound device, HTTP transport, host).
#pragma once
#include <string>

class GameApp;
namespace fz {
class Scene;
}

struct StartOptions {
  std::string resDir;       // the resource root
  std::string dataDir;      // the writable folder; "" for FIZZLEMOOR_DATA_DIR, else the default
  bool fixedSeed = false;   // replace the clock's launch seed with `seed`
  long seed = 1;
  bool demoScene = false;   // open the program's own demo scene instead of the game's first screen
  long level = 0;           // open this level's scene first (0: the title)
  std::string recordPath;   // write a replay of the run there (Recorder.h); "" for none
  bool writeStoreAfterFirstFrame = false;  // keep the launch's store write until releaseLaunchWrite
};

namespace Startup {

/// The resource root, the writable folder and the store (opened there); the application object
/// sets the search order itself at launch.
void setUpFiles(const StartOptions& options);
/// Gives `app` the first scene the options ask for and launches it; false (one line on stderr)
/// when no first scene could be made and an empty one runs instead. With a record path the
/// recording starts right after (a run without a fixed seed is given one, so that it replays);
/// false too when the recording cannot be written.
bool launch(GameApp& app, const StartOptions& options);
/// Writes the store changes the launch made, when writeStoreAfterFirstFrame kept them back (the
/// window calls it after its first frame, when going to the background and at the end); nothing
/// otherwise or the second time.
void releaseLaunchWrite();
/// The first scene the options ask for (the title, level N's scene, or the demo scene); nullptr
/// when it cannot be made. Also what a recording's `start` line makes again.
fz::Scene* createStartScene(long level, bool demoScene);
/// A window run, before its window opens: the title's first-frame pictures start decoding on
/// threads of their own (found in `resDir` through the game's search folders), taken by the
/// title when it is built. Nothing when the first scene is not the title.
void prefetchTitle(const StartOptions& options);
/// A window run, once its first frame is out: the pictures the title loads after its wait start
/// decoding now, in the background, so that its buttons come when the wait ends instead of a
/// loading time later. Nothing when the first scene is not the title or it has loaded already.
/// Headless runs never call it: their loads are synchronous and stay where the title asks.
void preloadTitle();
/// Keeps the mixer's volumes at the player's music and effects levels (0 while a switch is off).
void followSoundSwitches();
/// The recording's end (everything pending written), scenes, the texture cache and the HTTP
/// client go, in that order.
void shutDownEngine();

}  // namespace Startup
