// Playing without dragging gives the same game as the finger: the golden test's chooser picks each
// move of levels 1-120 (seeds 1 and 2), the move is played with keys only (the cursor walked to
// the link's first cell, Space there, a step and Space for every next cell, Space on the last
// to release), or with "Tap to link" by a tap on each cell and one more on the last, or with "One
// switch" by Space whenever the scanning cursor stands on the next cell, and every board and rule
// state must hash as the golden table recorded it for the finger's `link`. Half the key runs step
// diagonally with the numeric keypad, half with two arrows pressed together.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/GoldenTable.h"
#include "../support/LinkChooser.h"
#include "../support/ProgramTest.h"
#include "../support/ScriptPipe.h"

namespace {

constexpr int kLastLevel = 120;
constexpr int kGroup = 10;
constexpr int kMaxMoves = 15;

using programtest::program;

enum class Way { Keypad, Arrows, Taps, Switch };

struct Cell {
  int row = 0, col = 0;
  bool operator==(const Cell& o) const { return row == o.row && col == o.col; }
};

/// The state line's "cursor", or none (null or missing).
bool cursorOf(const std::string& stateLine, Cell& out) {
  rapidjson::Document doc;
  doc.Parse(stateLine.c_str());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("cursor") || !doc["cursor"].IsArray()) return false;
  out = {doc["cursor"][0].GetInt(), doc["cursor"][1].GetInt()};
  return true;
}

int sign(int v) { return (v > 0) - (v < 0); }

/// The lines that move the cursor one cell by (dRow, dCol), rows counting up.
std::string stepLine(int dRow, int dCol, Way way) {
  if (way == Way::Keypad) {
    // The keypad as it lies: 7 8 9 on top, 1 2 3 at the bottom.
    static const char* kPad[3][3] = {{"kp1", "kp2", "kp3"}, {"kp4", "kp5", "kp6"}, {"kp7", "kp8", "kp9"}};
    return std::string("key ") + kPad[dRow + 1][dCol + 1];
  }
  const char* vertical = dRow > 0 ? "up" : "down";
  const char* horizontal = dCol > 0 ? "right" : "left";
  if (dCol == 0) return std::string("key ") + vertical;
  if (dRow == 0) return std::string("key ") + horizontal;
  return std::string("frame 0.016666667 keydown ") + vertical + " keydown " + horizontal + " keyup " + vertical +
         " keyup " + horizontal;
}

struct Played {
  std::vector<std::string> hashes;
  std::vector<std::string> moves;  // the link each step after the opening came from
  std::string error;
};

Played playByKeys(int level, int seed, Way way, const std::string& dir) {
  Played run;
  scriptpipe::ScriptPipe pipe;
  const std::string err = dir + "/err.txt";
  if (!pipe.start(program(), {"--headless", "--script", "-", "--seed", std::to_string(seed), "--data-dir",
                              dir + "/data", "--res", FZ_RES_DIR},
                  err)) {
    run.error = "the program cannot be started";
    return run;
  }
  std::string board, state;
  auto look = [&](const std::string& what) {
    if (!pipe.send("board") || !pipe.send("state") || !pipe.readLine(board) || !pipe.readLine(state)) {
      run.error = "no board and state after " + what + ": " + scriptpipe::readWhole(err);
      return false;
    }
    const std::string hash = goldentable::stepHash(board, state);
    if (hash.empty()) {
      run.error = "unexpected output after " + what + ": " + board.substr(0, 200);
      return false;
    }
    run.hashes.push_back(hash);
    run.moves.push_back(what);
    return true;
  };
  // A board opened by `level` runs from the end of the next frame; `tap`, unlike `link`, does
  // not wait for it.
  const std::string setting = way == Way::Taps     ? "setstore is_tap_link 1"
                              : way == Way::Switch ? "setstore is_one_switch 1\nsetstore switch_tenths 5"
                                                   : "";
  bool ok = (setting.empty() || pipe.send(setting)) && pipe.send("level " + std::to_string(level)) &&
            (way != Way::Taps || pipe.send("wait 0.0166667")) && look("the opening");
  for (int move = 0; ok && move < kMaxMoves && goldentable::stillPlaying(state); ++move) {
    const linkchooser::Link link = linkchooser::choose(board);
    if (link.empty()) break;
    std::string what = (way == Way::Taps ? "taps for " : way == Way::Switch ? "one switch for " : "keys for ") +
                       linkchooser::linkCommand(link);
    if (way == Way::Taps) {
      // A tap on each cell in turn, and on the last one again to release.
      std::vector<std::string> taps;
      for (const auto& [r, c] : link) {
        std::string point;
        ok = ok && pipe.send("cell " + std::to_string(r) + "," + std::to_string(c)) && pipe.readLine(point);
        rapidjson::Document doc;
        doc.Parse(point.c_str());
        if (!ok || doc.HasParseError() || !doc.HasMember("x")) {
          run.error = "no point for a cell: " + point;
          ok = false;
          break;
        }
        taps.push_back("tap " + std::to_string(doc["x"].GetDouble()) + " " + std::to_string(doc["y"].GetDouble()));
      }
      if (!ok) break;
      taps.push_back(taps.back());
      taps.push_back("settle");
      for (const std::string& line : taps) ok = ok && pipe.send(line);
      ok = ok && look(what);
      continue;
    }
    if (way == Way::Switch) {
      // The cursor steps by itself; Space when it stands on the cell wanted, and on the last
      // cell once more to release.
      for (size_t i = 0; i <= link.size() && ok; ++i) {
        const Cell want{link[std::min(i, link.size() - 1)].first, link[std::min(i, link.size() - 1)].second};
        std::string now;
        Cell at;
        int steps = 0;
        while (ok && !(cursorOf(now, at) && at == want)) {
          ok = ++steps < 200 && pipe.send("wait 0.5") && pipe.send("state") && pipe.readLine(now);
        }
        if (!ok) run.error = "the scan never reached " + std::to_string(want.row) + "," + std::to_string(want.col) +
                             " for " + what + ": " + now.substr(0, 300);
        ok = ok && pipe.send("key space");
      }
      ok = ok && pipe.send("settle") && look(what);
      continue;
    }
    std::vector<std::string> lines;
    Cell at;
    if (!cursorOf(state, at)) {
      lines.push_back("key up");  // the first key only shows the cursor
      at = {-1, -1};
    }
    auto walkTo = [&](Cell to) {
      while (!(at == to)) {
        const int dr = sign(to.row - at.row), dc = sign(to.col - at.col);
        lines.push_back(stepLine(dr, dc, way));
        at.row += dr;
        at.col += dc;
      }
    };
    for (size_t i = 0; i < link.size() && ok; ++i) {
      if (at.row < 0) {
        // Where the cursor came up is known only from the program.
        for (const std::string& line : lines) ok = ok && pipe.send(line);
        lines.clear();
        std::string shown;
        ok = ok && pipe.send("state") && pipe.readLine(shown) && cursorOf(shown, at);
        if (!ok) run.error = "no cursor after the first key: " + shown.substr(0, 200);
      }
      walkTo({link[i].first, link[i].second});
      lines.push_back("key space");
    }
    lines.push_back("key space");  // on the last cell: released
    lines.push_back("settle");
    for (const std::string& line : lines) ok = ok && pipe.send(line);
    ok = ok && look(what);
    Cell after;
    if (ok && (!cursorOf(state, after) || !(after == Cell{link.back().first, link.back().second}))) {
      run.error = "the cursor is not on the link's last cell after " + what + ": " + state.substr(0, 300);
      ok = false;
    }
  }
  if (!ok && run.error.empty()) run.error = "the program stopped: " + scriptpipe::readWhole(err);
  pipe.send("quit");
  const int code = pipe.finish();
  if (run.error.empty() && code != 0) run.error = "exit code " + std::to_string(code) + ": " + scriptpipe::readWhole(err);
  return run;
}

class KeysPlay : public programtest::ProgramFixture<::testing::TestWithParam<int>> {
 protected:
  KeysPlay() : ProgramFixture("keys") {}

  /// Plays levels from GetParam() on by `wayOf(level, seed)` and compares every step with the table.
  void playGroup(Way (*wayOf)(int level, int seed)) {
    const auto table = goldentable::read();
    ASSERT_FALSE(table.empty()) << "no golden table at " << goldentable::path();
    for (int level = GetParam(); level < GetParam() + kGroup && level <= kLastLevel; ++level) {
      for (int seed : {1, 2}) {
        const Way way = wayOf(level, seed);
        SCOPED_TRACE(way == Way::Keypad ? "the keypad" : way == Way::Arrows ? "arrows" : way == Way::Taps ? "taps" : "one switch");
        const std::string dir = mDir + "/" + std::to_string(level) + "-" + std::to_string(seed);
        std::filesystem::create_directories(dir);
        const Played run = playByKeys(level, seed, way, dir);
        EXPECT_EQ(run.error, "") << "level " << level << " seed " << seed;
        auto it = table.find(std::to_string(level) + " " + std::to_string(seed));
        ASSERT_NE(it, table.end()) << "level " << level << " seed " << seed << " is not in the table";
        for (size_t i = 0; i < std::max(it->second.size(), run.hashes.size()); ++i) {
          if (i < it->second.size() && i < run.hashes.size() && it->second[i] == run.hashes[i]) continue;
          ADD_FAILURE() << "level " << level << " seed " << seed << ": step " << i
                        << (i < run.moves.size() ? " (" + run.moves[i] + ")" : std::string())
                        << " differs from the table (" << it->second.size() << " steps recorded, "
                        << run.hashes.size() << " played)";
          break;
        }
      }
    }
  }
};

TEST_P(KeysPlay, GiveTheGoldenTable) {
  playGroup([](int level, int seed) { return (level + seed) % 2 ? Way::Keypad : Way::Arrows; });
}

class TapsPlay : public KeysPlay {};

TEST_P(TapsPlay, GiveTheGoldenTable) {
  playGroup([](int, int) { return Way::Taps; });
}

class SwitchPlay : public KeysPlay {};

TEST_P(SwitchPlay, GiveTheGoldenTable) {
  playGroup([](int, int) { return Way::Switch; });
}

std::vector<int> groups() {
  std::vector<int> out;
  for (int level = 1; level <= kLastLevel; level += kGroup) out.push_back(level);
  return out;
}

std::string groupName(const ::testing::TestParamInfo<int>& info) { return "from" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(Levels, KeysPlay, ::testing::ValuesIn(groups()), groupName);
INSTANTIATE_TEST_SUITE_P(Levels, TapsPlay, ::testing::ValuesIn(groups()), groupName);
INSTANTIATE_TEST_SUITE_P(Levels, SwitchPlay, ::testing::ValuesIn(groups()), groupName);

}  // namespace
