// Runs a harness script: one command a line, "#" starts a comment, blank lines are skipped. A line
// whose command is unknown or malformed stops the run with "SCRIPT:LINE: message" on stderr and exit
// code 2; "quit" (or the game asking the program to end) and the end of the file exit 0.
#pragma once
#include <istream>
#include <string>
#include <vector>

#include "ScriptRegistry.h"

/// What the runner drives: the headless clock with its offscreen target, or the window.
class ScriptBackend {
 public:
  virtual ~ScriptBackend() = default;
  /// One frame of 1/60 s of game time.
  virtual void step() = 0;
  /// One frame of the given length (the `frame` command); the fixed frame where a backend has no other.
  virtual void stepFor(float seconds) {
    (void)seconds;
    step();
  }
  /// False once the run cannot go on (the window was closed).
  virtual bool isAlive() const { return true; }
  /// Draws the current frame into a PNG file; false with a reason.
  virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
  /// The application's transitions.
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;
  /// Gives the window (or the offscreen target) a new size in pixels, as a player maximising or
  /// restoring it does; false with a reason.
  virtual bool resize(int width, int height, std::string& error) {
    (void)width, (void)height;
    error = "this program's screen has a fixed size";
    return false;
  }
  /// Maximises the window, or restores it, through the window manager; false with a reason
  /// (a headless run has no screen to fill).
  virtual bool maximize(bool on, std::string& error) {
    (void)on;
    error = "only a window can be maximised; give the size: resize W H";
    return false;
  }
};

/// Hears every command a runner is about to run and its end (a recorder keeps the commands that
/// act without input).
class ScriptLineObserver {
 public:
  virtual ~ScriptLineObserver() = default;
  virtual void beginCommand(const std::vector<std::string>& words, const std::string& line) = 0;
  virtual void endCommand() = 0;
};

class ScriptRunner : public ScriptContext {
 public:
  /// `scriptName` prefixes messages (normally the script's path).
  ScriptRunner(ScriptBackend& backend, std::string scriptName);

  /// Reads and runs the file; the program's exit code (2 when it cannot be read). "-" reads
  /// standard input line by line as it arrives (messages then name "stdin").
  int runFile(const std::string& path);
  /// Runs the lines of a stream, each as soon as it has been read; the program's exit code.
  int runStream(std::istream& in);
  /// Runs script text; the program's exit code.
  int runText(const std::string& text);

  void printJson(const std::string& line) override;
  void advance(float seconds) override;
  bool runUntil(const std::function<bool()>& done, float maxSeconds) override;
  int lineNumber() const override { return mLine; }
  void report(const std::string& message) override;

  ScriptBackend& getBackend() { return mBackend; }
  /// The one observer of every runner's commands; nullptr for none.
  static void setLineObserver(ScriptLineObserver* observer);
  /// The words of one line, without its comment.
  static std::vector<std::string> splitWords(const std::string& line);

 private:
  /// False when the run has to stop before the next frame.
  bool canStep() const;

  ScriptBackend& mBackend;
  std::string mName;
  int mLine = 0;
  bool mReported = false;  // the running handler has said something
};
