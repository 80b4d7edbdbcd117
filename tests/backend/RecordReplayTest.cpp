// `--record FILE` through the real program: a headless script's run, recorded and replayed from an
// empty data folder, prints the same boards and states step by step; the recording keeps the
// script's commands that act without input and writes the rest as plain touches; it is written
// line by line while the run goes on; uneven frames (`frame`) replay too; bad lines and paths are
// refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/ScriptPipe.h"
#include "BackendTestSupport.h"

namespace {

using backendtest::quote;
using backendtest::TempDir;

class RecordReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(backendtest::programPath().c_str(), X_OK) != 0)
      FAIL() << backendtest::programPath() << " is missing: build the fizzlemoor target first";
  }
  /// Runs `script` (a path) headless with a data folder of its own, recording to `record` if given.
  backendtest::RunResult run(const std::string& script, const std::string& data, const std::string& record = "") {
    std::string cmd = "env -u DISPLAY " + quote(backendtest::programPath()) + " --headless --script " + quote(script) +
                      " --data-dir " + quote(dir.file(data));
    if (!record.empty()) cmd += " --record " + quote(record);
    return backendtest::runShell(cmd, dir);
  }
  std::string read(const std::string& path) {
    std::string text;
    fz::FileUtils::readFile(path, text);
    return text;
  }
  TempDir dir;
};

/// The replay prints what the recorded run printed, then the board and state the recording
/// closed with (kept in its comments): checks both.
void expectReplayed(const std::string& replayed, const std::string& played, const std::string& record) {
  ASSERT_GE(replayed.size(), played.size());
  EXPECT_EQ(replayed.substr(0, played.size()), played);
  std::string end;
  size_t at = record.find("\n# The recorded run ended");
  ASSERT_NE(at, std::string::npos) << record;
  std::istringstream in(record.substr(at + 1));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && line.rfind("# {", 0) == 0) end += line.substr(2) + "\n";
  EXPECT_EQ(replayed.substr(played.size()), end);
}

bool hasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Level 1 from the play button (seeded by its first line, for links that meet the goal): two links, the donut booster, the background and back, the
// wall clock moved, the pause dialog opened and closed, and the board and state after each step.
const char* kPlay =
    "seed 1\nsetstore IsHaveGuide1 true\nwait 3\nplay 1\nwait 9\nboard\nstate\n"
    "link 2,0 2,1 1,1 1,2 1,3 2,3 2,4 2,5 1,5\nsettle\nwait 2\nboard\nstate\n"
    "prop 1 3,3\nsettle\nwait 2\nboard\nstate\n"
    "background\nwait 1\nforeground\nclock +60\n"
    "key back\nwait 1\nstate\npress resume.png\nwait 1\n"
    "link 5,1 5,2 5,3 4,3 3,3 2,3\nsettle\nwait 20\nboard\nstate\nstore level_star_num_0\nquit\n";

}  // namespace

TEST_F(RecordReplayTest, ARecordedScriptReplaysToTheSameBoardsAndStates) {
  const std::string script = dir.write("play.script", kPlay), record = dir.file("play.replay");
  // A returning player: the recording carries the stored coins to the replay's empty folder.
  const std::string prepare = dir.write("prepare.script", "setstore coin_num 250\nquit\n");
  for (const char* data : {"data-played", "data-plain"}) ASSERT_EQ(run(prepare, data).exitCode, 0);
  backendtest::RunResult played = run(script, "data-played", record);
  ASSERT_EQ(played.exitCode, 0) << played.err;
  backendtest::RunResult replayed = run(record, "data-replayed");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  expectReplayed(replayed.out, played.out, read(record));
  // Recording changes nothing in the run itself.
  EXPECT_EQ(run(script, "data-plain").out, played.out);
  EXPECT_NE(played.out.find("\"outcome\":\"complete\""), std::string::npos) << "the level is not won: " << played.out.substr(played.out.size() > 3000 ? played.out.size() - 3000 : 0);
  EXPECT_NE(played.out.find("{\"key\":\"level_star_num_0\",\"value\":3}"), std::string::npos);

  const std::string text = read(record);
  // Commands that act without input stay as written, in their place; input becomes touches.
  for (const char* kept : {"setstore IsHaveGuide1 true", "play 1", "board", "state", "background", "foreground",
                           "clock +60", "quit", "seed 1", "start title"})
    EXPECT_TRUE(hasLine(text, kept)) << kept << " is not in\n" << text;
  for (const char* gone : {"link ", "press ", "prop ", "settle"})
    EXPECT_FALSE(hasLine(text, gone) || text.find("\n" + std::string(gone)) != std::string::npos) << gone;
  EXPECT_NE(text.find("\ndown "), std::string::npos);
  EXPECT_NE(text.find("\nup "), std::string::npos);
  // The header comes before the seed, so the replay reads its stored values first.
  EXPECT_LT(text.find("\nsetstore coin_num 250\n"), text.find("\nseed 1\n"));
  EXPECT_NE(played.out.find("\"coins\":250"), std::string::npos);
}

TEST_F(RecordReplayTest, UnevenFramesReplayToo) {
  // A window's frames, as a recording writes them: uneven lengths, a link dragged across frames,
  // and a back key, then the same run recorded and replayed.
  const std::string script = dir.write(
      "frames.script",
      "level 1\nframe 0.05\nwait 9\nframe 0.021 down 204 406\nframe 0.013 move 126 484\n"
      "frame 0.0333 move 204 562 move 282 484\nframe 0.011 move 360 484\nframe 0.04 move 360 562 up 360 562\n"
      "frame 0.061\nwait 3\nboard\nstate\nframe 0.02 back\nframe 0.03\nwait 1\nstate\nquit\n");
  const std::string record = dir.file("frames.replay");
  backendtest::RunResult played = run(script, "data-played", record);
  ASSERT_EQ(played.exitCode, 0) << played.err;
  backendtest::RunResult replayed = run(record, "data-replayed");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  expectReplayed(replayed.out, played.out, read(record));
  EXPECT_EQ(run(script, "data-plain").out, played.out);
  EXPECT_NE(played.out.find("PauseDialog"), std::string::npos) << "the back key opened no pause dialog";
  const std::string text = read(record);
  EXPECT_TRUE(hasLine(text, "frame 0.0333000012 move 204 562 move 282 484")) << text;
  EXPECT_TRUE(hasLine(text, "frame 0.0199999996 back")) << text;
}

TEST_F(RecordReplayTest, TheRecordingIsWrittenWhileTheRunGoesOn) {
  scriptpipe::ScriptPipe pipe;
  const std::string record = dir.file("live.replay");
  ASSERT_TRUE(pipe.start(backendtest::programPath(),
                         {"--headless", "--script", "-", "--data-dir", dir.file("data"), "--record", record},
                         dir.file("err.txt")));
  ASSERT_TRUE(pipe.send("level 1"));
  ASSERT_TRUE(pipe.send("wait 2"));
  ASSERT_TRUE(pipe.send("tap 360 640"));
  ASSERT_TRUE(pipe.send("board"));
  std::string board;
  ASSERT_TRUE(pipe.readLine(board));
  // The program still runs: everything so far is in the file already.
  const std::string text = read(record);
  for (const char* line : {"level 1", "wait 2", "down 360 640", "up 360 640", "board"})
    EXPECT_TRUE(hasLine(text, line)) << line << " is not in\n" << text;
  pipe.closeInput();
  EXPECT_EQ(pipe.finish(), 0);
}

TEST_F(RecordReplayTest, BadFrameLinesAndRecordPathsAreRefused) {
  for (const char* line : {"frame", "frame 0", "frame 2", "frame -0.1", "frame 0.1 down 1", "frame 0.1 jump 1 2",
                           "frame 0.1 up 1 2 3", "frame x"}) {
    backendtest::RunResult r = run(dir.write("bad.script", std::string(line) + "\n"), "data");
    EXPECT_EQ(r.exitCode, 2) << line;
    EXPECT_NE(r.err.find("bad.script:1:"), std::string::npos) << line << ": " << r.err;
  }
}

// The recording is written like a screenshot: only a regular file in a folder that exists. A link
// was followed and its target overwritten, a FIFO waited for a reader for ever, the script itself
// was destroyed, and a full disk went unsaid.
TEST_F(RecordReplayTest, TheRecordingIsARegularFileAndAFailedWriteIsReported) {
  const std::string script = dir.write("ok.script", "wait 1\nquit\n");
  const std::string victim = dir.write("victim.txt", "keep me\n");
  ASSERT_EQ(symlink(victim.c_str(), dir.file("link.replay").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.file("fifo.replay").c_str(), 0644), 0);
  struct Case { const char* what; std::string record; };
  const Case cases[] = {
      {"a folder that does not exist", dir.file("no-such-folder/x.replay")},
      {"a symbolic link", dir.file("link.replay")},
      {"a FIFO", dir.file("fifo.replay")},
      {"the script itself", script},
      {"a folder", dir.path()},
  };
  for (const Case& c : cases) {
    std::string cmd = "timeout 30 env -u DISPLAY " + quote(backendtest::programPath()) + " --headless --script " +
                      quote(script) + " --data-dir " + quote(dir.file("data")) + " --record " + quote(c.record);
    backendtest::RunResult r = backendtest::runShell(cmd, dir);
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("--record"), std::string::npos) << c.what << ": " << r.err;
  }
  EXPECT_EQ(read(victim), "keep me\n");
  EXPECT_EQ(read(script), "wait 1\nquit\n");
  // A full disk, as a file size limit makes it: the run says so and fails.
  std::string cmd = "trap '' XFSZ; ulimit -f 1; env -u DISPLAY " + quote(backendtest::programPath()) +
                    " --headless --script " + quote(script) + " --data-dir " + quote(dir.file("data2")) +
                    " --record " + quote(dir.file("full.replay"));
  backendtest::RunResult r = backendtest::runShell("sh -c " + quote(cmd), dir);
  EXPECT_NE(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("cannot write the recording"), std::string::npos) << r.err;
}
