// The board as the harness prints it: every cell of the map with the documented names, row 0 at
// the bottom.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "BoardTestSupport.h"
#include "board/BoardJson.h"
#include "board/GameMap.h"

// The fixture adds nothing of its own. It gives the JSON tests a suite name on top of the shared
// board set-up.
class BoardJson : public boardtest::BoardTest {};

// Each map object gives its id, row and column, so {81, 1, 0, "4"} is read back at cells[1][0]
// with bear 4. Objects that share a cell add up: three are placed at row 0, column 1, and they
// come back as one syrup layer and two walls.
TEST_F(BoardJson, EveryCellWithItsElementCoversAndWalls) {
  // Type 18 is the sole entry to draw from, so the random box on the syrup cell is certain to be
  // 18.
  setRecord({{18, 1}});
  openBoard(writeMap("json.tmx", 3, 2, {{0, 0, 0, ""}, {81, 1, 0, "4"}, {20, 0, 1, ""}, {73, 0, 1, ""},
                                        {70, 0, 1, ""}, {32, 1, 2, ""}, {100, 1, 1, ""}}));
  rapidjson::Document doc;
  doc.Parse(boardToJson(GameMap::getGameMap()).c_str());
  ASSERT_FALSE(doc.HasParseError());
  EXPECT_EQ(doc["rows"].GetInt(), 2);
  EXPECT_EQ(doc["cols"].GetInt(), 3);
  const auto& cells = doc["cells"];
  // The size checks are ASSERTs because the indexing below would run past the arrays if they
  // failed.
  ASSERT_EQ(cells.Size(), 2u);
  ASSERT_EQ(cells[0].Size(), 3u);
  const char* keys[] = {"box", "blank", "pass", "link", "move", "syrup", "sugar", "jam", "package",
                        "cowhide", "monster", "ice", "walls"};
  for (const auto& row : cells.GetArray())
    for (const auto& cell : row.GetArray())
      for (const char* k : keys) EXPECT_TRUE(cell.HasMember(k)) << k;

  const auto& hole = cells[0][0];
  EXPECT_TRUE(hole["box"].IsNull());
  EXPECT_TRUE(hole["blank"].GetBool());
  EXPECT_FALSE(hole["move"].GetBool());

  const auto& bear = cells[1][0];
  EXPECT_EQ(bear["box"]["type"].GetInt(), 9);
  EXPECT_EQ(bear["box"]["bear"].GetInt(), 4);
  EXPECT_EQ(bear["box"]["effect"].GetInt(), 0);
  EXPECT_FALSE(bear["move"].GetBool());

  const auto& syrup = cells[0][1];
  EXPECT_EQ(syrup["syrup"].GetInt(), 1);
  ASSERT_EQ(syrup["walls"].Size(), 2u);
  EXPECT_EQ(syrup["walls"][0]["dir"].GetInt(), 0);
  EXPECT_EQ(syrup["walls"][0]["life"].GetInt(), 2);
  EXPECT_EQ(syrup["walls"][1]["dir"].GetInt(), 2);
  EXPECT_EQ(syrup["walls"][1]["life"].GetInt(), 1);
  EXPECT_EQ(syrup["box"]["type"].GetInt(), 18);

  EXPECT_EQ(cells[1][2]["sugar"].GetInt(), 3);
  EXPECT_FALSE(cells[1][2]["link"].GetBool());
  EXPECT_TRUE(cells[1][2]["box"].IsNull());
  EXPECT_TRUE(cells[1][1]["jam"].GetBool());
  EXPECT_FALSE(cells[0][2]["jam"].GetBool());
  EXPECT_TRUE(cells[0][2]["link"].GetBool());
}

// The text is compared whole, so key order and the lack of spaces count here.
TEST(BoardJsonEmpty, NoBoardGivesAnEmptyBoard) {
  EXPECT_EQ(boardToJson(nullptr), "{\"rows\":0,\"cols\":0,\"cells\":[]}");
}
