// `--script -` as a tool uses it: through a real pipe, each reply read before the next line is
// written, with the same output, errors and exit codes as the same lines run from a file. And the
// window build on a machine without a display: it says so and stops instead of running unseen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/LinkChooser.h"
#include "../support/ScriptPipe.h"
#include "BackendTestSupport.h"

namespace {

using backendtest::quote;
using backendtest::TempDir;

class ScriptStdinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(backendtest::programPath().c_str(), X_OK) != 0)
      FAIL() << backendtest::programPath() << " is missing: build the fizzlemoor target first";
  }
  std::vector<std::string> args(const std::string& data) const {
    return {"--headless", "--script", "-", "--seed", "3", "--data-dir", data, "--res", FZ_RES_DIR};
  }
  TempDir dir;
};

TEST_F(ScriptStdinTest, AToolLoopGetsEachReplyBeforeItWritesTheNextLine) {
  if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/map/level2.tmx")) GTEST_SKIP() << "no levels built";
  scriptpipe::ScriptPipe pipe;
  ASSERT_TRUE(pipe.start(backendtest::programPath(), args(dir.file("piped")), dir.file("piped.err")));
  std::vector<std::string> sent, replies;
  auto ask = [&](const std::string& line) {
    sent.push_back(line);
    std::string reply;
    EXPECT_TRUE(pipe.send(line));
    EXPECT_TRUE(pipe.readLine(reply)) << "no reply to '" << line << "'";
    replies.push_back(reply);
    return reply;
  };
  auto tell = [&](const std::string& line) {
    sent.push_back(line);
    EXPECT_TRUE(pipe.send(line));
  };
  tell("level 2");
  // Each move is chosen from the board the previous reply showed.
  for (int move = 0; move < 3; ++move) {
    const std::string board = ask("board");
    const linkchooser::Link link = linkchooser::choose(board);
    ASSERT_FALSE(link.empty()) << board;
    tell(linkchooser::linkCommand(link));
    tell("settle");
    ASSERT_NE(ask("state").find("\"moves\":"), std::string::npos);
  }
  // The end of the input ends the run as quit does.
  EXPECT_EQ(pipe.finish(), 0) << scriptpipe::readWhole(dir.file("piped.err"));

  // The same lines from a file print exactly the same.
  std::string script;
  for (const std::string& l : sent) script += l + "\n";
  const std::string path = dir.write("same.txt", script);
  auto r = backendtest::runShell(quote(backendtest::programPath()) + " --headless --script " + quote(path) +
                                     " --seed 3 --data-dir " + quote(dir.file("file")) + " --res " + quote(FZ_RES_DIR),
                                 dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string piped;
  for (const std::string& l : replies) piped += l + "\n";
  EXPECT_TRUE(r.out == piped) << "a piped run differs from the same lines run from a file";
}

TEST_F(ScriptStdinTest, ErrorsNameTheLineOfTheInputAndStopWithTheirCode) {
  struct Case {
    std::vector<std::string> lines;
    int code;
    const char* where;
  };
  const Case cases[] = {
      {{"wait 0.1", "# a comment", "tap 10"}, 2, "stdin:3: "},
      {{"frob"}, 2, "stdin:1: "},
      {{"wait 0.1", "quit", "frob"}, 0, nullptr},
      {{"link 0,0 0,1"}, 4, "stdin:1: "},  // no board is open
  };
  for (const Case& c : cases) {
    scriptpipe::ScriptPipe pipe;
    ASSERT_TRUE(pipe.start(backendtest::programPath(), args(dir.file("data")), dir.file("err.txt")));
    for (const std::string& l : c.lines) pipe.send(l);
    EXPECT_EQ(pipe.finish(), c.code) << c.lines.back();
    const std::string err = scriptpipe::readWhole(dir.file("err.txt"));
    if (c.where) {
      EXPECT_NE(err.find(c.where), std::string::npos) << err;
    }
  }
}

TEST_F(ScriptStdinTest, ALineRunsOnlyOnceItIsComplete) {
  scriptpipe::ScriptPipe pipe;
  ASSERT_TRUE(pipe.start(backendtest::programPath(), args(dir.file("data")), dir.file("err.txt")));
  std::string reply;
  // Half a line is not run; its end completes it. A last line without its end still runs. (The
  // key is one the game stores: `store` refuses names nobody stores.)
  ASSERT_TRUE(pipe.send("store coin_n", false));
  EXPECT_FALSE(pipe.readLine(reply, 1)) << reply;
  ASSERT_TRUE(pipe.send("um"));
  ASSERT_TRUE(pipe.readLine(reply)) << scriptpipe::readWhole(dir.file("err.txt"));
  EXPECT_NE(reply.find("coin_num"), std::string::npos) << reply;
  ASSERT_TRUE(pipe.send("store coin_num", false));
  pipe.closeInput();
  ASSERT_TRUE(pipe.readLine(reply));
  EXPECT_NE(reply.find("coin_num"), std::string::npos) << reply;
  EXPECT_EQ(pipe.finish(), 0);
}

TEST_F(ScriptStdinTest, TheWindowBuildWithoutADisplayPointsAtHeadlessAndStops) {
  // No display: SDL would fall back to its offscreen driver and the window would never be seen.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 ";
  auto r = backendtest::runShell(noDisplay + quote(backendtest::programPath()) + " --data-dir " +
                                     quote(dir.file("data")) + " --res " + quote(FZ_RES_DIR),
                                 dir);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.exitCode, 124) << "still running after 10 s";
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  // A driver the user chose is taken as asked; headless runs need no display at all.
  const std::string quit = dir.write("quit.txt", "wait 0.1\nquit\n");
  r = backendtest::runShell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen timeout 20 " +
                                quote(backendtest::programPath()) + " --script " + quote(quit) + " --data-dir " +
                                quote(dir.file("data")) + " --res " + quote(FZ_RES_DIR),
                            dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  r = backendtest::runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " +
                                quote(backendtest::programPath()) + " --headless --script " + quote(quit) +
                                " --data-dir " + quote(dir.file("data")) + " --res " + quote(FZ_RES_DIR),
                            dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
