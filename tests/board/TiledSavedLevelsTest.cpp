// A level saved from Tiled with its objects placed from templates, or with its tile layer as zlib
// or gzip, plays exactly like the same level saved as CSV: the real program runs one script on
// each file (open, a few links found on the CSV board, settle) and prints the same boards and
// play states. Skipped until the program and the level files are built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/FlowRun.h"
#include "../support/TiledVariants.h"

namespace {
namespace fs = std::filesystem;

std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Played {
  int exitCode = -1;
  std::vector<std::string> json;  // the board and state lines, in order
  std::vector<std::string> all;
};

Played play(const fs::path& dir, const std::string& script) {
  std::ofstream(dir / "script.txt") << script;
  const std::string cmd = "'" + flowrun::programPath() + "' --headless --seed 11 --script '" +
                          (dir / "script.txt").string() + "' --data-dir '" + (dir / "data").string() + "' --res '" +
                          FZ_RES_DIR + "' 2>&1";
  fs::remove_all(dir / "data");
  flowrun::RunResult r = flowrun::runCommand(cmd);
  Played p;
  p.exitCode = r.exitCode;
  p.all = r.lines;
  for (const std::string& l : r.lines)
    if (l.rfind("{\"", 0) == 0) p.json.push_back(l);
  return p;
}

// Three cells in a row of one linkable element (the eight neighbours count), or "" when the board
// has none; the game judges the walls, so a blocked link is as good a test as an accepted one.
std::string findLink(const std::string& boardLine) {
  rapidjson::Document d;
  d.Parse(boardLine.c_str());
  if (d.HasParseError() || !d.HasMember("cells")) return "";
  const int rows = d["rows"].GetInt(), cols = d["cols"].GetInt();
  auto typeAt = [&](int r, int c) -> int {
    if (r < 0 || c < 0 || r >= rows || c >= cols) return -1;
    const auto& cell = d["cells"][r][c];
    if (!cell["link"].GetBool() || !cell["box"].IsObject()) return -1;
    int t = cell["box"]["type"].GetInt();
    return t >= 18 && t <= 22 ? t : -1;  // the five jelly colours
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int t = typeAt(r, c);
      if (t < 0) continue;
      for (int d1 = 0; d1 < 9; ++d1) {
        int r1 = r + d1 / 3 - 1, c1 = c + d1 % 3 - 1;
        if ((r1 == r && c1 == c) || typeAt(r1, c1) != t) continue;
        for (int d2 = 0; d2 < 9; ++d2) {
          int r2 = r1 + d2 / 3 - 1, c2 = c1 + d2 % 3 - 1;
          if ((r2 == r1 && c2 == c1) || (r2 == r && c2 == c) || typeAt(r2, c2) != t) continue;
          return std::to_string(r) + "," + std::to_string(c) + " " + std::to_string(r1) + "," + std::to_string(c1) +
                 " " + std::to_string(r2) + "," + std::to_string(c2);
        }
      }
    }
  return "";
}

}  // namespace

class TiledSavedLevels : public ::testing::TestWithParam<int> {};

TEST_P(TiledSavedLevels, TemplatesAndCompressedLayersPlayLikeCsv) {
  if (!fs::exists(flowrun::programPath()) || !fs::exists(std::string(FZ_RES_DIR) + "/map/level30.tmx"))
    GTEST_SKIP() << "the program or the level files are not built yet";
  {
    const int level = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("fz-tiled-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(level));
    fs::create_directories(dir);
    const std::string csv = readText(std::string(FZ_RES_DIR) + "/map/level" + std::to_string(level) + ".tmx");
    ASSERT_NE(csv.find("encoding=\"csv\""), std::string::npos);
    const std::vector<std::pair<std::string, std::string>> variants = {
        {"templates.tmx", tiledvariants::withTemplates(csv, dir.string())},
        {"zlib.tmx", tiledvariants::withCompressedLayer(csv, "zlib")},
        {"gzip.tmx", tiledvariants::withCompressedLayer(csv, "gzip")},
    };
    std::ofstream(dir / "csv.tmx") << csv;
    for (const auto& [name, text] : variants) {
      ASSERT_FALSE(text.empty()) << name;
      ASSERT_NE(text, csv) << name;
      std::ofstream(dir / name) << text;
    }
    auto count = [](const std::string& text, const std::string& part) {
      size_t n = 0;
      for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
      return n;
    };
    ASSERT_GT(count(csv, "<object "), 0u);
    ASSERT_EQ(count(variants[0].second, " template=\"templates/id-"), count(csv, "<object "))
        << "every object is placed from a template";

    // The moves are found on the CSV board, one after the other.
    const std::string open = "level " + std::to_string(level) + "\nmap ";
    std::string moves = "\nsettle\nboard\nstate\n";
    int linked = 0;
    for (int i = 0; i < 3; ++i) {
      Played p = play(dir, open + (dir / "csv.tmx").string() + moves + "quit\n");
      ASSERT_EQ(p.exitCode, 0);
      ASSERT_GE(p.json.size(), 2u);
      std::string link = findLink(p.json[p.json.size() - 2]);
      if (link.empty()) break;
      moves += "link " + link + "\nsettle\nboard\nstate\n";
      ++linked;
    }
    EXPECT_GE(linked, 1) << "the CSV board offered no link to play";

    const Played reference = play(dir, open + (dir / "csv.tmx").string() + moves + "quit\n");
    ASSERT_EQ(reference.exitCode, 0);
    ASSERT_EQ(reference.json.size(), size_t(2 + 2 * linked));
    for (const auto& [name, text] : variants) {
      SCOPED_TRACE(name);
      Played p = play(dir, open + (dir / name).string() + moves + "quit\n");
      EXPECT_EQ(p.exitCode, 0);
      for (const std::string& l : p.all) EXPECT_FALSE(flowrun::has(l, "missing resource") || flowrun::has(l, "tmx")) << l;
      ASSERT_EQ(p.json.size(), reference.json.size());
      for (size_t k = 0; k < p.json.size(); ++k) EXPECT_EQ(p.json[k], reference.json[k]) << "line " << k;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

// Walls, holes and cowhide; bears with their numbers; syrup, packages and cowhide.
INSTANTIATE_TEST_SUITE_P(Levels, TiledSavedLevels, ::testing::Values(17, 30, 88));
