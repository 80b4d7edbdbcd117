// Writes a replay of everything that reaches the game as a harness script: first the stored
// values, the wall clock and the seed (so it replays from an empty data folder on any machine),
// then every frame with the input it handled, the application's background and foreground, the
// wall clock's steps, and, when a script drives the run, that script's commands that act without
// input, in their place. Each line is flushed as it is written, so a crash still leaves the file.
//
// A frame of 1/60 s with no input joins the `wait` before it; one touch or back key in such a
// frame is written as `down|move|up X Y` or `key back` (each runs one 1/60 s frame); any other
// frame, such as a window's uneven ones, is written as `frame SECONDS` with its input.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptRunner.h"
#include "engine/core/Director.h"

class Recorder : public ScriptLineObserver {
 public:
  /// The recorder writing now, or nullptr.
  static Recorder* getActive();

  /// Opens `path` (replaced; only a regular file, a link is not followed and a FIFO not waited
  /// for), writes the header and starts observing the director; false with a
  /// message on stderr when the file cannot be written. `seed` is the one the first scene was
  /// made with (just before), `firstScene` what `start` makes again ("title", "level N", "demo").
  static bool start(const std::string& path, long seed, const std::string& firstScene,
                    const std::vector<std::string>& storeLines);
  /// A `setstore` line for every stored value there is (taken before the first scene, which may
  /// already change some, such as the life a level takes).
  static std::vector<std::string> storeLines();
  /// Writes what is pending and closes the file.
  static void stop();
  /// True once a line of the recording could not be written (reported on stderr when it happened).
  static bool writeFailed();

  /// Script lines: the runner calls these around each command it runs.
  void beginCommand(const std::vector<std::string>& words, const std::string& line) override;
  void endCommand() override;
  /// The application's transitions, as the backends call them.
  void noteBackground();
  void noteForeground();

 private:
  Recorder() = default;
  void writeHeader(long seed, const std::string& firstScene, const std::vector<std::string>& storeLines);
  void onTick(float dt, const std::vector<fz::Director::InputEvent>& input);
  void flushWait();
  void syncClock();
  void writeLine(const std::string& line);
  /// The board and state the run ends on, as comments, then `board` and `state` for the replay to
  /// print its own: a recording checks its replay by itself.
  void writeEnd();

  std::FILE* mFile = nullptr;
  std::string mPath;
  uint64_t mWaitFrames = 0;      // 1/60 s frames without input, not yet written
  int64_t mWallSeconds = 0;      // the wall clock as the file has it so far
  bool mVerbatim = false;        // a script command written as it is: its frames are its own
  bool mEnded = false;           // writeEnd() ran
};
