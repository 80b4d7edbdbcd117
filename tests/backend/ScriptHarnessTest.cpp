// The program's script harness, run as players of scripts run it: exit codes and the line named on
// errors, input reaching the engine at the design coordinates given, the application's transitions
// and repeatable screenshots.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BackendTestSupport.h"
#include "engine/backend/headless/FrameStats.h"
#include "engine/backend/headless/HeadlessClock.h"

namespace {

using backendtest::readPng;
using backendtest::runScript;
using backendtest::TempDir;

// GoogleTest builds a new fixture object for each test, so each test starts with a `TempDir` of
// its own, while the runs inside one test share it.
class ScriptHarnessTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a missing program is reported
  // once by its path and not as a string of odd exit codes.
  void SetUp() override {
    if (access(backendtest::programPath().c_str(), X_OK) != 0)
      FAIL() << backendtest::programPath() << " is missing: build the fizzlemoor target first";
  }
  TempDir dir;
};

struct BadScript {
  const char* script;
  const char* where;  // expected in stderr: "SCRIPT:LINE:"
};

TEST_F(ScriptHarnessTest, MalformedOrUnknownLinesStopWithTheirLineAndCode2) {
  const BadScript cases[] = {
      {"tap 10\n", ":1:"},
      {"# a comment\n\n   \nwait 0.1\nfrob 3\n", ":5:"},
      {"tap 10 20 30\n", ":1:"},
      {"tap ten 20\n", ":1:"},
      {"down 1e999 3\n", ":1:"},
      {"wait -1\n", ":1:"},
      {"wait nan\n", ":1:"},
      {"wait 0.5s\n", ":1:"},
      {"key front\n", ":1:"},
      {"seed 1.5\n", ":1:"},
      {"clock +-60\n", ":1:"},
      {"wait 0\nscreenshot\n", ":2:"},
      {"quit now\n", ":1:"},
      {"resize 477\n", ":1:"},
      {"resize 0 848\n", ":1:"},
      {"resize 477 848px\n", ":1:"},
      {"resize 9000 848\n", ":1:"},
      {"resize big\n", ":1:"},
  };
  for (const BadScript& c : cases) {
    auto r = runScript(c.script, dir);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.err.find(std::string("script.txt") + c.where), std::string::npos) << c.script << r.err;
  }
}

TEST_F(ScriptHarnessTest, GoodScriptsEndWithZeroAndQuitStopsTheRest) {
  const char* cases[] = {
      "",
      "# only a comment\n",
      "seed -7\nclock +2400\nclock -60\nwait 0\nwait 0.25 # trailing comment\nkey back\nbackground\nforeground\n",
      "quit\nthis line is never read\n",
      "tap 10 20\r\nquit\r\n",
      "resize 1920 1080\nwait 0.1\nresize 477 848\n",
  };
  for (const char* script : cases) {
    auto r = runScript(script, dir);
    EXPECT_EQ(r.exitCode, 0) << script << r.err;
  }
  // Only a window has a screen to fill: headless, maximising is refused and says why.
  auto r = runScript("resize max\n", dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("resize W H"), std::string::npos) << r.err;
}

TEST_F(ScriptHarnessTest, MissingScriptOrBadOptionsAreUsageErrors) {
  auto r = backendtest::runShell(backendtest::quote(backendtest::programPath()) + " --headless --script " +
                                     backendtest::quote(dir.file("absent.txt")),
                                 dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("absent.txt"), std::string::npos) << r.err;
  for (const char* args : {"--headless", "--seed x --headless --script s", "--store maybe", "--bogus",
                           "--size 10", "--extra-data /nonexistent/extra.json"}) {
    r = backendtest::runShell(backendtest::quote(backendtest::programPath()) + " " + args, dir);
    EXPECT_EQ(r.exitCode, 2) << args;
  }
  // Extra data that is a FIFO is refused at once; reading it used to wait for a writer for ever.
  ASSERT_EQ(mkfifo(dir.file("extra.fifo").c_str(), 0644), 0);
  r = backendtest::runShell("timeout 30 " + backendtest::quote(backendtest::programPath()) + " --headless --script " +
                                backendtest::quote(dir.write("quit.txt", "quit\n")) + " --extra-data " +
                                backendtest::quote(dir.file("extra.fifo")),
                            dir);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("cannot read the extra data file"), std::string::npos) << r.err;
}

// The whole output is compared, so an extra or missing event fails as well as a wrong position.
// One `tap` gives a began and an ended at the same point, and one `key` gives a press and a
// release. The script has no `wait`, so delivery cannot depend on one.
TEST_F(ScriptHarnessTest, InputArrivesAtTheDesignCoordinatesGiven) {
  auto r = runScript("tap 100 200\ndown 10.5 20\nmove 30 40\nup 50 60\nkey back\n", dir, "--probe-input");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "probe touch began 100.0 200.0\n"
            "probe touch ended 100.0 200.0\n"
            "probe touch began 10.5 20.0\n"
            "probe touch moved 30.0 40.0\n"
            "probe touch ended 50.0 60.0\n"
            "probe key 6 pressed\n"
            "probe key 6 released\n");
}

TEST_F(ScriptHarnessTest, BackgroundFreezesTheGameUntilForeground) {
  // The demo scene animates every frame; in the background nothing may move.
  auto r = runScript("wait 0.5\nscreenshot " + dir.file("a.png") + "\nbackground\nwait 2\nscreenshot " +
                         dir.file("b.png") + "\nforeground\nwait 0.5\nscreenshot " + dir.file("c.png") + "\n",
                     dir, "--demo-scene");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fz::Image a, b, c;
  ASSERT_TRUE(readPng(dir.file("a.png"), a));
  ASSERT_TRUE(readPng(dir.file("b.png"), b));
  ASSERT_TRUE(readPng(dir.file("c.png"), c));
  EXPECT_EQ(a.width, 720);
  EXPECT_EQ(a.height, 1280);
  // A blank frame would make the equality below hold for no reason.
  EXPECT_GT(backendtest::countColours(a), 10u) << "the frame looks blank";
  // Two seconds of `wait` lie between these shots, yet not a pixel may differ. The next check
  // shows that the scene does move once it is in the foreground again.
  EXPECT_EQ(a.rgba, b.rgba);
  EXPECT_NE(b.rgba, c.rgba);
}

// Runs the script twice, each time in a fresh directory, and answers the screenshots' pixels.
std::vector<std::vector<fz::Image>> runTwice(const std::string& script, const std::vector<std::string>& shots,
                                             const std::string& args) {
  std::vector<std::vector<fz::Image>> runs;
  for (int run = 0; run < 2; ++run) {
    // Declared inside the loop so that the second run finds no saved data from the first; the
    // screenshots are read before it goes out of scope.
    TempDir d;
    // The shell changes into the fresh folder first, so relative screenshot names and the "data"
    // folder land there. `args` is split by the shell, so callers quote any path they put in it.
    auto r = backendtest::runShell("cd " + backendtest::quote(d.path()) + " && env -u DISPLAY " +
                                       backendtest::quote(backendtest::programPath()) + " --headless --script " +
                                       backendtest::quote(d.write("s.txt", script)) + " --data-dir data " + args,
                                   d);
    // EXPECT and not ASSERT: a fatal assertion returns void, which does not compile in a function
    // that returns a value.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    runs.emplace_back();
    for (const std::string& name : shots) {
      // The image is added before the read, so a failed read leaves an empty entry and callers can
      // still index every shot.
      runs.back().emplace_back();
      EXPECT_TRUE(readPng(d.file(name), runs.back().back())) << name;
    }
  }
  return runs;
}

TEST_F(ScriptHarnessTest, SameSeedAndScriptGiveTheSameScreenshots) {
  const std::string script =
      "seed 42\nwait 0.3\ntap 360 640\nwait 0.1\nscreenshot shot1.png\ndown 100 400\nmove 200 500\nup 200 500\n"
      "wait 1.7\nscreenshot shot2.png\n";
  auto runs = runTwice(script, {"shot1.png", "shot2.png"}, "--demo-scene");
  for (size_t i = 0; i < 2; ++i) {
    // Rules out two runs that agree only because both drew nothing.
    EXPECT_GT(backendtest::countColours(runs[0][i]), 10u) << "shot " << i;
    EXPECT_TRUE(runs[0][i].rgba == runs[1][i].rgba) << "shot " << i << " differs between two runs";
  }
  EXPECT_NE(runs[0][0].rgba, runs[0][1].rgba) << "the scene should have moved between the two screenshots";
}

// Unlike the test before, this script sets no seed, so the program's own starting state has to be
// the same in both runs.
TEST_F(ScriptHarnessTest, TheGamesFirstScreenIsRepeatableToo) {
  // The real title: background loading, drifting clouds and the host's calls, all on virtual time.
  const std::string script = "wait 0.5\nscreenshot a.png\nwait 2.5\nscreenshot b.png\n";
  auto runs = runTwice(script, {"a.png", "b.png"}, "--res " + backendtest::quote(FZ_RES_DIR));
  for (size_t i = 0; i < 2; ++i)
    EXPECT_TRUE(runs[0][i].rgba == runs[1][i].rgba) << "shot " << i << " differs between two runs";
  // Without the resource folder the two runs must still agree, but the picture is not required to
  // have any content.
  if (access(FZ_RES_DIR, R_OK) == 0) {
    EXPECT_GT(backendtest::countColours(runs[0][1]), 10u);
  }
}

TEST_F(ScriptHarnessTest, FrameStatsReportUpdateAndDraw) {
  auto r = runScript("wait 0.5\n", dir, "--frame-stats");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("frame-stats update-cpu frames=30 "), std::string::npos) << r.out;
  // Only the frames a window would draw are drawn: the first at least, never more than the updates.
  for (const char* name : {"draw-wall", "draw-calls"}) {
    const size_t at = r.out.find(std::string("frame-stats ") + name + " frames=");
    ASSERT_NE(at, std::string::npos) << name << "\n" << r.out;
    const int drawn = std::atoi(r.out.c_str() + r.out.find('=', at) + 1);
    EXPECT_GE(drawn, 1) << r.out;
    EXPECT_LE(drawn, 30) << r.out;
  }
  // Every figure also carries its worst frame.
  for (const char* name : {"update-cpu", "draw-wall", "draw-cpu", "draw-calls"}) {
    const size_t at = r.out.find(std::string("frame-stats ") + name);
    ASSERT_NE(at, std::string::npos) << name;
    const std::string rest = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(rest.find(" max="), std::string::npos) << rest;
  }
}

TEST(HeadlessClockTest, WaitsBecomeRoundedFrameCounts) {
  struct Case {
    double seconds;
    uint64_t frames;
  } cases[] = {{0, 0}, {1.0 / 60, 1}, {0.5, 30}, {0.0083, 0}, {0.0091, 1}, {2.5, 150}, {-1, 0}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(fz::HeadlessClock::framesFor(c.seconds), c.frames) << c.seconds;
}

// The answer is an element of the data, never a value between two: for 100 values, 0.99 picks the
// 99th smallest. A single value answers for any quantile asked here, and an empty list gives 0.
TEST(FrameStatsTest, QuantilesAreNearestRank) {
  std::vector<double> v;
  // Filled from 100 down to 1, so `quantile` cannot rely on its input being sorted.
  for (int i = 100; i >= 1; --i) v.push_back(i);
  EXPECT_EQ(fz::FrameStats::quantile(v, 0.5), 50);
  EXPECT_EQ(fz::FrameStats::quantile(v, 0.99), 99);
  EXPECT_EQ(fz::FrameStats::quantile(v, 1.0), 100);
  EXPECT_EQ(fz::FrameStats::quantile({7}, 0.99), 7);
  EXPECT_EQ(fz::FrameStats::quantile({}, 0.5), 0);
}

}  // namespace

// A screenshot path from a script names a regular file in an existing folder, or it is refused
// with the line and exit 2, before anything is written: no folder is made, and nothing that is
// not a regular file (a link, a FIFO, a folder) is replaced. Run as root, the harness once
// replaced a system file and a device node this way.
TEST_F(ScriptHarnessTest, ScreenshotWritesOnlyARegularFileInAnExistingFolder) {
  // The link below points at this file; its text shows afterwards whether anything was written
  // through the link.
  const std::string outside = dir.file("outside.txt");
  { std::ofstream(outside) << "keep"; }
  std::filesystem::create_directory(dir.file("shots"));
  std::filesystem::create_symlink(outside, dir.file("shots/link.png"));
  // Opening a FIFO for writing normally blocks until a reader appears, and there is none here, so
  // the refusal has to come before such an open.
  ASSERT_EQ(mkfifo(dir.file("shots/fifo.png").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("shots/folder.png"));
  // The first path lacks two levels of folders, and the last ends in a slash and so names no file.
  const std::string refused[] = {dir.file("missing/deeper/a.png"), dir.file("shots/link.png"),
                                 dir.file("shots/fifo.png"), dir.file("shots/folder.png"), dir.file("shots/")};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    auto r = runScript("wait 0\nscreenshot " + path + "\n", dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script.txt:2: screenshot"), std::string::npos) << r.err;
  }
  // The upper of the two absent folders is checked, which covers the deeper one too.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  // is_symlink looks at the link itself, so a regular file put in its place would fail here even
  // with the target untouched.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("shots/link.png")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("shots/fifo.png")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("shots/folder.png")));
  std::string kept;
  ASSERT_TRUE(fz::FileUtils::readFile(outside, kept));
  EXPECT_EQ(kept, "keep");
  // A regular file is written, and replaced on a second shot.
  auto r = runScript("wait 0\nscreenshot " + dir.file("shots/a.png") + "\nscreenshot " + dir.file("shots/a.png") + "\n", dir);
  // The script takes the same path twice, so the second shot meets the file the first one made.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  fz::Image shot;
  EXPECT_TRUE(readPng(dir.file("shots/a.png"), shot));
}

namespace {

// The pixel's colour as 0xRRGGBB.
uint32_t pixelAt(const fz::Image& img, int x, int y) {
  size_t i = (size_t(y) * size_t(img.width) + size_t(x)) * 4;
  return uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2];
}

// A level opened at 477 x 848 and shown maximised: the screenshot has the window's size, the
// level keeps its full height in the middle and the sides are plain bars, drawn over by nothing
// (the level's background is wider than the 720 units and must not spill into them).
TEST(ScriptHarnessResizeTest, AWiderWindowShowsTheScreenWholeBetweenBars) {
  TempDir dir;
  const std::string before = dir.file("before.png"), after = dir.file("after.png");
  auto r = runScript("resize 477 848\nlevel 1\nwait 2\nscreenshot " + before + "\nresize 1920 1080\nscreenshot " +
                         after + "\nquit\n",
                     dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fz::Image small, wide;
  ASSERT_TRUE(backendtest::readPng(before, small));
  ASSERT_TRUE(backendtest::readPng(after, wide));
  EXPECT_EQ(small.width, 477);
  EXPECT_EQ(wide.width, 1920);
  EXPECT_EQ(wide.height, 1080);
  // 720 units at 1080 / 1280 are 607.5 pixels, from 656 on.
  for (int y : {0, 540, 1079}) {
    EXPECT_EQ(pixelAt(wide, 100, y), 0u) << "left bar, row " << y;
    EXPECT_EQ(pixelAt(wide, 654, y), 0u) << "left bar's edge, row " << y;
    EXPECT_EQ(pixelAt(wide, 1266, y), 0u) << "right bar's edge, row " << y;
    EXPECT_EQ(pixelAt(wide, 1800, y), 0u) << "right bar, row " << y;
  }
  size_t lit = 0;
  for (int x = 660; x < 1260; x += 20)
    for (int y = 0; y < 1080; y += 20) lit += pixelAt(wide, x, y) != 0;
  EXPECT_GT(lit, 30u * 54u * 9 / 10) << "the level fills the middle";
}

}  // namespace
