// The level compiler and its checker: the real content compiles and passes as the engine reads it
// back, and each kind of broken record or map is refused with a message that names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/Image.h"
#include "engine/io/Plist.h"
#include "engine/io/TmxReader.h"
#include "tools/levels/Compiler.h"
#include "tools/levels/Reader.h"
#include "tools/levels/Thumbnails.h"
#include "../support/TiledVariants.h"

using namespace fzlevels;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, which the PNG checks need as much as the text ones. A path that
// cannot be opened gives an empty string and no error, so a wrong file name shows up only when the
// caller's parse or decode fails.
std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string fixture(const std::string& name) { return std::string(FZ_FIXTURES_DIR) + "/levels/" + name; }

// mkdtemp replaces the XXXXXX inside templ itself, so after a success templ already holds the real
// folder name. An empty result means that the folder could not be made. Removing the folder is
// left to the caller.
std::string tempDir(const char* tag) {
  std::string templ = (fs::temp_directory_path() / (std::string("fzlevels-") + tag + "-XXXXXX")).string();
  return mkdtemp(templ.data()) ? templ : std::string();
}

// An empty list gives "", so comparing the result with "" asserts that there are no messages and
// prints the unexpected ones when there are some.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Plain substring search, so an expected text may leave out the file or record name in front of
// it. An empty list never matches.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The shipped content, compiled from the sources into a scratch folder and read back through the
// engine's readers, shared by every test that changes one record of it.
class LevelsTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The order matters: compile, write to sOut, then
  // fill sReal from the written files and not from `compiled`, so a fault in the writer or the
  // reader also stops the suite here.
  static void SetUpTestSuite() {
    sOut = tempDir("res");
    ASSERT_FALSE(sOut.empty());
    CatalogueInput compiled;
    std::vector<std::string> errors;
    ASSERT_TRUE(compileSources(std::string(FZ_SOURCE_DIR) + "/content/levels", compiled, errors)) << joined(errors);
    std::string err;
    ASSERT_TRUE(writeCompiled(sOut, compiled, err)) << err;
    ASSERT_TRUE(readCompiled(sOut, sReal, errors)) << joined(errors);
    // Checked apart from the return value because the reader reports problems through the list as
    // well; a successful read with messages in it is still no valid base for the tests.
    ASSERT_TRUE(errors.empty()) << joined(errors);
  }
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // turn a finished suite into a failure.
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(sOut, ec);
  }

  // Takes one record of records.plist and reads it under the name level_30, whatever its fixture
  // key is, so the checker's messages name the slot the tests put it in. It uses EXPECT and not
  // ASSERT because gtest's ASSERT macros can only return from a void function; with an unknown key
  // the failure is recorded and an empty value is read instead.
  static RawRecord fixtureRecord(const std::string& key) {
    fz::PlistValue root;
    EXPECT_TRUE(fz::parsePlist(readText(fixture("records.plist")), root));
    const fz::PlistValue* rec = root.find(key);
    EXPECT_NE(rec, nullptr) << key;
    fz::PlistValue::Dict one;
    one["level_30"] = rec ? *rec : fz::PlistValue{};
    std::vector<RawRecord> records;
    std::vector<std::string> errors;
    recordsFromPlist(fz::PlistValue::makeDict(one), records, errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    return records[30];
  }
  // Returns false and leaves `out` as it was when the fixture does not parse. The result is a bool
  // so that the calling test can stop with its own ASSERT.
  static bool fixtureMap(const std::string& file, RawMap& out) {
    fz::TmxMapInfo info;
    if (!fz::parseTmx(readText(fixture(file)), info)) return false;
    out = mapFromTmx(info);
    return true;
  }

  static std::string sOut;
  // Shared by the whole suite, so a test that needs a fault copies it first and changes the copy.
  // Records are indexed from 0 and maps are keyed by level number from 1: records[30] belongs with
  // maps[31], the file level31.tmx.
  static CatalogueInput sReal;
};

std::string LevelsTest::sOut;
CatalogueInput LevelsTest::sReal;

TEST_F(LevelsTest, ShippedContentPassesAsTheGameReadsIt) {
  EXPECT_EQ(joined(validateCatalogue(sReal)), "");
  // Must stop the test on a mismatch, since the loop below indexes all 176 entries.
  ASSERT_EQ(sReal.records.size(), 176u);
  for (int n = 0; n < 176; ++n) {
    const RawRecord& r = sReal.records[n];
    SCOPED_TRACE("level_" + std::to_string(n));
    ASSERT_TRUE(r.present);
    // Tests only that the keys are present; a stored value of 0 passes here. Whether the values
    // make sense is left to validateCatalogue above.
    EXPECT_TRUE(r.position && r.move && r.star && r.guideType && r.show && r.targets);
    EXPECT_TRUE(r.typeErrors.empty()) << joined(r.typeErrors);
  }
  EXPECT_EQ(sReal.maps.size(), 175u);
  EXPECT_EQ(sReal.maps.count(176), 0u) << "the event record plays the chain's boards";
}

TEST_F(LevelsTest, CatalogueBuiltIntoTheResourceFolderPasses) {
  // The build compiles content/levels into FZ_RES_DIR before this program runs.
  CatalogueInput built;
  std::vector<std::string> errors;
  ASSERT_TRUE(readCompiled(FZ_RES_DIR, built, errors)) << joined(errors);
  // Both message lists go into one string, so a failure shows what the reader and the checker each
  // complained about.
  EXPECT_EQ(joined(errors) + joined(validateCatalogue(built)), "");
  EXPECT_EQ(built.maps.size(), 175u);
}

TEST_F(LevelsTest, TutorialAndEventRecordsCarryTheirScripts) {
  // Level 1 teaches "collect 10 red" with four steps, the first on cell (0, 0).
  const RawRecord& l1 = sReal.records[0];
  // Goals are stored as code:count, and 11 is the code that the source word red compiles to, so
  // "11:10" is ten red.
  EXPECT_EQ(*l1.targets, "11:10");
  ASSERT_EQ(l1.paths.size(), 4u);
  EXPECT_EQ(l1.paths[0], "0:0");
  EXPECT_EQ(*sReal.records[5].guideType, 2);   // level 6: glass jar
  EXPECT_EQ(*sReal.records[9].guideType, 3);   // level 10: donut
  EXPECT_EQ(*sReal.records[21].guideType, 4);  // level 22: ice
  EXPECT_EQ(sReal.records[21].paths[2], "2:4");
  for (int n : {11, 12, 20, 50, 119}) EXPECT_FALSE(sReal.records[n].hasPath) << "level_" << n;
  // The event record: a jam goal over the whole chain, whose first board is level 101.
  const RawRecord& ev = sReal.records[175];
  // A starts-with test: it pins the goal's code, 100, and leaves the count free to change with the
  // boards.
  EXPECT_EQ(ev.targets->rfind("100:", 0), 0u);
  EXPECT_EQ(ev.paths, sReal.records[100].paths);
}

TEST_F(LevelsTest, PositionsFollowTheMapPath) {
  // Icon y on the map is 10240 - y for levels 1-100 and 14080 - y from level 101 on.
  struct Case { int level; const char* position; };
  // Two levels from each side of the formula change, with the last level before it and the first
  // after it among them.
  for (Case c : {Case{1, "{400,10080}"}, Case{6, "{630,9610}"}, Case{100, "{329,774}"}, Case{101, "{400,4520}"}}) {
    // The stored text and the function are both compared with the literal, so a change of the
    // formula cannot pass just because the content was compiled with it.
    EXPECT_EQ(*sReal.records[c.level - 1].position, c.position) << c.level;
    EXPECT_EQ(positionOfLevel(c.level), c.position);
  }
  fz::Vec2 prev, cur;
  ASSERT_TRUE(fz::parsePoint(*sReal.records[99].position, prev));
  ASSERT_TRUE(fz::parsePoint(*sReal.records[100].position, cur));
  // With the values above, level 101 is at 14080 - 4520 = 9560 and level 100 at 10240 - 774 =
  // 9466, which is 94 apart. Comparing the raw y values would be wrong, because the two are
  // measured from different heights.
  EXPECT_NEAR((14080 - cur.y) - (10240 - prev.y), 94, 0.01) << "levels 100 and 101 are neighbours on the map";
}

TEST_F(LevelsTest, BrokenFixturesAreRefused) {
  struct Case { const char* record; const char* map; const char* expected; };
  // The rows with the good record vary the map and the rows on base.tmx vary the record, so the
  // fault has one source. The peanut row needs both halves: that record is accepted on base.tmx at
  // the end of the test.
  const Case cases[] = {
      {"good", "big.tmx", "a board has 1 to 9 rows and columns"},
      {"good", "outside.tmx", "outside the map"},
      {"good", "unknown_id.tmx", "55 is not in the map-id table"},
      {"show_21_entries", "base.tmx", "show has 21 entries"},
      {"show_zero_weight", "base.tmx", "weights add up to 0"},
      {"six_goals", "base.tmx", "6 goals; at most 5"},
      {"goal_count_zero", "base.tmx", "has a count of 0"},
      {"string_100", "base.tmx", "\"show\" is 100 characters; at most 99 fit"},
      {"path_colour", "base.tmx", "(1, 0) is not the colour"},
      {"path_gap", "base.tmx", "(2, 2) is not next to"},
      {"path_wall", "base.tmx", "a wall blocks the step to (1, 3)"},
      {"path_random", "base.tmx", "(1, 1) holds no element placed"},
      {"path_second_step_gone", "base.tmx", "step 1 is no valid link: (1, 3) holds no element"},
      {"ice_no_monster", "base.tmx", "does not hold what the booster needs"},
      {"monster_goal_above_monsters", "base.tmx", "needs more monsters than the board holds (1)"},
      {"syrup_goal", "base.tmx", "no syrup on the board"},
      {"jam_too_much", "base.tmx", "more cells to cover with jam than the board holds (25)"},
      {"bear_colour", "base.tmx", "no bear of that colour"},
      {"peanut", "no_exit.tmx", "no column can bring a peanut to an exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " on " + c.map);
    // A fresh copy for each row; otherwise the fault of one row would still be in the catalogue
    // when the next is checked.
    CatalogueInput in = sReal;
    in.records[30] = fixtureRecord(c.record);
    RawMap map;
    ASSERT_TRUE(fixtureMap(c.map, map));
    in.maps[31] = map;
    std::vector<std::string> errors = validateCatalogue(in);
    EXPECT_TRUE(anyContains(errors, c.expected)) << joined(errors);
    // The broken pair must be the only thing blamed. A message about another level would mean that
    // the fault had spread through the catalogue or that the checker names the wrong record.
    for (const std::string& e : errors)
      EXPECT_TRUE(e.rfind("level_30:", 0) == 0 || e.rfind("level31.tmx:", 0) == 0) << e;
  }
  // The control: the same record and board without a fault pass.
  CatalogueInput in = sReal;
  in.records[30] = fixtureRecord("good");
  ASSERT_TRUE(fixtureMap("base.tmx", in.maps[31]));
  EXPECT_EQ(joined(validateCatalogue(in)), "");
  // The peanut goal is fine on a board whose columns end on the bottom row.
  in.records[30] = fixtureRecord("peanut");
  // The map is still base.tmx from the control above and only the record has changed, so the
  // refusal in the table comes from the exits of no_exit.tmx and not from the goal itself.
  EXPECT_EQ(joined(validateCatalogue(in)), "");
}

TEST_F(LevelsTest, MissingPiecesOfTheCatalogueAreRefused) {
  // All four faults go into one catalogue, so the checker has to carry on after a missing record,
  // key or map and report the rest. The numbers follow the two schemes: records[5] is named
  // level_5, while maps key 12 is level12.tmx.
  CatalogueInput in = sReal;
  in.records[5].present = false;
  in.records[7].star.reset();
  in.maps.erase(12);
  in.records[175].targets = "100:100000";
  std::vector<std::string> errors = validateCatalogue(in);
  EXPECT_TRUE(anyContains(errors, "level_5: missing")) << joined(errors);
  EXPECT_TRUE(anyContains(errors, "level_7: no \"star\"")) << joined(errors);
  EXPECT_TRUE(anyContains(errors, "level12.tmx: missing")) << joined(errors);
  EXPECT_TRUE(anyContains(errors, "level_175: goal jam 100000 needs more cells")) << joined(errors);

  // Keys of the wrong type and entries beyond the 176 records, as the reader meets them.
  const char* text =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
      "<key>level_0</key><dict><key>move</key><string>20</string><key>path</key><string>0:0</string></dict>"
      "<key>level_176</key><dict/><key>level_07</key><dict/></dict></plist>";
  fz::PlistValue root;
  ASSERT_TRUE(fz::parsePlist(text, root));
  std::vector<RawRecord> records;
  std::vector<std::string> structural;
  // Faults of the dictionary's own keys go to `structural`, faults inside a record to that
  // record's typeErrors. level_176 is one past the last index, 175, and level_07 is refused for
  // its leading zero. The text "20" under move is reported and not converted to a number.
  recordsFromPlist(root, records, structural);
  EXPECT_TRUE(anyContains(structural, "\"level_176\"")) << joined(structural);
  EXPECT_TRUE(anyContains(structural, "\"level_07\"")) << joined(structural);
  EXPECT_TRUE(anyContains(records[0].typeErrors, "\"move\" is not an integer"));
  EXPECT_TRUE(anyContains(records[0].typeErrors, "\"path\" is not an array"));
}

// A map re-saved from Tiled with its objects placed from templates checks exactly like the
// compiled one; a broken or missing template is named in the message that refuses it.
TEST_F(LevelsTest, MapsPlacingObjectsFromTemplatesAreCheckedThroughTheTemplate) {
  const std::string res = tempDir("tx");
  ASSERT_FALSE(res.empty());
  // This test rewrites a map and breaks its templates, so it works on a copy; sOut is left whole
  // for the other tests of the suite.
  fs::copy(sOut, res, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string mapPath = res + "/map/level31.tmx";
  const std::string placed = tiledvariants::withTemplates(readText(mapPath), res + "/map");
  // Makes sure that the rewritten map really uses templates. Without this the comparison below
  // could pass on an unchanged map and prove nothing.
  ASSERT_NE(placed.find("template="), std::string::npos);
  // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
  // before the first check reads it back.
  std::ofstream(mapPath) << placed;
  // Reads the folder again on each call and returns the reader's messages followed by the
  // checker's. The read is expected to succeed even with a broken template: such a fault must
  // arrive as a message, not as a failed read.
  auto check = [&](CatalogueInput& in) {
    std::vector<std::string> errors;
    EXPECT_TRUE(readCompiled(res, in, errors)) << joined(errors);
    for (const std::string& e : validateCatalogue(in)) errors.push_back(e);
    return errors;
  };
  {
    CatalogueInput in;
    EXPECT_EQ(joined(check(in)), "");
    ASSERT_EQ(in.maps.count(31), 1u);
    const RawMap& got = in.maps[31];
    const RawMap& want = sReal.maps.at(31);
    ASSERT_EQ(got.objects.size(), want.objects.size());
    for (size_t i = 0; i < got.objects.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got.objects[i].name, want.objects[i].name);
      EXPECT_EQ(got.objects[i].type, want.objects[i].type);
      EXPECT_EQ(got.objects[i].x, want.objects[i].x);
      EXPECT_EQ(got.objects[i].y, want.objects[i].y);
      EXPECT_EQ(got.objects[i].width, want.objects[i].width);
      EXPECT_EQ(got.objects[i].height, want.objects[i].height);
      // Object names are map ids, so an object named 70 must point to templates/id-70.tx, a path
      // relative to the map's folder.
      EXPECT_EQ(got.objects[i].templateFile, "templates/id-" + want.objects[i].name + ".tx");
    }
  }
  // The wall template names no map id: every object placed from it is refused, naming it.
  std::ofstream(res + "/map/templates/id-70.tx") << "<template><object name=\"wall\" width=\"78\" height=\"78\"/></template>";
  {
    CatalogueInput in;
    std::vector<std::string> errors = check(in);
    EXPECT_TRUE(anyContains(errors, "level31.tmx: object 1 (name \"wall\", template \"templates/id-70.tx\"): name is not a map id"))
        << joined(errors);
  }
  // level31.tmx still refers to the deleted file, so this covers a dangling reference, a different
  // fault from a template that exists but has a bad name.
  fs::remove(res + "/map/templates/id-70.tx");
  {
    CatalogueInput in;
    std::vector<std::string> errors = check(in);
    EXPECT_TRUE(anyContains(errors, "level31.tmx: object 1: template templates/id-70.tx missing or unreadable"))
        << joined(errors);
  }
  std::error_code ec;
  fs::remove_all(res, ec);
}

TEST(LevelSource, SyntaxFaultsNameTheLine) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"level 3\nmoves 9\nshow red:1\ngoals red:2\nboard\n. q\n", "t.lvl:6: cell 'q': unknown mark 'q'"},
      {"level 3\nmoves 9\nshow red:1\ngoals red:2\nboard\n. .\n.\n", "t.lvl:7: board row has 1 cells"},
      {"level 3\nshow red:1\ngoals red:2\nboard\n.\n", "no 'moves' line"},
      {"level 3\nmoves 9\nshow red:1\ngoals ruby:2\nboard\n.\n", "t.lvl:4: 'ruby:2' is not name:number"},
      {"level 3\nmoves 9\nshow red:1\ngoals red:2\nguide link\nstep drag 1:1\nboard\n.\n", "step kind 'drag'"},
      {"level 3\nmoves 9\nshow red:1\ngoals red:2\nboard\nR .\n", "bear needs a number"},
      {"level 3\nmoves 9\nshow red:1\ngoals red:2\nboard\nc5\n", "cake 5 out of range"},
      {"level 300\nmoves 9\nshow red:1\ngoals red:2\nboard\n.\n", "'level' 300 out of range"},
  };
  for (const Case& c : cases) {
    SourceLevel lvl;
    std::vector<std::string> errors;
    // The text is passed in directly; "t.lvl" only supplies the file name for the messages.
    EXPECT_FALSE(parseLevelSource("t.lvl", c.text, lvl, errors)) << c.text;
    EXPECT_TRUE(anyContains(errors, c.expected)) << c.text << "\n" << joined(errors);
  }
}

TEST(LevelSource, StepKindsMustMatchTheLevelsTutorial) {
  std::string dir = tempDir("src");
  ASSERT_FALSE(dir.empty());
  // Level 6 runs show, aim, aim; a source claiming a link step there is refused.
  std::ofstream(dir + "/level006.lvl") << "level 6\nmoves 9\nshow red:1\ngoals red:2\nguide jar\n"
                                          "step show 0:0\nstep link 0:0 0:1 0:2\nstep aim 0:0\nboard\nr r r\n";
  CatalogueInput out;
  std::vector<std::string> errors;
  EXPECT_FALSE(compileSources(dir, out, errors));
  EXPECT_TRUE(anyContains(errors, "runs the steps show, aim, aim")) << joined(errors);
  // The folder holds level 6 alone, so the other levels are missing too. Both messages must come
  // out of the same run: a fault in one source does not hide the gaps.
  EXPECT_TRUE(anyContains(errors, "no source for record 0 (level 1)")) << joined(errors);
  fs::remove_all(dir);
}

TEST(LevelSource, BoardTextRoundTripsThroughTheMapFile) {
  // The first text row is the board's top row; objects sit on their tile's bottom edge.
  const char* text =
      "level 40\nmoves 20\nshow red:1 blue:2\ngoals bear-blue:1 cake:1\nboard\n"
      "jr    ~    x\n"
      "hB7^> c3   s2y\n";
  SourceLevel lvl;
  std::vector<std::string> errors;
  ASSERT_TRUE(parseLevelSource("t.lvl", text, lvl, errors)) << joined(errors);
  EXPECT_EQ(*lvl.compiled.show, "11:1,13:2");
  EXPECT_EQ(*lvl.compiled.targets, "82:1,30:1");
  fz::TmxMapInfo info;
  std::string tmx = writeTmx(lvl.map);
  ASSERT_TRUE(fz::parseTmx(tmx, info));
  EXPECT_EQ(info.tileWidth, 78);
  ASSERT_EQ(info.layers.size(), 1u);
  // Rows run from the top. Tray cells alternate between 1 and 2 like a chessboard: the bottom row
  // is 1, 2, 1, and the cell above its first one is 2. The two holes of the top row are 0.
  EXPECT_EQ(info.layers[0].gids, (std::vector<uint32_t>{2, 0, 0, 1, 2, 1}));  // holes show no tray cell
  Board b;
  // Built from the re-read map and not from lvl.map, so the values below have passed through the
  // written file.
  ASSERT_TRUE(buildBoard(mapFromTmx(info), b, errors)) << joined(errors);
  ASSERT_EQ(b.rows, 2);
  // Board rows count from the bottom, so the first text row is row 1 here: jr is (1, 0), ~ is (1,
  // 1) and x is (1, 2).
  EXPECT_TRUE(b.at(1, 0).jam);
  EXPECT_EQ(b.at(1, 0).element, 18);
  EXPECT_TRUE(b.at(1, 1).passHole);
  EXPECT_TRUE(b.at(1, 2).hole);
  // The cell hB7^> carries five facts at once: h is the cowhide, B7 the bear element 10 with
  // number 7, ^ the top wall and > the right wall. In the same row c3 gives sugar 3, and the s2 of
  // s2y gives syrup 2.
  EXPECT_EQ(b.at(0, 0).element, 10);
  EXPECT_EQ(b.at(0, 0).bearNum, 7);
  EXPECT_TRUE(b.at(0, 0).cowhide);
  EXPECT_EQ(b.at(0, 0).topWall, 1);
  EXPECT_EQ(b.at(0, 0).rightWall, 1);
  EXPECT_EQ(b.at(0, 1).sugar, 3);
  EXPECT_EQ(b.at(0, 2).syrup, 2);
}

TEST(LevelBoard, ClashingCellsAreRefused) {
  struct Case { const char* board; const char* expected; };
  // Some rows are refused by the parser and others only when the board is built. The two rows with
  // ^ are a pair: on the lower of two rows the wall lies inside the board and is allowed, on a
  // single row it is the board's edge.
  const Case cases[] = {
      {"rx\n", "unknown mark 'x'"},
      {"c2r .\n", "cake and monster cells hold no element"},
      {"mh .\n", "exclude each other"},
      {". r>\n", "a wall on the board's right edge"},
      {". .\nr^ .\n", ""},
      {"^ .\n", "a wall on the board's top edge"},
      {"rb .\n", "the cell already holds one"},
      {"kn .\n", "a peanut must be free to fall"},
  };
  for (const Case& c : cases) {
    SourceLevel lvl;
    std::vector<std::string> errors;
    std::string text = std::string("level 40\nmoves 20\nshow red:1\ngoals red:1\nboard\n") + c.board;
    // A refused source has no map worth building, so the expected text is looked for in the
    // parser's messages and the row ends here.
    if (!parseLevelSource("t.lvl", text, lvl, errors)) {
      EXPECT_TRUE(anyContains(errors, c.expected)) << c.board << joined(errors);
      continue;
    }
    Board b;
    bool ok = buildBoard(lvl.map, b, errors);
    // An empty expected text marks a row that must be accepted.
    if (std::string(c.expected).empty()) EXPECT_TRUE(ok) << c.board << joined(errors);
    else EXPECT_TRUE(!ok && anyContains(errors, c.expected)) << c.board << joined(errors);
  }
}

TEST(LevelBoard, WallsBlockStepsAsTheBoardDoes) {
  // Steps from (2, 3) to (3, 4), up-right, across the corner of (2, 3), (2, 4), (3, 3), (3, 4).
  struct Wall { int r, c; bool top; };
  struct Case { std::vector<Wall> walls; bool open; };
  // A diagonal step is closed when two half walls either form one straight line across the corner
  // or shut in its start or its target. For the target (3, 4) these are the right wall of (3, 3)
  // and the top wall of (2, 4), since a wall is stored on the cell to its left or below it.
  const Case cases[] = {
      {{{2, 3, true}}, true},                    // one half of the horizontal line
      {{{2, 3, true}, {2, 4, true}}, false},     // the whole horizontal line
      {{{2, 3, true}, {2, 3, false}}, false},    // both halves bounding the start
      {{{3, 3, false}, {2, 4, true}}, false},    // both halves bounding the target
      {{{2, 3, true}, {3, 3, false}}, true},     // they bound (3, 3), neither end
      {{{2, 3, false}, {2, 4, true}}, true},     // they bound (2, 4)
  };
  for (const Case& c : cases) {
    Board b;
    b.rows = b.cols = 6;
    b.cells.assign(36, Cell{});
    for (const Wall& w : c.walls) (w.top ? b.at(w.r, w.c).topWall : b.at(w.r, w.c).rightWall) = 1;
    // The arguments are row, column and the change in each, so this is the step from (2, 3) to (3,
    // 4).
    EXPECT_EQ(b.canStep(2, 3, 1, 1), c.open);
    EXPECT_EQ(b.canStep(3, 4, -1, -1), c.open) << "the same corner the other way";
  }
  Board b;
  b.rows = b.cols = 6;
  b.cells.assign(36, Cell{});
  // On a straight step one wall is enough. It is stored only on (2, 3) but must also stop the step
  // down from (3, 3), while the next column stays open.
  b.at(2, 3).topWall = 1;
  EXPECT_FALSE(b.canStep(2, 3, 1, 0));
  EXPECT_FALSE(b.canStep(3, 3, -1, 0));
  EXPECT_TRUE(b.canStep(2, 4, 1, 0));
}

TEST(LevelBoard, PeanutExits) {
  struct Case { const char* board; bool exit; };
  // Boards are written with the top row first, and one column with an exit is enough. In the last
  // row column 1 ends in a pass-through hole, so the result rests on column 0.
  const Case cases[] = {
      {". .\n. .\n", true},            // the bottom row collects
      {". .\n~ ~\n", false},           // resting on pass-through holes at the bottom
      {". .\nx x\n", true},            // above plain holes
      {". .\n~ ~\nx x\n", false},      // a pass-through hole above a plain hole
      {"x .\n. ~\n. ~\n", false},      // one column without a spawn cell, the other ends in holes
      {"~ .\n. ~\n", true},            // the spawn cell sits below a pass-through hole
  };
  for (const Case& c : cases) {
    SourceLevel lvl;
    std::vector<std::string> errors;
    std::string text = std::string("level 40\nmoves 20\nshow red:1\ngoals red:1\nboard\n") + c.board;
    ASSERT_TRUE(parseLevelSource("t.lvl", text, lvl, errors)) << joined(errors);
    Board b;
    ASSERT_TRUE(buildBoard(lvl.map, b, errors)) << joined(errors);
    // The checks above stop the test if a board is refused, so a false here means no exit and not
    // a board that failed to build.
    EXPECT_EQ(hasPeanutExit(b), c.exit) << c.board;
  }
}

TEST_F(LevelsTest, ThumbnailsShowEveryBoard) {
  std::map<int, Board> boards;
  for (int level : {1, 2, 16}) {
    std::vector<std::string> errors;
    ASSERT_TRUE(buildBoard(sReal.maps.at(level), boards[level], errors)) << joined(errors);
  }
  std::string dir = tempDir("png");
  std::string err;
  ASSERT_TRUE(writeThumbnails(dir, boards, err)) << err;
  fz::Image one, sheet;
  ASSERT_TRUE(fz::decodeImage(readText(dir + "/level2.png"), one));
  ASSERT_TRUE(fz::decodeImage(readText(dir + "/all.png"), sheet));
  // 144 pixels are nine cells of 16, the widest board allowed.
  EXPECT_EQ(one.width, 144);
  EXPECT_GT(sheet.width, one.width * 10);
  // Level 2 places red jelly along its bottom row: the picture's bottom row of cells is red.
  const uint8_t* p = &one.rgba[((6 * 16 + 8) * one.width + 8) * 4];
  // Loose bounds on red and green instead of an exact colour, so small changes to the drawn shade
  // do not break the test.
  EXPECT_GT(p[0], 200);
  EXPECT_LT(p[1], 120);
  fs::remove_all(dir);
}

}  // namespace
