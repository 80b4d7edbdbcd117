#include "ScriptRunner.h"

#include <cstdio>
#include <iostream>
#include <sstream>

#include "engine/backend/headless/HeadlessClock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"

namespace {
ScriptLineObserver* sLineObserver = nullptr;
}

void ScriptRunner::setLineObserver(ScriptLineObserver* observer) { sLineObserver = observer; }

ScriptRunner::ScriptRunner(ScriptBackend& backend, std::string scriptName)
    : mBackend(backend), mName(std::move(scriptName)) {}

std::vector<std::string> ScriptRunner::splitWords(const std::string& line) {
  // Without a '#', find answers npos and the whole line is kept. A '#' inside a word cuts it too:
  // "map a#b" gives "map" and "a".
  std::string text = line.substr(0, line.find('#'));
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

int ScriptRunner::runFile(const std::string& path) {
  if (path == "-") {
    // A tool talking to the game: each line runs as soon as it is complete, so the tool can read
    // the answer before it writes the next one. The end of the input ends the run like `quit`.
    mName = "stdin";
    return runStream(std::cin);
  }
  std::string text;
  if (!fz::FileUtils::readFile(path, text, 16u << 20)) {
    std::fprintf(stderr, "%s: cannot read the script\n", path.c_str());
    return 2;
  }
  return runText(text);
}

int ScriptRunner::runText(const std::string& text) {
  std::istringstream in(text);
  return runStream(in);
}

int ScriptRunner::runStream(std::istream& in) {
  fz::Director* d = fz::Director::getInstance();
  std::string line;
  mLine = 0;
  while (std::getline(in, line)) {
    ++mLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Words end at a NUL byte for everything that reads them as C strings ("level 1<NUL>junk"
    // ran level 1): a line that holds one is malformed, whatever follows it.
    if (line.find('\0') != std::string::npos) {
      report("malformed line: it holds a NUL byte");
      return 2;
    }
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) continue;
    const ScriptHandler* handler = findScriptCommand(words[0]);
    if (!handler) {
      report("unknown command '" + words[0] + "'");
      return 2;
    }
    mReported = false;
    ScriptLineObserver* observer = sLineObserver;
    if (observer) observer->beginCommand(words, line);
    int code = (*handler)(*this, words);
    if (observer && observer == sLineObserver) observer->endCommand();
    if (code != 0) {
      // Handlers usually say what is wrong; a bare 2 still names the line.
      if (code == 2 && !mReported) report("malformed line: " + line);
      return code;
    }
    if (d->isEndRequested() || !mBackend.isAlive()) return 0;
  }
  return 0;
}

void ScriptRunner::printJson(const std::string& line) {
  std::cout << line << '\n' << std::flush;
}

bool ScriptRunner::canStep() const {
  return mBackend.isAlive() && !fz::Director::getInstance()->isEndRequested();
}

void ScriptRunner::advance(float seconds) {
  uint64_t frames = fz::HeadlessClock::framesFor(seconds);
  for (uint64_t i = 0; i < frames && canStep(); ++i) mBackend.step();
}

bool ScriptRunner::runUntil(const std::function<bool()>& done, float maxSeconds) {
  uint64_t frames = fz::HeadlessClock::framesFor(maxSeconds);
  // The condition is asked before each frame and once after the last: a limit of 3 frames allows 4
  // checks, and a condition already true costs no frame.
  for (uint64_t i = 0;; ++i) {
    if (done()) return true;
    if (i >= frames || !canStep()) return false;
    mBackend.step();
  }
}

void ScriptRunner::report(const std::string& message) {
  mReported = true;
  std::fprintf(stderr, "%s:%d: %s\n", mName.c_str(), mLine, message.c_str());
  std::fflush(stderr);
}
