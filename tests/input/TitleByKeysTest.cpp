// A first start played with keys alone: from the title (Tab to the play button, Space), through
// level 1's tutorial (Tab to its next button and Space; its links walked with the cursor) and on
// with the golden test's chooser by keys until the level is won, no touch at all. The run is
// recorded, and its recording replays headless to the same board and state.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/LinkChooser.h"
#include "../support/ScriptPipe.h"

namespace {

std::string program() { return std::string(FZ_BIN_DIR) + "/fizzlemoor"; }

struct Cell {
  int row = 0, col = 0;
};

class TitleByKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(program())) GTEST_SKIP() << "the program is not built";
    if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist"))
      GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
    char tmpl[] = "/tmp/fz-titlekeys-XXXXXX";
    const char* p = mkdtemp(tmpl);
    ASSERT_NE(p, nullptr);
    mDir = p;
  }
  void TearDown() override {
    std::error_code ec;
    if (!mDir.empty()) std::filesystem::remove_all(mDir, ec);
  }

  bool send(const std::string& line) { return mPipe.send(line); }
  rapidjson::Document ask(const std::string& command, std::string* raw = nullptr) {
    rapidjson::Document doc;
    std::string line;
    if (!mPipe.send(command) || !mPipe.readLine(line)) return doc;
    doc.Parse(line.c_str());
    if (raw) *raw = line;
    return doc;
  }
  /// Walks the cursor from where the state shows it to `to` with the numeric keypad.
  void walk(Cell to) {
    rapidjson::Document s = ask("state");
    if (!s.IsObject() || !s["cursor"].IsArray()) {
      send("key up");  // the first key only shows the cursor
      s = ask("state");
    }
    ASSERT_TRUE(s.IsObject() && s["cursor"].IsArray()) << "no cursor";
    Cell at{s["cursor"][0].GetInt(), s["cursor"][1].GetInt()};
    static const char* kPad[3][3] = {{"kp1", "kp2", "kp3"}, {"kp4", "kp5", "kp6"}, {"kp7", "kp8", "kp9"}};
    while (at.row != to.row || at.col != to.col) {
      const int dr = (to.row > at.row) - (to.row < at.row), dc = (to.col > at.col) - (to.col < at.col);
      send(std::string("key ") + kPad[dr + 1][dc + 1]);
      at.row += dr;
      at.col += dc;
    }
  }
  void playLink(const std::vector<Cell>& link) {
    for (const Cell& c : link) {
      walk(c);
      send("key space");
    }
    send("key space");  // released on the last cell
  }

  std::string mDir;
  scriptpipe::ScriptPipe mPipe;
};

TEST_F(TitleByKeys, WinsLevelOneFromTheTitle) {
  const std::string record = mDir + "/keys.replay";
  ASSERT_TRUE(mPipe.start(program(), {"--headless", "--script", "-", "--data-dir", mDir + "/data", "--res", FZ_RES_DIR,
                                      "--record", record},
                          mDir + "/err.txt"));
  send("wait 3");
  send("key tab");
  rapidjson::Document s = ask("state");
  ASSERT_TRUE(s.IsObject());
  ASSERT_TRUE(s["focus"].IsString()) << "Tab shows no focus on the title";
  EXPECT_STREQ(s["focus"].GetString(), "btn_play.png");
  send("key space");
  send("wait 8");
  bool won = false;
  std::string last;
  for (int step = 0; step < 80 && !won; ++step) {
    s = ask("state", &last);
    ASSERT_TRUE(s.IsObject()) << "the program stopped: " << scriptpipe::readWhole(mDir + "/err.txt");
    if (s["outcome"].IsString()) {
      won = std::string(s["outcome"].GetString()) == "complete";
      break;
    }
    if (s["guide"].IsObject()) {
      const auto& guide = s["guide"];
      if (guide["next"].IsTrue()) {
        // Tab until the tutorial's next button holds the focus, then Space.
        for (int tab = 0; tab < 4; ++tab) {
          rapidjson::Document f = ask("state");
          if (f["focus"].IsString() && std::string(f["focus"].GetString()) == "btn_next1.png") break;
          send("key tab");
        }
        send("key space");
        send("wait 1");
        continue;
      }
      if (guide["path"].IsArray() && guide["path"].Size() >= 3) {
        std::vector<Cell> link;
        for (const auto& c : guide["path"].GetArray()) link.push_back({c[0].GetInt(), c[1].GetInt()});
        playLink(link);
        send("settle");
        send("wait 1");
        continue;
      }
      send("wait 1");
      continue;
    }
    if (!s["dialogs"].GetArray().Empty() || !s["canTouch"].IsTrue()) {
      send("wait 1");
      continue;
    }
    std::string board;
    ASSERT_TRUE(mPipe.send("board") && mPipe.readLine(board));
    const linkchooser::Link link = linkchooser::choose(board);
    ASSERT_FALSE(link.empty()) << "no link on " << board.substr(0, 200);
    std::vector<Cell> cells;
    for (const auto& [r, c] : link) cells.push_back({r, c});
    playLink(cells);
    send("settle");
  }
  EXPECT_TRUE(won) << "level 1 is not won by keys: " << last.substr(0, 600);
  send("quit");
  ASSERT_EQ(mPipe.finish(), 0) << scriptpipe::readWhole(mDir + "/err.txt");

  // The recording holds keys only (no touch) and replays to the board and state it ended on.
  std::string text = scriptpipe::readWhole(record);
  EXPECT_EQ(text.find("\ndown "), std::string::npos) << "a touch was recorded";
  EXPECT_EQ(text.find("\ntap "), std::string::npos);
  scriptpipe::ScriptPipe replay;
  const std::string out = mDir + "/replay.out";
  const std::string cmd = "'" + program() + "' --headless --script '" + record + "' --data-dir '" + mDir +
                          "/replayed' --res '" + FZ_RES_DIR + "' > '" + out + "' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string replayed = scriptpipe::readWhole(out);
  const size_t at = text.find("\n# The recorded run ended");
  ASSERT_NE(at, std::string::npos);
  std::string boardLine = text.substr(at + 1);
  boardLine = boardLine.substr(boardLine.find('\n') + 3);
  boardLine = boardLine.substr(0, boardLine.find('\n'));
  EXPECT_NE(replayed.find(boardLine + "\n"), std::string::npos) << "the replay ends on another board";
}

}  // namespace
