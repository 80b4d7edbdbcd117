// The booster flow scripts (tests/flows/props_*.script) run through the real program, headless:
// boosters picked on the bar and aimed on the board with real touches, on fixed boards the test
// places in the build tree (flow-fixtures/) and on real levels. The screenshots land in the build
// tree: screenshots/props_level.png, props_jar.png, props_ice.png and props_coins.png.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {

using flowrun::has;
using flowrun::RunResult;

/// The JSON text of field `key` of a state line (up to the next field at its level); "" when absent.
std::string field(const std::string& state, const std::string& key) {
  rapidjson::Document doc;
  doc.Parse(state.c_str());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember(key.c_str())) return "";
  const rapidjson::Value& v = doc[key.c_str()];
  if (v.IsInt()) return std::to_string(v.GetInt());
  if (v.IsBool()) return v.GetBool() ? "true" : "false";
  if (v.IsString()) return v.GetString();
  if (v.IsArray()) {
    std::string out = "[";
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
      if (i) out += ",";
      if (v[i].IsInt()) out += std::to_string(v[i].GetInt());
      else if (v[i].IsString()) out += v[i].GetString();
    }
    return out + "]";
  }
  return "?";
}

/// Progress of the goal of element type `type` in a state line; -1 when it has no such goal.
int progress(const std::string& state, int type) {
  rapidjson::Document doc;
  doc.Parse(state.c_str());
  if (doc.HasParseError() || !doc.HasMember("targets")) return -1;
  for (const auto& t : doc["targets"].GetArray())
    if (t["type"].GetInt() == type) return t["progress"].GetInt();
  return -1;
}

/// One `board` line, read.
struct Board {
  rapidjson::Document doc;
  explicit Board(const std::string& line) { doc.Parse(line.c_str()); }
  bool ok() const { return !doc.HasParseError() && doc.IsObject() && doc.HasMember("cells"); }
  const rapidjson::Value& cell(int row, int col) const { return doc["cells"][row][col]; }
  int monsters() const {
    int n = 0;
    for (const auto& row : doc["cells"].GetArray())
      for (const auto& c : row.GetArray()) n += c["monster"].GetBool() ? 1 : 0;
    return n;
  }
  bool ice(int row, int col) const { return cell(row, col)["ice"].GetBool(); }
  /// The element's type at the cell, -1 for none.
  int type(int row, int col) const {
    const auto& box = cell(row, col)["box"];
    return box.IsObject() ? box["type"].GetInt() : -1;
  }
};

std::vector<Board*> boards(const RunResult& r, std::vector<std::unique_ptr<Board>>& keep) {
  std::vector<Board*> out;
  for (const std::string& l : flowrun::linesWithField(r, "cells")) {
    keep.push_back(std::make_unique<Board>(l));
    out.push_back(keep.back().get());
  }
  return out;
}

class PropFlowTest : public flowrun::FlowTest<> {
 public:
  PropFlowTest() : FlowTest("props-flow") {}

 protected:
  void SetUp() override {
    FlowTest::SetUp();
    if (IsSkipped()) return;
    place("flow_mixed.tmx", "props_mixed.tmx");
    place("flow_ice.tmx", "props_ice.tmx");
  }
  /// Puts a fixture board where the scripts open it; written aside and renamed, so a flow
  /// running in parallel never reads half a file.
  void place(const std::string& from, const std::string& to) {
    const std::string dir = flowrun::buildDir() + "/flow-fixtures";
    std::filesystem::create_directories(dir);
    const std::string aside = mDataDir + "/" + to;
    std::filesystem::copy_file(std::string(FZ_FIXTURES_DIR) + "/props/" + from, aside,
                               std::filesystem::copy_options::overwrite_existing);
    std::error_code ec;
    std::filesystem::rename(aside, dir + "/" + to, ec);
    if (ec) std::filesystem::copy_file(aside, dir + "/" + to, std::filesystem::copy_options::overwrite_existing);
  }
  static std::vector<std::string> states(const RunResult& r) { return flowrun::linesWithField(r, "scene"); }
};

}  // namespace

TEST_F(PropFlowTest, CornerDonutThenJarOnARedBear) {
  RunResult r = run("props_donut_jar.script");
  std::vector<std::string> s = states(r);
  std::vector<std::unique_ptr<Board>> keep;
  std::vector<Board*> b = boards(r, keep);
  ASSERT_EQ(s.size(), 5u);
  ASSERT_EQ(b.size(), 2u);
  ASSERT_TRUE(b[0]->ok() && b[1]->ok());
  EXPECT_EQ(b[0]->type(2, 2), 8);
  EXPECT_EQ(b[0]->cell(2, 2)["box"]["bear"].GetInt(), 9);

  // The donut: the board is busy from the release, the corner's four green go, no move is spent.
  EXPECT_EQ(field(s[1], "selectProp"), "1");
  EXPECT_EQ(field(s[1], "canTouch"), "false");
  EXPECT_EQ(progress(s[2], 21), 4);
  EXPECT_EQ(progress(s[2], 18), 0);
  EXPECT_EQ(field(s[2], "moves"), "16");
  EXPECT_EQ(field(s[2], "props"), "[3,2,3]");
  EXPECT_EQ(field(s[2], "selectProp"), "-1");
  EXPECT_EQ(field(s[2], "coins"), "100");

  // The jar: nothing pops while it flies and collects; then the three red jelly go and the bear
  // loses three.
  EXPECT_EQ(field(s[3], "selectProp"), "0");
  EXPECT_EQ(progress(s[3], 18), 0);
  EXPECT_EQ(field(s[3], "canTouch"), "false");
  EXPECT_EQ(progress(s[4], 18), 3);
  EXPECT_EQ(field(s[4], "moves"), "16");
  EXPECT_EQ(field(s[4], "props"), "[2,2,3]");
  EXPECT_EQ(field(s[4], "selectProp"), "-1");
  EXPECT_EQ(b[1]->type(2, 2), 8);
  EXPECT_EQ(b[1]->cell(2, 2)["box"]["bear"].GetInt(), 6);
  for (const char* shot : {"props_level.png", "props_jar.png"}) EXPECT_TRUE(shotExists(shot)) << shot;
}

TEST_F(PropFlowTest, IceRefusedWithoutAMonsterThenThreeMovesAndTheThaw) {
  RunResult r = run("props_ice.script");
  std::vector<std::string> s = states(r);
  std::vector<std::unique_ptr<Board>> keep;
  std::vector<Board*> b = boards(r, keep);
  ASSERT_EQ(s.size(), 5u);
  ASSERT_EQ(b.size(), 6u);
  // Without a monster goal the ice does nothing at all.
  EXPECT_EQ(field(s[0], "selectProp"), "-1");
  EXPECT_EQ(field(s[0], "dialogs"), "[]");
  EXPECT_EQ(field(s[0], "props"), "[3,3,3]");
  s.erase(s.begin());
  // Aimed beside the monster: nothing fires and nothing is paid; the selection waits for the
  // next touch.
  EXPECT_EQ(field(s[0], "props"), "[3,3,3]");
  EXPECT_EQ(field(s[0], "canTouch"), "true");
  EXPECT_FALSE(b[0]->ice(3, 0));
  // On the monster: no touch while the frost forms, then the board is free again.
  EXPECT_EQ(field(s[1], "props"), "[3,3,2]");
  EXPECT_EQ(field(s[1], "canTouch"), "false");
  EXPECT_EQ(field(s[2], "canTouch"), "true");
  // The moves are level 23's, whatever they are tuned to: the ice spends none of them.
  const int movesBefore = std::atoi(field(s[0], "moves").c_str());
  ASSERT_GT(movesBefore, 4);
  EXPECT_EQ(field(s[1], "moves"), std::to_string(movesBefore));
  EXPECT_EQ(field(s[2], "moves"), std::to_string(movesBefore)) << "the ice spends no move";
  EXPECT_TRUE(b[1]->ice(3, 0));
  EXPECT_EQ(b[1]->monsters(), 1);
  // Three moves: no monster spreads; the ice holds through two and thaws at the end of the third.
  for (int move = 1; move <= 3; ++move) EXPECT_EQ(b[1 + move]->monsters(), 1) << "move " << move;
  EXPECT_TRUE(b[2]->ice(3, 0));
  EXPECT_TRUE(b[3]->ice(3, 0));
  EXPECT_FALSE(b[4]->ice(3, 0));
  EXPECT_EQ(b[5]->monsters(), 2) << "the fourth move lets the monster spread";
  EXPECT_EQ(field(s[3], "moves"), std::to_string(movesBefore - 4)) << "four links, four moves";
  EXPECT_TRUE(shotExists("props_ice.png"));
}

TEST_F(PropFlowTest, BoostersLockedBelowTheirUnlockLevels) {
  RunResult r = flowrun::runScript("props_locked.script", mDataDir);
  std::vector<std::string> s = states(r);
  ASSERT_EQ(s.size(), 4u);
  // Level 6: the donut (from level 10) does not pick; the jar does, and fires.
  EXPECT_EQ(field(s[0], "selectProp"), "-1");
  EXPECT_EQ(field(s[0], "props"), "[3,3,3]");
  EXPECT_EQ(field(s[0], "dialogs"), "[]");
  EXPECT_EQ(field(s[1], "selectProp"), "0");
  EXPECT_EQ(field(s[2], "props"), "[2,3,3]");
  EXPECT_EQ(field(s[2], "moves"), "22");
  // Level 5: none picks, nothing is paid, no shop opens.
  EXPECT_EQ(field(s[3], "selectProp"), "-1");
  EXPECT_EQ(field(s[3], "props"), "[2,3,3]");
  EXPECT_EQ(field(s[3], "coins"), "100");
  EXPECT_EQ(field(s[3], "dialogs"), "[]");
  EXPECT_EQ(field(s[3], "moves"), "32");
  // And no price button can be pressed there.
  EXPECT_EQ(r.exitCode, 2);
  bool refused = false;
  for (const std::string& l : r.lines) refused = refused || has(l, "no visible, enabled button shows prop_price_frame.png");
  EXPECT_TRUE(refused);
  for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "missing resource")) << l;
}

TEST_F(PropFlowTest, CoinsShortAtSeventyNineAndBuyingAtSeventyAndSixtyNine) {
  RunResult r = run("props_coins.script");
  std::vector<std::string> s = states(r);
  ASSERT_EQ(s.size(), 6u);
  // No jar and 79 coins: the coin shop opens and nothing is selected or paid.
  EXPECT_EQ(field(s[0], "dialogs"), "[CoinDialog]");
  EXPECT_EQ(field(s[0], "selectProp"), "-1");
  EXPECT_EQ(field(s[0], "coins"), "79");
  EXPECT_EQ(field(s[0], "props"), "[0,3,3]");
  // With 80 the jar is used and paid with coins.
  EXPECT_EQ(field(s[1], "coins"), "0");
  EXPECT_EQ(field(s[1], "props"), "[0,3,3]");
  EXPECT_EQ(field(s[1], "moves"), "16");
  EXPECT_EQ(field(s[1], "dialogs"), "[]");
  // A donut aimed at a hole: nothing fires or is paid; a one-cell touch lets go of the booster
  // and spends no move either.
  EXPECT_EQ(field(s[2], "selectProp"), "1");
  EXPECT_EQ(field(s[2], "props"), "[0,3,3]");
  EXPECT_EQ(field(s[2], "canTouch"), "true");
  EXPECT_EQ(field(s[3], "selectProp"), "-1");
  EXPECT_EQ(field(s[3], "moves"), "16");
  EXPECT_EQ(field(s[3], "props"), "[0,3,3]");
  // 70 coins buy a donut; 69 open the shop.
  EXPECT_EQ(field(s[4], "coins"), "0");
  EXPECT_EQ(field(s[4], "props"), "[0,4,3]");
  EXPECT_EQ(field(s[4], "dialogs"), "[]");
  EXPECT_EQ(field(s[5], "coins"), "69");
  EXPECT_EQ(field(s[5], "props"), "[0,4,3]");
  EXPECT_EQ(field(s[5], "dialogs"), "[CoinDialog]");
  EXPECT_TRUE(shotExists("props_coins.png"));
}
