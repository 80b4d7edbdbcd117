// The script commands that open and print boards, run through the real program headless.
// Skipped until the program and the level files have been built.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/FlowRun.h"

namespace {

std::string program() { return std::string(FZ_BIN_DIR) + "/fizzlemoor"; }

struct ScriptRun {
  int exitCode = -1;
  std::vector<std::string> out;
  std::string err;
};

ScriptRun runScript(const std::string& script) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("fz-board-harness-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  std::string cmd = "'" + program() + "' --headless --seed 5 --script '" + (dir / "script.txt").string() +
                    "' --data-dir '" + (dir / "data").string() + "' --res '" + FZ_RES_DIR + "' 2>'" +
                    (dir / "err.txt").string() + "'";
  flowrun::RunResult result = flowrun::runCommand(cmd);
  ScriptRun run;
  run.exitCode = result.exitCode;
  run.out = std::move(result.lines);
  std::ifstream e(dir / "err.txt");
  std::stringstream ss;
  ss << e.rdbuf();
  run.err = ss.str();
  fs::remove_all(dir);
  return run;
}

bool ready() {
  return std::filesystem::exists(program()) &&
         std::filesystem::exists(std::string(FZ_RES_DIR) + "/map/level1.tmx");
}

}  // namespace

TEST(HarnessCommands, LevelThenBoardPrintsTheBoard) {
  if (!ready()) GTEST_SKIP() << "the program or the level files are not built yet";
  ScriptRun run = runScript("level 1\nboard\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string* json = nullptr;
  for (const std::string& l : run.out)
    if (l.rfind("{\"rows\":", 0) == 0) json = &l;
  ASSERT_NE(json, nullptr) << run.err;
  rapidjson::Document doc;
  doc.Parse(json->c_str());
  ASSERT_FALSE(doc.HasParseError());
  int rows = doc["rows"].GetInt(), cols = doc["cols"].GetInt();
  EXPECT_TRUE(rows >= 1 && rows <= 9 && cols >= 1 && cols <= 9);
  ASSERT_EQ(int(doc["cells"].Size()), rows);
  for (const auto& row : doc["cells"].GetArray()) {
    ASSERT_EQ(int(row.Size()), cols);
    for (const auto& cell : row.GetArray()) {
      for (const char* k : {"box", "blank", "pass", "link", "move", "syrup", "sugar", "jam", "package",
                            "cowhide", "monster", "ice", "walls"})
        EXPECT_TRUE(cell.HasMember(k)) << k;
    }
  }
}

TEST(HarnessCommands, MapWithOverridesAndRefusedMaps) {
  if (!ready()) GTEST_SKIP() << "the program or the level files are not built yet";
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("fz-board-maps-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto writeMap = [&](const std::string& name, int w, int h) {
    std::ofstream(dir / name) << "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"" << w
                              << "\" height=\"" << h << "\" tilewidth=\"78\" tileheight=\"78\"></map>";
    return (dir / name).string();
  };
  std::string small = writeMap("small.tmx", 2, 3);
  ScriptRun run = runScript("show 13:1\ntargets 11:5\nmap " + small + "\nboard\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.out.empty());
  rapidjson::Document doc;
  doc.Parse(run.out.back().c_str());
  ASSERT_FALSE(doc.HasParseError()) << run.out.back();
  EXPECT_EQ(doc["rows"].GetInt(), 3);
  EXPECT_EQ(doc["cols"].GetInt(), 2);
  for (const auto& row : doc["cells"].GetArray())
    for (const auto& cell : row.GetArray()) EXPECT_EQ(cell["box"]["type"].GetInt(), 20);

  std::string wide = writeMap("wide.tmx", 10, 3);
  run = runScript("map " + wide + "\nboard\n");
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.err.find("wide.tmx"), std::string::npos) << run.err;

  // After a level, a refused map is refused the same way and the level's board stays usable
  // (the level scene used to replace it with one without a board, and the next link crashed).
  std::ofstream(dir / "short.tmx") << "<map width=\"2\" height=\"2\" tilewidth=\"78\" tileheight=\"78\">"
                                      "<layer name=\"bg\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,3"
                                      "</data></layer></map>";
  run = runScript("level 30\nmap " + (dir / "short.tmx").string() + "\nlink 0,0 0,1 0,2\nboard\n");
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_NE(run.err.find("short.tmx cannot be opened"), std::string::npos) << run.err;

  run = runScript("show 11:0\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("add up to 0"), std::string::npos) << run.err;
  fs::remove_all(dir);
}

// Every harness command reads numbers and cells alike: whole decimal numbers only, cells "R,C"
// with both parts, and a number far out of range is refused rather than wrapped into a cell.
TEST(HarnessCommands, MalformedNumbersAndCellsStopTheRunWithCode2) {
  if (!ready()) GTEST_SKIP() << "the program or the level files are not built yet";
  struct Case {
    const char* script;
    const char* message;  // expected in stderr
  };
  const Case cases[] = {
      {"level 5x\n", "usage: level N"},
      {"level\n", "usage: level N"},
      {"moves -1\n", "usage: moves N"},
      {"moves 1e3\n", "usage: moves N"},
      {"level 1\nlink 4294967296,0 4294967296,1\n", "is not a cell R,C of the board"},
      {"level 1\nlink 0,0 0,\n", "is not a cell R,C of the board"},
      {"level 1\nhold 0;0\n", "is not a cell R,C of the board"},
      {"level 1\nlink\n", "usage: link R,C"},
      {"tapmap 0\n", "usage: tapmap N (1-120)"},
      {"tapmap 1x\n", "usage: tapmap N (1-120)"},
      {"prop 0 1\n", "usage: prop ID R,C"},
      {"setstore coin_num 5x\n", "usage: setstore KEY NUMBER"},
      // Lines that used to be taken silently: a count atoi read as 0, an id that overflowed, an
      // element that does not exist, a cell outside every board, a key nobody stores.
      {"targets 11:x\n", "script.txt:1: targets: entry '11:x'"},
      {"targets 99999999999:1\n", "script.txt:1: targets: entry '99999999999:1'"},
      {"targets 11:5,11\n", "script.txt:1: targets: entry '11'"},
      {"targets 11:-3\n", "script.txt:1: targets: entry '11:-3' has a negative count"},
      {"show 999:1\n", "script.txt:1: show: entry '999:1': 999 is no element id"},
      {"show 11:1,,12:1\n", "script.txt:1: show: entry ''"},
      {"prop 0 99,99\n", "script.txt:1: prop: cell 99,99 is outside every board"},
      {"prop 0 -1,0\n", "script.txt:1: prop: cell -1,0 is outside every board"},
      {"store nosuchkey\n", "script.txt:1: store: nosuchkey is not a stored key"},
  };
  for (const Case& c : cases) {
    ScriptRun run = runScript(c.script);
    EXPECT_EQ(run.exitCode, 2) << c.script << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.err;
  }
}
