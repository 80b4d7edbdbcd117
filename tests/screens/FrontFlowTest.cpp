// The front-end flow scripts (tests/flows/front_*.script) run through the real program, headless,
// against the build's generated resources. Each run must end with exit 0 and no missing resource;
// its JSON lines are checked here. The screenshots land in the build tree (screenshots/).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
struct RunResult {
  int exitCode = -1;
  std::vector<std::string> lines;
};

RunResult runScript(const std::string& name, const std::string& dataDir) {
  std::string program = std::string(FZ_BIN_DIR) + "/fizzlemoor";
  std::string script = std::string(FZ_SOURCE_DIR) + "/tests/flows/" + name;
  std::string command = "cd '" + std::string(FZ_BIN_DIR) + "/..' && '" + program + "' --headless --script '" +
                        script + "' --res '" + FZ_RES_DIR + "' --data-dir '" + dataDir + "' 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string line;
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), int(buf.size()), pipe)) {
    line += buf.data();
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      result.lines.push_back(line);
      line.clear();
    }
  }
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::string> stateLines(const RunResult& r) {
  std::vector<std::string> out;
  for (const std::string& l : r.lines) {
    if (l.rfind("{\"", 0) == 0 && l.find("\"dialogs\":") != std::string::npos) out.push_back(l);
  }
  return out;
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

class FrontFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(FZ_BIN_DIR) + "/fizzlemoor"))
      GTEST_SKIP() << "the program is not built";
    if (!std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist"))
      GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
    char pattern[] = "/tmp/fz-front-flow-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mDataDir = pattern;
    std::filesystem::create_directories(std::string(FZ_BIN_DIR) + "/../screenshots");
  }
  void TearDown() override {
    std::error_code ec;
    if (!mDataDir.empty()) std::filesystem::remove_all(mDataDir, ec);
  }
  RunResult run(const std::string& name) {
    RunResult r = runScript(name, mDataDir);
    for (const std::string& l : r.lines) {
      EXPECT_FALSE(has(l, "missing resource")) << l;
    }
    EXPECT_EQ(r.exitCode, 0);
    return r;
  }
  std::string mDataDir;
};
}  // namespace

TEST_F(FrontFlowTest, FirstStartGoesFromTheTitleStraightIntoLevelOne) {
  RunResult r = run("front_first_start.script");
  std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(has(states[0], "\"scene\":\"MainScene\""));
  EXPECT_TRUE(has(states[1], "\"scene\":\"MainScene\""));
  bool cleared = false;
  for (const std::string& l : r.lines) cleared = cleared || l == "{\"key\":\"isnewplayerWK\",\"value\":false}";
  EXPECT_TRUE(cleared) << "the brand-new player's flag is cleared by the first play";
  EXPECT_TRUE(has(states[2], "\"scene\":\"GameScene\"")) << "a brand-new player plays level 1 at once";
  for (const char* shot : {"front_loading.png", "front_title.png"})
    EXPECT_TRUE(std::filesystem::exists(std::string(FZ_BIN_DIR) + "/../screenshots/" + shot)) << shot;
}

TEST_F(FrontFlowTest, APurchaseClosesTheShopAndTheBackKeyWorksAgain) {
  RunResult r = run("front_shop.script");
  bool billed = false;
  for (const std::string& l : r.lines) billed = billed || has(l, "{\"method\":\"doBilling\",\"args\":[4]}");
  EXPECT_TRUE(billed) << "the special offer asks the host for purchase 4";
  std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(has(states[0], "\"dialogs\":[]")) << states[0];
  EXPECT_TRUE(has(states[0], "\"scene\":\"LevelsScene\""));
  EXPECT_TRUE(has(states[0], "\"marker\":1"));
  EXPECT_TRUE(has(states[1], "\"scene\":\"MainScene\"")) << "the back key left the map after the purchase";
  for (const char* shot : {"front_map.png", "front_shop.png"})
    EXPECT_TRUE(std::filesystem::exists(std::string(FZ_BIN_DIR) + "/../screenshots/" + shot)) << shot;
}

TEST_F(FrontFlowTest, SwipesScrollWithinTheMapAndOpenNoLevel) {
  RunResult r = run("front_map_swipe.script");
  std::vector<std::string> states = stateLines(r);
  ASSERT_EQ(states.size(), 3u);
  for (const std::string& s : states) EXPECT_TRUE(has(s, "\"dialogs\":[]")) << s;
  EXPECT_TRUE(has(states[1], "\"mapY\":0.0")) << "the map never scrolls above its bottom";
  EXPECT_FALSE(has(states[2], "\"mapY\":0.0")) << "a downward swipe scrolls the map";
  for (const std::string& l : r.lines) EXPECT_FALSE(has(l, "PlayDialog")) << l;
}
