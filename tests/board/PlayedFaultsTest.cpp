// Faults found by playing the real levels through the harness, each pinned by the run that showed
// it: the peanut supply after a linked peanut, the eight boards of power-of-two weights, a board
// with no moves left taking a link, the board check's alarm after a two-element link, and level
// numbers beyond the catalogue's playable range.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../support/FlowRun.h"
#include "../support/LinkChooser.h"
#include "../support/ProgramTest.h"
#include "../support/ScriptPipe.h"

namespace {

using programtest::program;

class PlayedFaults : public programtest::ProgramFixture<::testing::Test> {
 protected:
  PlayedFaults() : ProgramFixture("played", "/map/level11.tmx") {}

  /// Starts the program on `--script -` with `seed`.
  bool start(scriptpipe::ScriptPipe& pipe, int seed) {
    return pipe.start(program(),
                      {"--headless", "--script", "-", "--seed", std::to_string(seed), "--data-dir", mDir + "/data",
                       "--res", FZ_RES_DIR},
                      mDir + "/err.txt");
  }
  /// Sends `line` and reads the one line it prints.
  static std::string ask(scriptpipe::ScriptPipe& pipe, const std::string& line) {
    std::string out;
    if (!pipe.send(line) || !pipe.readLine(out)) return "";
    return out;
  }
  std::string errors() const { return scriptpipe::readWhole(mDir + "/err.txt"); }

};

rapidjson::Document parse(const std::string& line) {
  rapidjson::Document doc;
  doc.Parse(line.c_str());
  return doc;
}

int countType(const std::string& boardLine, int type) {
  linkchooser::Board b;
  if (!b.parse(boardLine)) return -1;
  int n = 0;
  for (const linkchooser::Cell& c : b.cells) n += c.element && c.type == type ? 1 : 0;
  return n;
}

constexpr int kPeanut = 23;

TEST_F(PlayedFaults, ALinkedPeanutLowersTheBoardCountAndTheSupplyGoesOnToTheGoal) {
  // Level 11, seed 1: a peanut stands at the top between two reds; linking red, peanut, red
  // takes it off the board through the link rather than the bottom.
  scriptpipe::ScriptPipe pipe;
  ASSERT_TRUE(start(pipe, 1));
  ASSERT_TRUE(pipe.send("level 11"));
  std::string board = ask(pipe, "board");
  ASSERT_EQ(countType(board, kPeanut), 2) << board;
  linkchooser::Board opening;
  ASSERT_TRUE(opening.parse(board));
  ASSERT_EQ(opening.at(6, 5).type, kPeanut) << "the opening board of level 11, seed 1 changed";
  ASSERT_TRUE(pipe.send("link 5,4 6,5 5,6"));
  ASSERT_TRUE(pipe.send("settle"));
  std::string outcome = "null";
  for (int move = 1; move <= 26; ++move) {
    board = ask(pipe, "board");
    rapidjson::Document state = parse(ask(pipe, "state"));
    ASSERT_TRUE(state.IsObject() && state.HasMember("peanuts")) << errors();
    const auto& goal = state["targets"][0];
    ASSERT_EQ(goal["type"].GetInt(), kPeanut);
    if (move == 1) {
      EXPECT_EQ(goal["progress"].GetInt(), 1) << "the linked peanut counts for the goal";
    }
    // The supply reads this count: it must be what stands on the board.
    ASSERT_EQ(state["peanuts"].GetInt(), countType(board, kPeanut)) << "after move " << move << "\n" << board;
    if (!state["outcome"].IsNull()) {
      outcome = state["outcome"].GetString();
      break;
    }
    const linkchooser::Link link = linkchooser::choose(board);
    ASSERT_FALSE(link.empty()) << board;
    ASSERT_TRUE(pipe.send(linkchooser::linkCommand(link)));
    ASSERT_TRUE(pipe.send("settle"));
  }
  // With the supply going on, the fixed chooser brings all three peanuts down on this seed.
  EXPECT_EQ(outcome, "complete") << errors();
  pipe.send("quit");
  EXPECT_EQ(pipe.finish(), 0) << errors();
}

TEST_F(PlayedFaults, SeedsOneToThirtyTwoOpenAlmostAllDifferentBoards) {
  // Level 82's weights add up to a power of two; every seed must count, not only its low bits.
  scriptpipe::ScriptPipe pipe;
  ASSERT_TRUE(start(pipe, 1));
  std::set<std::string> boards;
  for (int seed = 1; seed <= 32; ++seed) {
    ASSERT_TRUE(pipe.send("seed " + std::to_string(seed)));
    ASSERT_TRUE(pipe.send("level 82"));
    const std::string board = ask(pipe, "board");
    ASSERT_EQ(board.rfind("{\"rows\":", 0), 0u) << errors();
    boards.insert(board);
  }
  EXPECT_GE(boards.size(), 28u);
  EXPECT_EQ(pipe.finish(), 0) << errors();
}

TEST_F(PlayedFaults, ABoardWithNoMovesLeftTakesNoLink) {
  scriptpipe::ScriptPipe pipe;
  ASSERT_TRUE(start(pipe, 1));
  ASSERT_TRUE(pipe.send("moves 0"));
  ASSERT_TRUE(pipe.send("level 2"));
  const std::string before = ask(pipe, "board");
  const linkchooser::Link link = linkchooser::choose(before);
  ASSERT_FALSE(link.empty()) << before;
  ASSERT_TRUE(pipe.send(linkchooser::linkCommand(link)));
  ASSERT_TRUE(pipe.send("settle"));
  EXPECT_TRUE(ask(pipe, "board") == before) << "the link popped elements";
  rapidjson::Document state = parse(ask(pipe, "state"));
  ASSERT_TRUE(state.IsObject()) << errors();
  EXPECT_EQ(state["moves"].GetInt(), 0);
  EXPECT_STREQ(state["cycle"]["fault"].GetString(), "");
  EXPECT_EQ(pipe.finish(), 0) << errors();
}

TEST_F(PlayedFaults, ATwoElementLinkLeavesTheBoardAtRest) {
  scriptpipe::ScriptPipe pipe;
  ASSERT_TRUE(start(pipe, 1));
  ASSERT_TRUE(pipe.send("level 2"));
  const std::string before = ask(pipe, "board");
  linkchooser::Link link = linkchooser::choose(before);
  ASSERT_GE(link.size(), 2u) << before;
  link.resize(2);
  ASSERT_TRUE(pipe.send(linkchooser::linkCommand(link)));
  ASSERT_TRUE(pipe.send("settle"));
  EXPECT_TRUE(ask(pipe, "board") == before) << "the two elements popped";
  rapidjson::Document state = parse(ask(pipe, "state"));
  ASSERT_TRUE(state.IsObject()) << errors();
  EXPECT_STREQ(state["cycle"]["fault"].GetString(), "");
  EXPECT_EQ(state["cycle"]["removals"].GetInt(), 0);
  EXPECT_EQ(state["cycle"]["linked"].GetInt(), 0);
  // The next real move still plays as usual.
  const int moves = state["moves"].GetInt();
  ASSERT_TRUE(pipe.send(linkchooser::linkCommand(linkchooser::choose(before))));
  ASSERT_TRUE(pipe.send("settle"));
  rapidjson::Document after = parse(ask(pipe, "state"));
  ASSERT_TRUE(after.IsObject()) << errors();
  EXPECT_EQ(after["moves"].GetInt(), moves - 1);
  EXPECT_STREQ(after["cycle"]["fault"].GetString(), "");
  EXPECT_EQ(pipe.finish(), 0) << errors();
}

TEST_F(PlayedFaults, LevelNumbersOutsideThePlayableRangeAreMalformedLines) {
  struct Case {
    const char* line;
    int code;
  };
  const Case cases[] = {{"level 176", 2}, {"level 0", 2}, {"level -3", 2}, {"level 175", 0}, {"level 1", 0}};
  for (const Case& c : cases) {
    scriptpipe::ScriptPipe pipe;
    ASSERT_TRUE(start(pipe, 1));
    ASSERT_TRUE(pipe.send(std::string("# opening\n") + c.line));
    EXPECT_EQ(pipe.finish(), c.code) << c.line << errors();
    if (c.code == 2) {
      EXPECT_NE(errors().find("stdin:2: level:"), std::string::npos) << c.line << errors();
      EXPECT_EQ(errors().find("missing resource"), std::string::npos) << errors();
    }
  }
}

}  // namespace
