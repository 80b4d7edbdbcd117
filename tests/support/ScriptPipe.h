// The program run headless with `--script -`, talked to through a pipe as a tool would: write a
// line, read the line it prints, decide, write the next. stderr goes to a file so that a refused
// line's message can be read after the run. Header only, for the tests of several folders.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scriptpipe {

class ScriptPipe {
 public:
  /// Starts `program` with `args` (after the program name); false when it cannot be started.
  bool start(const std::string& program, const std::vector<std::string>& args, const std::string& errFile) {
    int in[2], out[2];
    if (pipe(in) != 0) return false;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return false;
    }
    signal(SIGPIPE, SIG_IGN);  // a program that died must fail the test, not kill it
    mPid = fork();
    if (mPid < 0) return false;
    if (mPid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    mToChild = in[1];
    mFromChild = out[0];
    return true;
  }

  ~ScriptPipe() {
    closeInput();
    if (mFromChild >= 0) close(mFromChild);
    if (mPid > 0 && !mReaped) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }

  /// Writes one line (with its line end unless `end` is false); false when the program no
  /// longer reads.
  bool send(const std::string& line, bool end = true) {
    if (mToChild < 0) return false;
    std::string text = end ? line + "\n" : line;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
      ssize_t n = write(mToChild, p, left);
      if (n <= 0) return false;
      p += n;
      left -= size_t(n);
    }
    return true;
  }

  /// The next printed line without its line end; false at the end of the output, or when
  /// nothing complete arrives within `seconds` (a program that does not answer fails the test
  /// instead of hanging it).
  bool readLine(std::string& line, int seconds = 30) {
    line.clear();
    if (mFromChild < 0) return false;
    for (;;) {
      const size_t end = mBuffer.find('\n');
      if (end != std::string::npos) {
        line = mBuffer.substr(0, end);
        mBuffer.erase(0, end + 1);
        return true;
      }
      pollfd p{mFromChild, POLLIN, 0};
      if (poll(&p, 1, seconds * 1000) <= 0) return false;
      char buf[65536];
      const ssize_t n = read(mFromChild, buf, sizeof buf);
      if (n <= 0) {
        line = mBuffer;
        mBuffer.clear();
        return !line.empty();
      }
      mBuffer.append(buf, size_t(n));
    }
  }

  /// Closes the program's input (its end of input, as `quit`).
  void closeInput() {
    if (mToChild >= 0) close(mToChild);
    mToChild = -1;
  }

  /// Closes the input and waits for the exit code (-1 when it did not exit normally).
  int finish() {
    closeInput();
    if (mPid <= 0 || mReaped) return -1;
    int status = 0;
    waitpid(mPid, &status, 0);
    mReaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t mPid = -1;
  bool mReaped = false;
  int mToChild = -1;
  int mFromChild = -1;
  std::string mBuffer;  // read but not yet handed out
};

inline std::string readWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace scriptpipe
