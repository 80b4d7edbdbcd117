// The level catalogue: the "show", "targets" and "path" syntax with its atoi and strtok rules,
// and the records it refuses (too long, too many entries, no weight, missing keys or records)
// without touching the others.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "level/GameData.h"

namespace {

std::string fixture(const std::string& name) { return std::string(FZ_FIXTURES_DIR) + "/board/" + name; }

// Lets the tests write expected cells as brace pairs, each handed in order to Coord's two-argument
// constructor.
std::vector<Coord> cells(std::initializer_list<std::pair<int, int>> list) {
  std::vector<Coord> out;
  for (auto [r, c] : list) out.emplace_back(r, c);
  return out;
}

}  // namespace

// A run of commas counts as one separator, and commas at either end add nothing. Empty text
// therefore gives an empty list, not a list with one empty string.
TEST(Catalogue, SplitSkipsEmptyPiecesLikeStrtok) {
  using V = std::vector<std::string>;
  EXPECT_EQ(GameData::parserStringFromPlist("11:1,12:3"), (V{"11:1", "12:3"}));
  EXPECT_EQ(GameData::parserStringFromPlist(",,11:1,,12:3,"), (V{"11:1", "12:3"}));
  EXPECT_EQ(GameData::parserStringFromPlist(""), V{});
  EXPECT_EQ(GameData::parserStringFromPlist(",,,"), V{});
  EXPECT_EQ(GameData::parserStringFromPlist("a"), V{"a"});
}

// The same vector goes through three calls and is compared whole each time, so a successful parse
// must replace the old entries, not append to them.
TEST(Catalogue, ShowListMapsIdsToTypes) {
  std::vector<ShowElem> show;
  std::string error;
  ASSERT_TRUE(GameData::parseShowList("11:1,12:3", show, &error)) << error;
  EXPECT_EQ(show, (std::vector<ShowElem>{{18, 1}, {19, 3}}));
  // Numbers are read as atoi reads them: leading digits, anything else 0 (map id 0 is a hole).
  ASSERT_TRUE(GameData::parseShowList("13 :2x, 14:07,abc:1,99:1", show, &error)) << error;
  // Piece by piece: "13 :2x" gives id 13 and weight 2, " 14:07" gives 14 and 7 despite the leading
  // space, "abc:1" gives id 0, which maps to type 2, and id 99 maps to type 0.
  EXPECT_EQ(show, (std::vector<ShowElem>{{20, 2}, {21, 7}, {2, 1}, {0, 1}}));
  // Split at the first ':' only.
  ASSERT_TRUE(GameData::parseShowList("15:4:9", show, &error)) << error;
  // What follows the first colon is "4:9", and reading stops at the second colon, leaving 4.
  EXPECT_EQ(show, (std::vector<ShowElem>{{22, 4}}));
}

// The number in the text is a map id, not a type. Type 23 is reached by writing 101, whereas a
// written 23 maps to type 0.
TEST(Catalogue, TargetsUseMapIdsSoTwentyThreeIsNoPeanut) {
  std::vector<Target> targets;
  std::string error;
  ASSERT_TRUE(GameData::parseTargetList("100:20,23:3", targets, &error)) << error;
  EXPECT_EQ(targets, (std::vector<Target>{{3, 20}, {0, 3}}));
  ASSERT_TRUE(GameData::parseTargetList("101:4,80:2,50:1", targets, &error)) << error;
  EXPECT_EQ(targets, (std::vector<Target>{{23, 4}, {8, 2}, {25, 1}}));
}

TEST(Catalogue, MalformedListsAreRefusedWithAReason) {
  struct Case { const char* text; const char* reason; };
  // Each row breaks one rule. "11:-3,12:5" still adds up to 2, so the negative weight must be
  // caught on its own and not through the sum.
  const Case showCases[] = {
      {"11:0,12:0", "add up to 0"},
      {"", "add up to 0"},
      {"11:1,12", "has no ':'"},
      {"11:-3,12:5", "negative"},
      {"6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1,6:1", "21 entries"},
  };
  // The list must be empty after a refusal, even where an earlier entry was good, as 11:1 is in
  // "11:1,12".
  for (const Case& c : showCases) {
    std::vector<ShowElem> show;
    std::string error;
    EXPECT_FALSE(GameData::parseShowList(c.text, show, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    EXPECT_TRUE(show.empty()) << c.text;
  }
  std::vector<Target> targets;
  std::string error;
  // Each of the six entries is well formed, so only their number can be the reason.
  EXPECT_FALSE(GameData::parseTargetList("11:1,12:1,13:1,14:1,15:1,100:1", targets, &error));
  EXPECT_NE(error.find("6 entries"), std::string::npos) << error;
}

TEST(Catalogue, StringsOfOneHundredCharactersAreRefusedNinetyNineRead) {
  // 5 + 90 + 4 = 99. The zeros lead the second id, which still reads as 12.
  std::string ninetyNine = "11:1," + std::string(90, '0') + "12:1";  // 99 characters
  ASSERT_EQ(ninetyNine.size(), 99u);
  std::vector<ShowElem> show;
  std::string error;
  EXPECT_TRUE(GameData::parseShowList(ninetyNine, show, &error)) << error;
  // The extra 0 turns the last weight into 10, which is valid, so length alone decides the
  // refusal.
  std::string hundred = ninetyNine + "0";
  EXPECT_FALSE(GameData::parseShowList(hundred, show, &error));
  EXPECT_NE(error.find("100 characters"), std::string::npos) << error;
  std::vector<Coord> step;
  // 4 + 96 = 100 characters. Only the refusal is checked here, not its reason.
  EXPECT_FALSE(GameData::parseGuideStep("1:1," + std::string(96, '2'), step, &error));
}

// GameData is a singleton, so the catalogue is loaded anew before each test and none depends on
// what the last one left there. The load reports success even though some records in the file are
// refused.
class CatalogueFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(GameData::getInstance()->initData(fixture("catalogue.plist"))); }
};

// Levels are asked for by an index that starts at 0. The guide path is a list of steps, each a
// list of cells, and steps may differ in length: four cells, then three.
TEST_F(CatalogueFile, GoodRecordReadsEveryField) {
  LevelData* level1 = GameData::getInstance()->getLevelDataByLevel(0);
  ASSERT_NE(level1, nullptr);
  EXPECT_EQ(level1->getPosition(), fz::Vec2(120, 340));
  EXPECT_EQ(level1->getMoveNum(), 25);
  EXPECT_EQ(level1->getGuideType(), 1);
  EXPECT_EQ(level1->getShowElements(), (std::vector<ShowElem>{{18, 1}, {19, 3}}));
  EXPECT_EQ(level1->getTargets(), (std::vector<Target>{{3, 20}, {0, 3}}));
  auto path = level1->getGuidePath();
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0], cells({{1, 2}, {1, 3}, {2, 4}, {2, 5}}));
  EXPECT_EQ(path[1], cells({{3, 6}, {4, 5}, {5, 6}}));
}

TEST_F(CatalogueFile, RecordWithoutPathAndAnotherStarPlaysTheSame) {
  LevelData* a = GameData::getInstance()->getLevelDataByLevel(0);
  LevelData* b = GameData::getInstance()->getLevelDataByLevel(6);
  // Both pointers are checked first because the lines below dereference them.
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(b->getGuidePath().empty());
  EXPECT_EQ(b->getShowElements(), a->getShowElements());
  EXPECT_EQ(b->getTargets(), a->getTargets());
  EXPECT_EQ(b->getMoveNum(), a->getMoveNum());
}

// The catalogue is loaded a second time because SetUp's load ran before the log capture existed.
TEST_F(CatalogueFile, BadRecordsAreRefusedAndReportedOthersKept) {
  boardtest::LogCapture log;
  ASSERT_TRUE(GameData::getInstance()->initData(fixture("catalogue.plist")));
  struct Case { int index; const char* reason; };
  const Case cases[] = {
      {1, "\"move\" is missing"},
      {2, "21 entries"},
      {3, "add up to 0"},
      {4, "100 characters"},
      {5, "has no ':'"},
      {7, "103 characters"},
      {11, "record is missing"},
      {175, "record is missing"},
  };
  // A refusal shows in three places: a null record, a stored reason and a log line that names the
  // record by the same index.
  for (const Case& c : cases) {
    EXPECT_EQ(GameData::getInstance()->getLevelDataByLevel(c.index), nullptr) << c.index;
    std::string why = GameData::getInstance()->getRefusal(c.index);
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.index << ": " << why;
    EXPECT_TRUE(log.contains("record level_" + std::to_string(c.index) + " refused")) << c.index;
  }
  // These records stand among the refused ones, so they show that loading goes on after a bad
  // record. A good record has an empty reason.
  for (int kept : {0, 6, 8, 9, 10}) {
    EXPECT_NE(GameData::getInstance()->getLevelDataByLevel(kept), nullptr) << kept;
    EXPECT_EQ(GameData::getInstance()->getRefusal(kept), "") << kept;
  }
  // Empty pieces between commas are skipped; twenty entries and 99 characters are fine.
  EXPECT_EQ(GameData::getInstance()->getLevelDataByLevel(8)->getShowElements(),
            (std::vector<ShowElem>{{18, 2}, {20, 1}}));
  // Twenty entries pass here, while record 2 with 21 is refused, which fixes the limit from both
  // sides.
  EXPECT_EQ(GameData::getInstance()->getLevelDataByLevel(10)->getShowElements().size(), 20u);
  EXPECT_EQ(GameData::getInstance()->getLevelDataByLevel(9)->getShowElements().size(), 11u);
  // Numbers outside the levels must also give null, below zero as well as past the end.
  EXPECT_EQ(GameData::getInstance()->getLevelDataByLevel(-1), nullptr);
  EXPECT_EQ(GameData::getInstance()->getLevelDataByLevel(176), nullptr);
}

// SetUp has already loaded a good catalogue, so a null level 0 shows that a failed load drops the
// old records. The reason is then stored for the level, and the log names the file.
TEST_F(CatalogueFile, MissingCatalogueRefusesEveryLevel) {
  boardtest::LogCapture log;
  EXPECT_FALSE(GameData::getInstance()->initData(fixture("no-such-catalogue.plist")));
  EXPECT_EQ(GameData::getInstance()->getLevelDataByLevel(0), nullptr);
  EXPECT_NE(GameData::getInstance()->getRefusal(0).find("cannot be read"), std::string::npos);
  EXPECT_TRUE(log.contains("no-such-catalogue.plist"));
}
