#include "Recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>

#include "engine/backend/headless/HeadlessClock.h"
#include "engine/base/WallClock.h"
#include "ScriptRegistry.h"
#include "board/BoardJson.h"
#include "board/GameMap.h"
#include "engine/io/KeyValueStore.h"
#include "player/SdStore.h"
#include "player/StoredKeys.h"

namespace {

std::unique_ptr<Recorder> sActive;
bool sWriteFailed = false;

// Opened without following a link and without waiting for a FIFO's reader, then checked to be a
// regular file before anything in it is replaced.
std::FILE* openRegularForWriting(const std::string& path, std::string& why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return nullptr;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    why = std::strerror(errno);
    ::close(fd);
  }
  return f;
}

// Commands whose effect reaches the game as input or frames: the recording keeps what they did
// (touches, keys, frames, transitions), not the command. Every other command is kept as written.
bool isObserved(const std::string& name) {
  static const char* const kNames[] = {"tap",  "down",    "move",     "up",   "key",    "link",
                                       "hold", "release", "press",    "prop", "tapmap", "exchange",
                                       "wait", "settle",  "frame",    "background", "foreground"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// Exact round trip of a float through text: 9 significant digits.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

bool isFixedFrame(float dt) { return std::fabs(dt - fz::HeadlessClock::kFrameSeconds) < 1e-7f; }

}  // namespace

Recorder* Recorder::getActive() { return sActive.get(); }

bool Recorder::start(const std::string& path, long seed, const std::string& firstScene,
                     const std::vector<std::string>& storeLines) {
  stop();
  sWriteFailed = false;
  std::string why;
  std::FILE* f = openRegularForWriting(path, why);
  if (!f) {
    std::fprintf(stderr, "fizzlemoor: cannot write the recording %s: %s\n", path.c_str(), why.c_str());
    return false;
  }
  sActive.reset(new Recorder());
  sActive->mFile = f;
  sActive->mPath = path;
  sActive->writeHeader(seed, firstScene, storeLines);
  ScriptRunner::setLineObserver(sActive.get());
  fz::Director::getInstance()->setTickObserver(
      [](float dt, const std::vector<fz::Director::InputEvent>& input) {
        if (sActive) sActive->onTick(dt, input);
      });
  return true;
}

void Recorder::stop() {
  if (!sActive) return;
  fz::Director::getInstance()->setTickObserver(nullptr);
  ScriptRunner::setLineObserver(nullptr);
  sActive->writeEnd();
  if (std::fclose(sActive->mFile) != 0 && !sWriteFailed) {
    sWriteFailed = true;
    std::fprintf(stderr, "fizzlemoor: cannot write the recording %s: %s\n", sActive->mPath.c_str(), std::strerror(errno));
  }
  sActive.reset();
}

bool Recorder::writeFailed() { return sWriteFailed; }

void Recorder::writeLine(const std::string& line) {
  if (sWriteFailed) return;
  errno = 0;
  if (std::fputs(line.c_str(), mFile) < 0 || std::fputc('\n', mFile) == EOF || std::fflush(mFile) != 0) {
    sWriteFailed = true;
    std::fprintf(stderr, "fizzlemoor: cannot write the recording %s: %s\n", mPath.c_str(),
                 errno ? std::strerror(errno) : "write failed");
  }
}

std::vector<std::string> Recorder::storeLines() {
  std::vector<std::string> lines;
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  for (const StoredKeys::Entry& e : StoredKeys::getTable()) {
    std::string pattern = e.name;
    const bool numbered = pattern.find("%d") != std::string::npos;
    for (int i = e.minIndex; i <= (numbered ? e.maxIndex : e.minIndex); ++i) {
      std::string name = pattern;
      if (numbered) name.replace(name.find("%d"), 2, std::to_string(i));
      const std::string storedKey = e.scrambled ? std::string(SdStore::ecryptKey(name.c_str())) : name;
      if (!store->hasKey(storedKey)) continue;
      StoredKeys::Value v = StoredKeys::read(name);
      std::string text;
      if (v.type == StoredKeys::Type::Int) text = std::to_string(v.intValue);
      else if (v.type == StoredKeys::Type::Bool) text = v.boolValue ? "true" : "false";
      else text = v.stringValue;
      // A script word has no spaces and no comment mark; such a value cannot be written back.
      if (text.empty() || text.find_first_of(" \t\r\n#") != std::string::npos) {
        lines.push_back("# not replayable: the stored string " + name);
        continue;
      }
      lines.push_back("setstore " + name + " " + text);
    }
  }
  return lines;
}

void Recorder::writeHeader(long seed, const std::string& firstScene, const std::vector<std::string>& storeLines) {
  writeLine("# fizzlemoor recording: replay with fizzlemoor --headless --script FILE --data-dir EMPTY_DIR");
  // Every stored value there was at the start, as setstore writes it back.
  for (const std::string& line : storeLines) writeLine(line);
  // A replay's wall clock starts at the harness's epoch; move it to this run's time.
  mWallSeconds = fz::WallClock::nowSeconds();
  const int64_t offset = mWallSeconds - fz::HeadlessClock::kEpochSeconds;
  if (offset != 0) writeLine("clock " + std::string(offset > 0 ? "+" : "") + std::to_string(offset));
  // The replay makes the first scene again from the same seed, as this run made it at its start,
  // so both go on from the same generator and the same screen.
  writeLine("seed " + std::to_string(seed));
  writeLine("start " + firstScene);
}

void Recorder::writeEnd() {
  if (mEnded) return;
  mEnded = true;
  flushWait();
  writeLine("# The recorded run ended on this board and state; the replay prints its own below.");
  GameMap* map = GameMap::getGameMap();
  if (map) writeLine("# " + boardToJson(map));
  writeLine("# " + buildStateJson());
  if (map) writeLine("board");
  writeLine("state");
}

void Recorder::flushWait() {
  if (mWaitFrames == 0) return;
  writeLine("wait " + number(double(mWaitFrames) / 60.0));
  mWaitFrames = 0;
}

void Recorder::syncClock() {
  const int64_t now = fz::WallClock::nowSeconds();
  if (now == mWallSeconds) return;
  flushWait();
  const int64_t step = now - mWallSeconds;
  writeLine("clock " + std::string(step > 0 ? "+" : "") + std::to_string(step));
  mWallSeconds = now;
}

void Recorder::onTick(float dt, const std::vector<fz::Director::InputEvent>& input) {
  if (mVerbatim) return;
  syncClock();
  using Event = fz::Director::InputEvent;
  std::vector<std::string> words;  // the frame's input as `frame` writes it
  for (const Event& e : input) {
    if (e.kind == Event::Key) {
      // The game hears the back key on release; the press alone is not written.
      if (e.key == fz::KeyCode::Back && !e.pressed) words.push_back("back");
      continue;
    }
    const char* kind = e.kind == Event::Began ? "down" : e.kind == Event::Moved ? "move" : "up";
    words.push_back(std::string(kind) + " " + number(e.point.x) + " " + number(e.point.y));
  }
  if (isFixedFrame(dt) && words.empty()) {
    ++mWaitFrames;
    return;
  }
  flushWait();
  if (isFixedFrame(dt) && words.size() == 1) {
    writeLine(words[0] == "back" ? "key back" : words[0]);
    return;
  }
  std::string line = "frame " + number(dt);
  for (const std::string& w : words) line += " " + w;
  writeLine(line);
}

void Recorder::beginCommand(const std::vector<std::string>& words, const std::string& line) {
  if (words.empty() || isObserved(words[0])) return;
  if (words[0] == "quit") writeEnd();
  flushWait();
  if (words[0] == "screenshot") {
    writeLine("# " + line);  // a replay writes no pictures over the recorder's
  } else {
    writeLine(line.substr(0, line.find('#')));
  }
  mVerbatim = true;
}

void Recorder::endCommand() {
  if (!mVerbatim) return;
  mVerbatim = false;
  // What the command did to the wall clock (`clock`) replays with it.
  mWallSeconds = fz::WallClock::nowSeconds();
}

void Recorder::noteBackground() {
  if (mVerbatim) return;
  flushWait();
  writeLine("background");
}

void Recorder::noteForeground() {
  if (mVerbatim) return;
  flushWait();
  writeLine("foreground");
}
