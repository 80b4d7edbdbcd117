// Running the real program on a flow script (tests/flows/NAME), headless, against the build's
// generated resources and a scratch data directory, with every line it prints kept in order.
// Header only: the flow tests of several folders include it as "../support/FlowRun.h".
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace flowrun {

struct RunResult {
  int exitCode = -1;  // -1 when the program could not start or did not exit normally
  std::vector<std::string> lines;
};

inline std::string programPath() { return std::string(FZ_BIN_DIR) + "/fizzlemoor"; }
/// The build tree: the program runs from here, so its screenshots land in buildDir()/screenshots.
inline std::string buildDir() { return std::string(FZ_BIN_DIR) + "/.."; }

inline bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

/// Runs a shell command line and collects its output lines (without their line ends) and exit code.
inline RunResult runCommand(const std::string& command) {
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string line;
  std::array<char, 8192> buf{};
  while (fgets(buf.data(), int(buf.size()), pipe)) {
    line += buf.data();
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      result.lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) result.lines.push_back(line);  // a last line without its line end
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

/// Runs tests/flows/`name` through the program with its data in `dataDir`; stderr is merged into
/// the lines so that "missing resource" reports can be checked.
inline RunResult runScript(const std::string& name, const std::string& dataDir) {
  const std::string script = std::string(FZ_SOURCE_DIR) + "/tests/flows/" + name;
  const std::string command = "cd '" + buildDir() + "' && '" + programPath() + "' --headless --script '" + script +
                              "' --res '" + FZ_RES_DIR + "' --data-dir '" + dataDir + "' 2>&1";
  return runCommand(command);
}

/// The JSON object lines that carry field `key` (e.g. "scene" for the `state` lines), in order.
inline std::vector<std::string> linesWithField(const RunResult& r, const std::string& key) {
  std::vector<std::string> out;
  const std::string tag = "\"" + key + "\":";
  for (const std::string& l : r.lines)
    if (l.rfind("{\"", 0) == 0 && has(l, tag)) out.push_back(l);
  return out;
}

/// The fixture of a flow test: skipped until the program and the generated resources are built,
/// a fresh data directory per test (`tag` names it under /tmp), the screenshot folder made.
/// `run` checks what every flow must do: exit 0 and no missing resource.
template <class Base = ::testing::Test>
class FlowTest : public Base {
 public:
  explicit FlowTest(const char* tag) : mTag(tag) {}

 protected:
  void SetUp() override {
    if (!std::filesystem::exists(programPath())) GTEST_SKIP() << "the program is not built";
    if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist"))
      GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
    std::string pattern = "/tmp/fz-" + mTag + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mDataDir = pattern;
    // The harness makes no folders for screenshots: the flows' folders exist before they run.
    std::filesystem::create_directories(buildDir() + "/screenshots/screens");
  }
  void TearDown() override {
    std::error_code ec;
    if (!mDataDir.empty()) std::filesystem::remove_all(mDataDir, ec);
  }
  RunResult run(const std::string& name) {
    RunResult r = runScript(name, mDataDir);
    for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "missing resource")) << l;
    EXPECT_EQ(r.exitCode, 0);
    return r;
  }
  /// Runs script `text` headless in a fresh data folder of its own (`name` under this test's
  /// folder); no run may miss a resource.
  RunResult runText(const std::string& name, const std::string& text) {
    const std::string dir = mDataDir + "/" + name;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/script.txt";
    std::ofstream(path) << text;
    RunResult r = runCommand("cd '" + buildDir() + "' && '" + programPath() + "' --headless --script '" + path +
                             "' --res '" + FZ_RES_DIR + "' --data-dir '" + dir + "/data' 2>&1");
    for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "missing resource")) << l;
    return r;
  }
  static bool shotExists(const std::string& name) {
    return std::filesystem::exists(buildDir() + "/screenshots/" + name);
  }

  std::string mDataDir;

 private:
  std::string mTag;
};

}  // namespace flowrun
