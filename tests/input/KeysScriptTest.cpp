// The keys and controller buttons on a small board (tests/fixtures/input/stripes.tmx: three rows of
// five, one colour a row), driven through the harness as a player presses them: the cursor's first
// showing and its edges, a link grown, refused, taken back, released and cancelled, the back key
// with and without a link, the controller's A and B, the finger taking the cursor away, tap to
// link, the focus ring, one switch, the cursor standing still with reduced motion, and the
// harness's refusal of names it does not know. The link tones (`sounds`) show what the link did.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/ScriptPipe.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

namespace {

std::string program() { return std::string(FZ_BIN_DIR) + "/fizzlemoor"; }
std::string fixture() { return std::string(FZ_FIXTURES_DIR) + "/input/stripes.tmx"; }

class KeysScript : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(program())) GTEST_SKIP() << "the program is not built";
    if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist"))
      GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
    char tmpl[] = "/tmp/fz-keyscript-XXXXXX";
    const char* p = mkdtemp(tmpl);
    ASSERT_NE(p, nullptr);
    mDir = p;
    ASSERT_TRUE(mPipe.start(program(), {"--headless", "--script", "-", "--data-dir", mDir + "/data", "--res", FZ_RES_DIR},
                            mDir + "/err.txt"));
  }
  void TearDown() override {
    if (!mDir.empty()) {
      mPipe.send("quit");
      mPipe.finish();
      std::error_code ec;
      std::filesystem::remove_all(mDir, ec);
    }
  }

  void run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ASSERT_TRUE(mPipe.send(line)) << line;
  }
  /// One field of the `state` line, as JSON text.
  std::string field(const char* key) {
    std::string line;
    if (!mPipe.send("state") || !mPipe.readLine(line)) return "<no state>";
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (doc.HasParseError() || !doc.HasMember(key)) return "<missing>";
    const auto& v = doc[key];
    if (v.IsNull()) return "null";
    if (v.IsString()) return v.GetString();
    if (v.IsInt()) return std::to_string(v.GetInt());
    if (v.IsArray()) {
      std::string out = "[";
      for (const auto& e : v.GetArray()) {
        if (out.size() > 1) out += ",";
        out += e.IsInt() ? std::to_string(e.GetInt()) : e.IsString() ? e.GetString() : "?";
      }
      return out + "]";
    }
    return "<other>";
  }
  /// The sound effects since the last call, as one line ("[...]").
  std::string sounds() {
    std::string line;
    if (!mPipe.send("sounds") || !mPipe.readLine(line)) return "<no sounds>";
    return line;
  }

  std::string mDir;
  scriptpipe::ScriptPipe mPipe;
};

TEST_F(KeysScript, CursorAndLinkFollowTheKeys) {
  run({"moves 10", "map " + fixture()});
  EXPECT_EQ(field("cursor"), "null") << "no cursor before a key";
  run({"key right"});
  EXPECT_EQ(field("cursor"), "[1,2]") << "the first key shows the cursor in the middle, without moving it";
  run({"key left", "key left", "key a", "key left"});
  EXPECT_EQ(field("cursor"), "[1,0]") << "the board's edge holds the cursor";
  run({"key up", "key kp3", "key s", "frame 0.016666667 keydown up keydown right keyup up keyup right"});
  EXPECT_EQ(field("cursor"), "[1,2]") << "up, keypad 3, S, then up with right together (a diagonal)";
  sounds();

  // A link along the middle row: started, grown, refused across rows, taken back, grown again.
  run({"key kp9", "key kp1", "key kp4", "key kp4", "key space", "key right", "key enter", "key up", "key space"});
  EXPECT_EQ(sounds(), R"(["connect_1.mp3","connect_2.mp3"])") << "another row's colour does not grow the link";
  run({"key down", "key right", "key space", "key delete"});
  EXPECT_EQ(sounds(), R"(["connect_3.mp3","connect_3.mp3"])") << "grown to three, the third taken back";
  run({"key space", "key space"});
  EXPECT_EQ(field("moves"), "9") << "Space on the link's last cell plays it";
  run({"settle"});

  // Escape drops a link in progress (the level stays open); without one it is the back key.
  sounds();
  run({"key space", "key left", "key space", "key left", "key space", "key escape"});
  EXPECT_EQ(field("dialogs"), "[]");
  EXPECT_EQ(field("moves"), "9") << "a cancelled link is no move";
  run({"key escape"});
  EXPECT_EQ(field("dialogs"), "[PauseDialog]");
  run({"key right"});
  EXPECT_EQ(field("cursor"), "[1,0]") << "the keys leave the board alone under a dialog";
  EXPECT_EQ(field("focus"), "resume.png") << "the dialog's buttons take the keys";
  run({"key space", "wait 1"});
  EXPECT_EQ(field("dialogs"), "[]");
  EXPECT_EQ(field("cursor"), "[1,0]") << "a button pressed by a key leaves the cursor";
  EXPECT_EQ(field("moves"), "9");
}

TEST_F(KeysScript, ControllerButtonsPlayAndGoBack) {
  run({"moves 10", "map " + fixture(), "pad up", "pad left", "pad left", "pad a", "pad right", "pad a",
       "pad right", "pad a", "pad b"});
  EXPECT_EQ(field("cursor"), "[1,2]");
  run({"pad a", "pad a"});
  EXPECT_EQ(field("moves"), "9") << "B took the third cell back, A grew it again and released the link";
  run({"settle", "pad b"});
  EXPECT_EQ(field("dialogs"), "[PauseDialog]") << "without a link B is the back key";
}

// A booster tutorial waits for its booster to be picked: the keys (Tab) and a controller (the
// d-pad) bring the ring to it, Space or A picks it, and the cursor aims it as a finger would.
TEST_F(KeysScript, TheBoosterTutorialsPlayByKeysAndByTheController) {
  struct Case {
    int level, booster, row, col;
    bool pad;
  };
  for (const Case& c : {Case{6, 0, 2, 4, false}, Case{10, 1, 3, 4, true}, Case{22, 2, 2, 4, false},
                        Case{6, 0, 2, 4, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.pad ? " by the controller" : " by keys"));
    // Each on a first start of its own (the boosters used before are gone from the store).
    mPipe.send("quit");
    mPipe.finish();
    const std::string data = mDir + "/data" + std::to_string(c.level) + (c.pad ? "pad" : "keys");
    ASSERT_TRUE(mPipe.start(program(), {"--headless", "--script", "-", "--data-dir", data, "--res", FZ_RES_DIR},
                            mDir + "/err.txt"));
    const std::string focusKey = c.pad ? "pad up" : "key tab", act = c.pad ? "pad a" : "key space";
    run({"seed 3", "play " + std::to_string(c.level), "wait 8", focusKey});
    EXPECT_EQ(field("focus"), "btn_next1.png");
    run({act, "wait 0.5", focusKey});
    EXPECT_NE(field("focus").find("prop"), std::string::npos) << "the ring is not on the taught booster";
    run({act});
    EXPECT_EQ(field("selectProp"), std::to_string(c.booster));
    // Aimed with the cursor: the first arrow shows it, then it walks to the cell.
    run({c.pad ? "pad up" : "key up"});
    std::string at = field("cursor");
    int row = 0, col = 0;
    ASSERT_EQ(std::sscanf(at.c_str(), "[%d,%d]", &row, &col), 2) << at;
    for (; row != c.row; row += row < c.row ? 1 : -1) run({std::string(c.pad ? "pad " : "key ") + (row < c.row ? "up" : "down")});
    for (; col != c.col; col += col < c.col ? 1 : -1)
      run({std::string(c.pad ? "pad " : "key ") + (col < c.col ? "right" : "left")});
    run({act, "settle", "wait 2"});
    std::string props = "[3,3,3]";
    props[size_t(1 + 2 * c.booster)] = '2';
    EXPECT_EQ(field("props"), props) << "the taught booster was not used";
    std::string line;
    ASSERT_TRUE(mPipe.send("state") && mPipe.readLine(line));
    EXPECT_NE(line.find("\"guide\":null"), std::string::npos) << "the tutorial did not end: " << line.substr(0, 400);
  }
}

TEST_F(KeysScript, AFingerTakesTheCursorAway) {
  run({"moves 10", "map " + fixture(), "key up"});
  EXPECT_EQ(field("cursor"), "[1,2]");
  run({"tap 10 10"});
  EXPECT_EQ(field("cursor"), "null");
  run({"key up"});
  EXPECT_EQ(field("cursor"), "[1,2]") << "the next key shows it again where it stood";
}

TEST_F(KeysScript, TapToLink) {
  // Row 1 of the fixture lies at y 640, its cells 78 apart from x 204; row 2 at y 718.
  run({"moves 10", "map " + fixture(), "wait 0.0166667", "tap 204 640", "tap 282 640"});
  EXPECT_EQ(sounds(), R"(["connect_1.mp3","connect_1.mp3"])")
      << "with the switch off (by default) a tap is a finger's: one piece, dropped as it lifts";
  run({"setstore is_tap_link 1", "tap 204 640", "tap 282 640", "tap 360 718"});
  EXPECT_EQ(sounds(), R"(["connect_1.mp3","connect_2.mp3","connect_2.mp3"])")
      << "a piece of another colour drops the link (stepping back to its first piece, which goes)";
  run({"tap 204 640", "tap 282 640", "tap 204 640", "tap 282 640", "tap 360 640", "tap 438 640"});
  EXPECT_EQ(sounds(), R"(["connect_1.mp3","connect_2.mp3","connect_2.mp3","connect_2.mp3","connect_3.mp3","connect_4.mp3"])")
      << "the last-but-one piece steps back";
  run({"tap 600 1000"});
  EXPECT_EQ(field("moves"), "10") << "a tap off the pieces drops the link";
  run({"tap 204 640", "tap 282 640", "tap 360 640", "tap 360 640"});
  EXPECT_EQ(field("moves"), "9") << "the last piece tapped again plays the link";
  run({"settle", "key up"});
  EXPECT_EQ(field("cursor"), "[1,2]") << "the cursor stands where the last tap was";
}

TEST_F(KeysScript, TheFocusRingReachesTheButtons) {
  struct Step {
    std::vector<std::string> lines;
    const char* focus;  // the state's "focus" after them
    const char* why;
  } steps[] = {
      {{"wait 3"}, "null", "no ring before a key"},
      {{"key tab"}, "[btn_play.png]", "Tab starts at the top of the title"},
      {{"key tab"}, "[btn_daily.png]", "then the daily puzzle's button"},
      {{"key tab"}, "[btn_setting.png]", "the switches folded behind the gear are not reachable"},
      {{"key space", "wait 1", "key up"}, "[btn_music.png]", "Space opened the gear; Up goes to the button above"},
      {{"tap 10 10"}, "null", "a touch takes the ring away"},
      {{"level 1", "wait 2", "key down"}, "null", "in a level the arrows are the board's"},
      {{"key escape", "wait 1", "key down"}, "[resume.png]", "a dialog's first key shows the ring on its first button"},
      {{"key down"}, "[restart.png]", ""},
      {{"key up", "key space", "wait 1"}, "null", "Space pressed Resume; the board has the keys again"},
  };
  for (const Step& step : steps) {
    run(step.lines);
    std::string focus = field("focus");
    if (focus != "null") focus = "[" + focus + "]";
    EXPECT_EQ(focus, step.focus) << step.lines.back() << ": " << step.why;
  }
  EXPECT_EQ(field("dialogs"), "[]");
}

TEST_F(KeysScript, OneSwitchStepsThroughWhatTheLinkMayTake) {
  // Steps of 0.5 s; each look comes a quarter step after a step, clear of frame rounding.
  run({"setstore is_one_switch 1", "setstore switch_tenths 5", "moves 10", "map " + fixture()});
  EXPECT_EQ(field("cursor"), "null");
  run({"wait 0.75"});
  EXPECT_EQ(field("cursor"), "[2,0]") << "the scan starts at the top left";
  run({"wait 0.5"});
  EXPECT_EQ(field("cursor"), "[2,1]") << "every piece may start a link";
  run({"key space", "wait 0.75"});
  EXPECT_EQ(field("cursor"), "[2,2]") << "the switch started a link; the scan waits a whole step after it";
  run({"wait 0.5"});
  EXPECT_EQ(field("cursor"), "[2,0]") << "the link may grow sideways only (the rows below differ)";
  run({"wait 0.5"});
  EXPECT_EQ(field("cursor"), "[2,1]") << "its last cell is a stop: the release";
  run({"wait 0.5", "key space", "wait 0.75", "key space", "key space"});
  EXPECT_EQ(field("moves"), "9") << "grown to 2,2 and 2,3 (the stop after 2,2), released there at once";
  run({"settle", "key escape", "wait 0.75"});
  EXPECT_EQ(field("focus"), "resume.png") << "a dialog's buttons are scanned too";
  run({"wait 0.5"});
  EXPECT_EQ(field("focus"), "restart.png");
}

TEST_F(KeysScript, ThePauseDialogSwitchesTapAndScan) {
  run({"level 1", "wait 2", "key escape", "wait 1", "press btn_tap.png", "press btn_scan.png"});
  std::string line;
  ASSERT_TRUE(mPipe.send("settings") && mPipe.readLine(line));
  EXPECT_NE(line.find("\"tapToLink\":true"), std::string::npos) << line;
  EXPECT_NE(line.find("\"oneSwitch\":true"), std::string::npos) << line;
}

TEST(KeysHarness, RefusesUnknownNames) {
  const std::string program = std::string(FZ_BIN_DIR) + "/fizzlemoor";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"key", "usage: key left|right|up|down|space|enter|delete|escape|tab"},
      {"key shift", "usage: key left|right|up|down|space|enter|delete|escape|tab"},
      {"key left right", "usage: key"},
      {"pad x", "usage: pad up|down|left|right|a|b|start"},
      {"frame 0.1 keydown nope", "frame: 'nope' is no key"},
      {"frame 0.1 padup", "usage: frame"},
  };
  for (const Case& c : cases) {
    char tmpl[] = "/tmp/fz-keyname-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    scriptpipe::ScriptPipe pipe;
    const std::string err = std::string(dir) + "/err.txt";
    ASSERT_TRUE(pipe.start(program, {"--headless", "--script", "-", "--data-dir", std::string(dir) + "/data", "--res",
                                     FZ_RES_DIR},
                           err));
    pipe.send(c.line);
    pipe.send("quit");
    EXPECT_EQ(pipe.finish(), 2) << c.line;
    EXPECT_NE(scriptpipe::readWhole(err).find(c.message), std::string::npos) << c.line << ": " << scriptpipe::readWhole(err);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
}

}  // namespace

// The cursor breathes, and stands still with "Reduced motion": two shots 0.3 s apart, compared
// over the band of the cursor's ring round the middle cell (design 300-420 x 580-700).
TEST(KeysCursor, StandsStillWithReducedMotion) {
  const std::string program = std::string(FZ_BIN_DIR) + "/fizzlemoor";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
  int changed[2] = {0, 0};
  for (int reduced = 0; reduced < 2; ++reduced) {
    char tmpl[] = "/tmp/fz-cursor-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    const std::string a = std::string(dir) + "/a.png", b = std::string(dir) + "/b.png";
    scriptpipe::ScriptPipe pipe;
    ASSERT_TRUE(pipe.start(program, {"--headless", "--script", "-", "--data-dir", std::string(dir) + "/data", "--res",
                                     FZ_RES_DIR},
                           std::string(dir) + "/err.txt"));
    for (const std::string& line : {std::string("setstore is_reduce_motion ") + (reduced ? "1" : "0"),
                                    std::string("moves 10"), "map " + fixture(), std::string("wait 1"),
                                    std::string("key up"), std::string("wait 0.1"), "screenshot " + a,
                                    std::string("wait 0.3"), "screenshot " + b, std::string("quit")})
      pipe.send(line);
    ASSERT_EQ(pipe.finish(), 0) << scriptpipe::readWhole(std::string(dir) + "/err.txt");
    std::string bytesA, bytesB;
    fz::Image imgA, imgB;
    ASSERT_TRUE(fz::FileUtils::readFile(a, bytesA) && fz::decodeImage(bytesA, imgA));
    ASSERT_TRUE(fz::FileUtils::readFile(b, bytesB) && fz::decodeImage(bytesB, imgB));
    ASSERT_EQ(imgA.width, imgB.width);
    // Design points to pixels: the shot is the design size (720 x 1280), y from the top.
    for (int y = 1280 - 700; y < 1280 - 580; ++y)
      for (int x = 300; x < 420; ++x) {
        const size_t i = (size_t(y) * size_t(imgA.width) + size_t(x)) * 4;
        if (imgA.rgba[i] != imgB.rgba[i] || imgA.rgba[i + 1] != imgB.rgba[i + 1] || imgA.rgba[i + 2] != imgB.rgba[i + 2])
          ++changed[reduced];
      }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  EXPECT_GT(changed[0], 0) << "the cursor does not breathe";
  EXPECT_EQ(changed[1], 0) << "with reduced motion the cursor moved";
}
