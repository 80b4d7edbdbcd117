// Helpers for the desktop backend tests: a scratch directory, running the program with its output
// captured, and reading pixels of pictures it wrote.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

namespace backendtest {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/fz-backend-XXXXXX";
    const char* p = mkdtemp(tmpl);
    mPath = p ? p : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  const std::string& path() const { return mPath; }
  std::string file(const std::string& name) const { return mPath + "/" + name; }
  /// Writes a file in the directory and answers its path.
  std::string write(const std::string& name, const std::string& text) const {
    std::string p = file(name);
    EXPECT_TRUE(fz::FileUtils::writeFileAtomic(p, text, 0644)) << p;
    return p;
  }

 private:
  std::string mPath;
};

inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

/// Whether a command is on the PATH (the window tests skip without their X tools).
inline bool haveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string programPath() { return std::string(FZ_BIN_DIR) + "/fizzlemoor"; }

struct RunResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out, err;
};

/// Runs a shell command line with stdout and stderr captured in `dir`.
inline RunResult runShell(const std::string& command, const TempDir& dir) {
  std::string outPath = dir.file("run.out"), errPath = dir.file("run.err");
  std::string line = command + " >" + quote(outPath) + " 2>" + quote(errPath);
  int status = std::system(line.c_str());
  RunResult r;
  if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  fz::FileUtils::readFile(outPath, r.out);
  fz::FileUtils::readFile(errPath, r.err);
  return r;
}

/// Runs the program headless on the given script text, with its own data directory.
inline RunResult runScript(const std::string& script, const TempDir& dir, const std::string& extraArgs = "") {
  std::string scriptPath = dir.write("script.txt", script);
  std::string cmd = "env -u DISPLAY " + quote(programPath()) + " --headless --script " + quote(scriptPath) +
                    " --data-dir " + quote(dir.file("data")) + " " + extraArgs;
  return runShell(cmd, dir);
}

inline bool readPng(const std::string& path, fz::Image& img) {
  std::string bytes;
  return fz::FileUtils::readFile(path, bytes) && fz::decodeImage(bytes, img);
}

/// Distinct colours in the picture (capped), to tell a drawn frame from a blank one.
inline size_t countColours(const fz::Image& img, size_t cap = 64) {
  std::vector<uint32_t> seen;
  for (size_t i = 0; i + 3 < img.rgba.size() && seen.size() < cap; i += 4) {
    uint32_t c = uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2];
    bool found = false;
    for (uint32_t s : seen) found = found || s == c;
    if (!found) seen.push_back(c);
  }
  return seen.size();
}

}  // namespace backendtest
