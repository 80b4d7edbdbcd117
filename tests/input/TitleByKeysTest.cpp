// A first start played with keys alone: from the title (Tab to the play button, Space), through
// level 1's tutorial (Tab to its next button and Space; its links walked with the cursor) and on
// with the golden test's chooser by keys until the level is won, no touch at all. The run is
// recorded, and its recording replays headless to the same board and state. The same once more
// with a game controller's buttons alone (no Tab there: the d-pad brings the focus up).
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/LinkChooser.h"
#include "../support/ProgramTest.h"
#include "../support/ScriptPipe.h"

namespace {

using programtest::program;

struct Cell {
  int row = 0, col = 0;
};

class TitleByKeys : public programtest::ProgramFixture<::testing::Test> {
 protected:
  TitleByKeys() : ProgramFixture("titlekeys") {}

  bool send(const std::string& line) { return mPipe.send(line); }
  rapidjson::Document ask(const std::string& command, std::string* raw = nullptr) {
    rapidjson::Document doc;
    std::string line;
    if (!mPipe.send(command) || !mPipe.readLine(line)) return doc;
    doc.Parse(line.c_str());
    if (raw) *raw = line;
    return doc;
  }
  /// Walks the cursor from where the state shows it to `to`: with the numeric keypad, or with
  /// the controller's d-pad a row or a column at a time.
  void walk(Cell to) {
    rapidjson::Document s = ask("state");
    if (!s.IsObject() || !s["cursor"].IsArray()) {
      send(mPad ? "pad up" : "key up");  // the first key only shows the cursor
      s = ask("state");
    }
    ASSERT_TRUE(s.IsObject() && s["cursor"].IsArray()) << "no cursor";
    Cell at{s["cursor"][0].GetInt(), s["cursor"][1].GetInt()};
    static const char* kPad[3][3] = {{"kp1", "kp2", "kp3"}, {"kp4", "kp5", "kp6"}, {"kp7", "kp8", "kp9"}};
    while (at.row != to.row || at.col != to.col) {
      int dr = (to.row > at.row) - (to.row < at.row), dc = (to.col > at.col) - (to.col < at.col);
      if (mPad) {
        if (dr != 0) dc = 0;
        send(dr > 0 ? "pad up" : dr < 0 ? "pad down" : dc > 0 ? "pad right" : "pad left");
      } else {
        send(std::string("key ") + kPad[dr + 1][dc + 1]);
      }
      at.row += dr;
      at.col += dc;
    }
  }
  const char* actKey() const { return mPad ? "pad a" : "key space"; }
  void playLink(const std::vector<Cell>& link) {
    for (const Cell& c : link) {
      walk(c);
      send(actKey());
    }
    send(actKey());  // released on the last cell
  }
  /// From the title through level 1's tutorial and on with the golden test's chooser until the
  /// level is won, by keys or by the controller alone; answers the last state seen.
  bool winLevelOne(std::string& last);

  bool mPad = false;
  // The controller's run checks B and Start on its first free move.
  bool mCheckedPadBack = false;
  scriptpipe::ScriptPipe mPipe;
};

bool TitleByKeys::winLevelOne(std::string& last) {
  send("wait 3");
  // The title: Tab brings the focus up; a controller, without a Tab, brings it up with the d-pad.
  send(mPad ? "pad up" : "key tab");
  rapidjson::Document s = ask("state");
  EXPECT_TRUE(s.IsObject() && s["focus"].IsString()) << "no focus on the title";
  if (!s.IsObject() || !s["focus"].IsString()) return false;
  EXPECT_STREQ(s["focus"].GetString(), "btn_play.png");
  send(actKey());
  send("wait 8");
  for (int step = 0; step < 80; ++step) {
    s = ask("state", &last);
    EXPECT_TRUE(s.IsObject()) << "the program stopped: " << scriptpipe::readWhole(mDir + "/err.txt");
    if (!s.IsObject()) return false;
    if (s["outcome"].IsString()) return std::string(s["outcome"].GetString()) == "complete";
    if (s["guide"].IsObject()) {
      const auto& guide = s["guide"];
      if (guide["next"].IsTrue()) {
        // Tab (or the d-pad) until the tutorial's next button holds the focus, then Space (or A).
        for (int tab = 0; tab < 4; ++tab) {
          rapidjson::Document f = ask("state");
          if (f["focus"].IsString() && std::string(f["focus"].GetString()) == "btn_next1.png") break;
          send(mPad ? "pad up" : "key tab");
        }
        send(actKey());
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
    EXPECT_TRUE(mPipe.send("board") && mPipe.readLine(board));
    const linkchooser::Link link = linkchooser::choose(board);
    EXPECT_FALSE(link.empty()) << "no link on " << board.substr(0, 200);
    if (link.empty()) return false;
    std::vector<Cell> cells;
    for (const auto& [r, c] : link) cells.push_back({r, c});
    if (mPad && !mCheckedPadBack) {
      mCheckedPadBack = true;
      // Start pauses the level and B closes the pause again.
      send("pad start");
      send("wait 1");
      rapidjson::Document p = ask("state");
      EXPECT_TRUE(p.IsObject() && !p["dialogs"].GetArray().Empty()) << "Start opens no pause";
      send("pad b");
      send("wait 1");
      p = ask("state");
      EXPECT_TRUE(p.IsObject() && p["dialogs"].GetArray().Empty()) << "B leaves the pause open";
      // B takes the link's last cell back: the link is played all the same with its second cell
      // added again (were B to do nothing, A there would release a link of two, which no move
      // plays).
      const int movesBefore = p["moves"].GetInt();
      walk(cells[0]);
      send("pad a");
      walk(cells[1]);
      send("pad a");
      send("pad b");
      for (size_t i = 1; i < cells.size(); ++i) {
        walk(cells[i]);
        send("pad a");
      }
      send("pad a");
      send("settle");
      p = ask("state");
      EXPECT_TRUE(p.IsObject() && p["moves"].GetInt() == movesBefore - 1) << "the link with a cell taken back was not played";
      continue;
    }
    playLink(cells);
    send("settle");
  }
  return false;
}

TEST_F(TitleByKeys, WinsLevelOneFromTheTitle) {
  const std::string record = mDir + "/keys.replay";
  ASSERT_TRUE(mPipe.start(program(), {"--headless", "--script", "-", "--data-dir", mDir + "/data", "--res", FZ_RES_DIR,
                                      "--record", record},
                          mDir + "/err.txt"));
  std::string last;
  const bool won = winLevelOne(last);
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

// The same with a game controller alone: the d-pad brings the focus up where a keyboard has Tab
// (on the title and the tutorial's next button), A presses, Start pauses, B takes back.
TEST_F(TitleByKeys, WinsLevelOneFromTheTitleWithTheControllerAlone) {
  mPad = true;
  ASSERT_TRUE(mPipe.start(program(), {"--headless", "--script", "-", "--data-dir", mDir + "/data", "--res", FZ_RES_DIR},
                          mDir + "/err.txt"));
  std::string last;
  const bool won = winLevelOne(last);
  EXPECT_TRUE(won) << "level 1 is not won by the controller: " << last.substr(0, 600);
  EXPECT_TRUE(mCheckedPadBack) << "no free move to check Start and B on";
  send("quit");
  ASSERT_EQ(mPipe.finish(), 0) << scriptpipe::readWhole(mDir + "/err.txt");
}

}  // namespace
