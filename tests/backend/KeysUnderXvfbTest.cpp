// Level 1 won from the title in the real window with key presses alone. An X server of the test's
// own (Xvfb) holds the window; the program starts with a fresh data folder and --record, and
// reads its script from a pipe that only waits and asks (`wait`, `settle`, `state`, `board`):
// every input is a real key pressed on the X server with xdotool, as a player's keyboard would
// send it (Tab to the title's play button, Space; the tutorial's next button by Tab and Space;
// links walked with the numeric keypad and taken with Space; then the golden test's chooser).
// The recording then replays headless to the board and the won state the window ended on.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../support/LinkChooser.h"
#include "../support/ScriptPipe.h"
#include "BackendTestSupport.h"

namespace {

using backendtest::haveTool;
using backendtest::quote;

struct Cell {
  int row = 0, col = 0;
};

/// The last line of `text` that starts with `prefix`, without the prefix; "" when none.
std::string lastLine(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string line, found;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
  return found;
}

/// The first line of a recording that holds a touch (`down`, `move`, `up` or `tap`, alone or in a
/// `frame`); "" when none does.
std::string firstTouch(const std::string& record) {
  std::istringstream in(record);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    for (size_t i = w.empty() || w[0] != "frame" ? 0 : 2; i < w.size(); ++i) {
      if (w[i] == "keydown" || w[i] == "keyup" || w[i] == "paddown" || w[i] == "padup") {
        ++i;  // the key's name
        continue;
      }
      if (w[i] == "down" || w[i] == "move" || w[i] == "up" || w[i] == "tap") return line;
      if (w[0] != "frame") break;
    }
  }
  return "";
}

/// An X server for this test alone: Xvfb picks a free display and names it on a pipe once it
/// takes clients.
class XServer {
 public:
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    mPid = fork();
    if (mPid < 0) return false;
    if (mPid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    mDisplay = ":" + number;
    return true;
  }
  ~XServer() {
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }
  const std::string& display() const { return mDisplay; }

 private:
  pid_t mPid = -1;
  std::string mDisplay;
};

class KeysUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("Xvfb") || !haveTool("xdotool"))
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
    ASSERT_EQ(access(backendtest::programPath().c_str(), X_OK), 0) << "build the fizzlemoor target first";
    ASSERT_TRUE(mServer.start()) << "Xvfb did not start";
  }

  bool send(const std::string& line) { return mPipe.send(line); }
  rapidjson::Document ask(const std::string& command, std::string* raw = nullptr) {
    rapidjson::Document doc;
    std::string line;
    if (!mPipe.send(command) || !mPipe.readLine(line, 60)) return doc;
    doc.Parse(line.c_str());
    if (raw) *raw = line;
    return doc;
  }
  /// An xdotool command on the test's display.
  bool xdo(const std::string& args) {
    return std::system(("DISPLAY=" + mServer.display() + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
  }
  /// Presses and releases `keys` (X key names) in the window one after another, a little over a
  /// frame apart, while the window runs its frames; answers the state once they are all in.
  rapidjson::Document press(const std::vector<std::string>& keys) {
    std::string line = "key --delay 20";
    for (const std::string& k : keys) line += " " + k;
    // The frames run while xdotool types: the keys land in frames of their own, as a fast
    // typist's would.
    send("wait " + std::to_string(0.05 + 0.025 * double(keys.size())));
    EXPECT_TRUE(xdo(line)) << line;
    send("wait 0.05");
    return ask("state");
  }
  /// Waits until the title shows its play button and its gear has slid into place.
  bool waitForTitle() {
    std::string before;
    for (int i = 0; i < 40; ++i) {
      send("wait 0.25");
      std::string line;
      if (!mPipe.send("layout") || !mPipe.readLine(line, 60)) return false;
      rapidjson::Document doc;
      doc.Parse(line.c_str());
      if (!doc.IsObject() || !doc["layout"].IsArray()) return false;
      std::string gear;
      bool play = false;
      for (const auto& e : doc["layout"].GetArray()) {
        if (!e["picture"].IsString()) continue;
        const std::string picture = e["picture"].GetString();
        play = play || picture == "btn_play.png";
        if (picture == "btn_setting.png")
          for (const auto& v : e["box"].GetArray()) gear += std::to_string(int(v.GetDouble())) + " ";
      }
      if (play && !gear.empty() && gear == before) return true;
      before = gear;
    }
    return false;
  }
  static bool hasCursor(const rapidjson::Document& s) { return s.IsObject() && s["cursor"].IsArray(); }
  static bool focusIs(const rapidjson::Document& s, const char* picture) {
    return s.IsObject() && s["focus"].IsString() && std::string(s["focus"].GetString()) == picture;
  }
  /// Tab until the button showing `picture` holds the focus ring; false when it never does.
  bool focus(const char* picture) {
    for (int tab = 0; tab < 8; ++tab) {
      if (focusIs(ask("state"), picture)) return true;
      press({"Tab"});
    }
    return focusIs(ask("state"), picture);
  }
  /// Walks the cursor from where it stands over each cell of `link` with the numeric keypad,
  /// Space on each, and Space again on the last to release it; the link's keys go in one run.
  /// The board then plays it as a move.
  void playLink(const std::vector<Cell>& link) {
    rapidjson::Document s = ask("state");
    if (!hasCursor(s)) s = press({"Up"});  // the first key only shows the cursor
    ASSERT_TRUE(hasCursor(s)) << "no cursor on the board";
    ASSERT_TRUE(s["moves"].IsInt());
    const int moves = s["moves"].GetInt();
    Cell at{s["cursor"][0].GetInt(), s["cursor"][1].GetInt()};
    static const char* kPad[3][3] = {{"KP_1", "KP_2", "KP_3"}, {"KP_4", "KP_5", "KP_6"}, {"KP_7", "KP_8", "KP_9"}};
    std::vector<std::string> keys;
    for (const Cell& c : link) {
      while (at.row != c.row || at.col != c.col) {
        const int dr = (c.row > at.row) - (c.row < at.row), dc = (c.col > at.col) - (c.col < at.col);
        keys.push_back(kPad[dr + 1][dc + 1]);
        at.row += dr;
        at.col += dc;
      }
      keys.push_back("space");
    }
    keys.push_back("space");
    s = press(keys);
    ASSERT_TRUE(hasCursor(s));
    EXPECT_EQ(s["cursor"][0].GetInt(), link.back().row) << "a key did not reach the window";
    EXPECT_EQ(s["cursor"][1].GetInt(), link.back().col) << "a key did not reach the window";
    send("settle");
    s = ask("state");
    for (int i = 0; i < 20 && s.IsObject() && s["moves"].IsInt() && s["moves"].GetInt() == moves; ++i) {
      send("wait 0.1");
      s = ask("state");
    }
    ASSERT_TRUE(s.IsObject() && s["moves"].IsInt());
    // The winning move may go on to spend the moves left as rewards.
    if (s["outcome"].IsString())
      EXPECT_LT(s["moves"].GetInt(), moves) << "the keys' link was not played";
    else
      EXPECT_EQ(s["moves"].GetInt(), moves - 1) << "the keys' link was not played as one move";
  }

  XServer mServer;
  backendtest::TempDir mDir;
  scriptpipe::ScriptPipe mPipe;
};

TEST_F(KeysUnderXvfb, WinsLevelOneFromTheTitleAndTheRecordingReplaysHeadless) {
  const auto began = std::chrono::steady_clock::now();
  const std::string record = mDir.file("keys.replay");
  setenv("DISPLAY", mServer.display().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool started =
      mPipe.start(backendtest::programPath(),
                  {"--script", "-", "--seed", "1", "--data-dir", mDir.file("data"), "--res", FZ_RES_DIR, "--record", record},
                  mDir.file("program.err"));
  unsetenv("DISPLAY");
  ASSERT_TRUE(started);
  auto programErr = [&] { return scriptpipe::readWhole(mDir.file("program.err")); };
  ASSERT_TRUE(xdo("search --sync --onlyvisible --name '^Fizzlemoor$' windowfocus --sync"))
      << "no window named Fizzlemoor took the focus\n" << programErr();

  // The first key waits for the title's buttons to be in place: a replay's title finds its
  // pictures loaded already and shows its buttons sooner than the window's did, so a key
  // pressed while the window still loads would reach other buttons in the replay.
  ASSERT_TRUE(waitForTitle()) << "the title's buttons never came to rest\n" << programErr();
  ASSERT_TRUE(focus("btn_play.png")) << "Tab never reached the play button";
  press({"space"});

  bool won = false;
  int links = 0;
  std::string last;
  for (int step = 0; step < 200 && !won; ++step) {
    rapidjson::Document s = ask("state", &last);
    ASSERT_TRUE(s.IsObject()) << "the program stopped: " << programErr();
    if (s["outcome"].IsString()) {
      won = std::string(s["outcome"].GetString()) == "complete";
      break;
    }
    const bool inLevel = s["scene"].IsString() && std::string(s["scene"].GetString()) == "GameScene";
    if (inLevel && s["guide"].IsObject() && s["canTouch"].IsTrue()) {
      const auto& guide = s["guide"];
      if (guide["next"].IsTrue()) {
        if (focus("btn_next1.png")) press({"space"});
        send("wait 0.25");
        continue;
      }
      if (guide["path"].IsArray() && guide["path"].Size() >= 3) {
        std::vector<Cell> link;
        for (const auto& c : guide["path"].GetArray()) link.push_back({c[0].GetInt(), c[1].GetInt()});
        playLink(link);
        ++links;
        continue;
      }
    }
    if (!inLevel || s["guide"].IsObject() || !s["dialogs"].GetArray().Empty() || !s["canTouch"].IsTrue()) {
      send("wait 0.25");
      continue;
    }
    std::string board;
    ASSERT_TRUE(mPipe.send("board") && mPipe.readLine(board, 60));
    const linkchooser::Link link = linkchooser::choose(board);
    ASSERT_FALSE(link.empty()) << "no link on " << board.substr(0, 200);
    std::vector<Cell> cells;
    for (const auto& [r, c] : link) cells.push_back({r, c});
    playLink(cells);
    ++links;
  }
  ASSERT_TRUE(won) << "level 1 is not won by keys: " << last.substr(0, 600);
  send("quit");
  ASSERT_EQ(mPipe.finish(), 0) << programErr();
  const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("level 1 won in the window with %d links by keys in %.1f s\n", links, played);

  // The recording holds the window's keys and no touch at all, and ends on the won board.
  std::string text = scriptpipe::readWhole(record);
  EXPECT_EQ(firstTouch(text), "") << "a touch was recorded";
  EXPECT_NE(text.find("\nstart title\n"), std::string::npos);
  EXPECT_NE(text.find(" keydown kp"), std::string::npos) << "no keypad key from the window";
  EXPECT_NE(text.find(" keydown tab"), std::string::npos);
  const std::string board = lastLine(text, "# {\"rows\":"), state = lastLine(text, "# {\"canTouch\":");
  ASSERT_NE(board, "") << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
  EXPECT_NE(state.find("\"outcome\":\"complete\""), std::string::npos) << state;

  auto replayed = backendtest::runShell("env -u DISPLAY " + quote(backendtest::programPath()) +
                                            " --headless --script " + quote(record) + " --data-dir " +
                                            quote(mDir.file("replay-data")) + " --res " + quote(FZ_RES_DIR),
                                        mDir);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(lastLine(replayed.out, "{\"rows\":"), board);
  EXPECT_EQ(lastLine(replayed.out, "{\"canTouch\":"), state);
}

}  // namespace
