// The program driven by a headless script: time away credited through background, clock and
// foreground, the host callbacks granting through the desktop host, and the profile read back
// by a second run from the same store file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/FlowRun.h"
#include "PlayerTestEnv.h"
#include "engine/io/KeyValueStore.h"
#include "player/SdStore.h"

namespace {

const std::string kProgram = std::string(FZ_BIN_DIR) + "/fizzlemoor";

// Runs the program on a script; stdout lines that are JSON objects or lists.
std::vector<std::string> runScript(const std::string& dir, const std::string& script, int& rc) {
  std::string path = dir + "/run.script";
  std::ofstream(path) << script;
  std::string cmd = "TZ=UTC '" + kProgram + "' --headless --script '" + path + "' --data-dir '" + dir +
                    "/data' --res '" FZ_RES_DIR "' 2>/dev/null";
  flowrun::RunResult run = flowrun::runCommand(cmd);
  rc = run.exitCode;
  std::vector<std::string> lines;
  for (const std::string& line : run.lines)
    if (!line.empty() && (line[0] == '{' || line[0] == '[')) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(PlayerTest, HeadlessScriptCreditsTimeAwayAndGrantsPurchases) {
  if (access(kProgram.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built: " << kProgram;
  // The previous session left 3 lives in the store file the program will open.
  std::filesystem::create_directories(mDir + "/data");
  fz::KeyValueStore* kv = fz::KeyValueStore::getInstance();
  kv->closeForTests();
  kv->open(mDir + "/data/store.kv");
  SdStore::saveIntegerDataToSD("life_num", 3);
  kv->closeForTests();

  int rc = 0;
  auto out = runScript(mDir,
                       "store life_num\n"
                       "host calls\n"
                       "background\n"
                       "clock +2400\n"
                       "foreground\n"
                       "store life_num\n"
                       "store life_time_count\n"
                       "host pay 2 ok\n"
                       "host pay 2 fail\n"
                       "host pay 9 ok\n"
                       "host video ok\n"
                       "host pay 5 ok\n"
                       "store coin_num\n"
                       "store prop_donut\n"
                       "store dayLoadIconCanJump\n"
                       "host calls\n",
                       rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], R"({"key":"life_num","value":3})");
  EXPECT_EQ(out[2], R"({"key":"life_num","value":4})");
  EXPECT_EQ(out[3], R"({"key":"life_time_count","value":600})");
  EXPECT_EQ(out[4], R"({"key":"coin_num","value":710})");  // 100 + 500 + 10 + 100
  EXPECT_EQ(out[5], R"({"key":"prop_donut","value":5})");
  EXPECT_EQ(out[6], R"({"key":"dayLoadIconCanJump","value":true})");
  EXPECT_EQ(out[7], "[]");  // the callbacks are not host calls

  // A second run reads everything back from the same file.
  out = runScript(mDir,
                  "store coin_num\n"
                  "store life_num\n"
                  "wait 1\n",
                  rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], R"({"key":"coin_num","value":710})");
  EXPECT_EQ(out[1], R"({"key":"life_num","value":5})");
}

TEST_F(PlayerTest, HeadlessScriptRefusesMalformedHostAndStoreLines) {
  if (access(kProgram.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built: " << kProgram;
  for (const char* line : {"host pay x ok", "host pay 2 maybe", "host video", "host calls now", "host", "store",
                           "store a b", "host pay 2"}) {
    int rc = 0;
    runScript(mDir, std::string(line) + "\n", rc);
    EXPECT_EQ(rc, 2) << line;
  }
}

// A NUL byte ends a word for whatever reads it as a C string: "level 1<NUL>junk" ran level 1 and
// "setstore coin_num 5<NUL>99" stored 5. Such a line is malformed. And what is printed is UTF-8
// whatever the store holds: bytes that are not are escaped, UTF-8 text is kept.
TEST_F(PlayerTest, NulBytesMakeALineMalformedAndJsonOutputIsUtf8) {
  if (access(kProgram.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built: " << kProgram;
  for (const std::string& line : {std::string("level 1\0junk", 12), std::string("setstore coin_num 5\0" "99", 22),
                                 std::string("wait 1\0", 7)}) {
    int rc = 0;
    std::vector<std::string> out = runScript(mDir, line + "\nstore coin_num\n", rc);
    EXPECT_EQ(rc, 2) << line.substr(0, line.find('\0'));
    EXPECT_TRUE(out.empty()) << "the run went on past the malformed line";
  }
  int rc = 0;
  std::vector<std::string> out =
      runScript(mDir, "setstore url \xFF\xFE\nstore url\nsetstore PIC caf\xC3\xA9\xF0\x9F\x8D\xA9\nstore PIC\n", rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], R"({"key":"url","value":"\u00ff\u00fe"})");
  EXPECT_EQ(out[1], "{\"key\":\"PIC\",\"value\":\"caf\xC3\xA9\xF0\x9F\x8D\xA9\"}");
}
