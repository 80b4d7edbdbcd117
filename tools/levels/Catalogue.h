// The compiled form of the level content as the game sees it: one record of "levels.plist" with its
// values still as text, and one map file's size and objects. The compiler produces these from the
// sources, the reader from the written files, and the validator judges either, so the rules run
// the same way before writing and after reading back.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fzlevels {

constexpr int kRecordCount = 176;
constexpr int kEventRecord = 175;
constexpr int kTile = 78;
constexpr int kMaxSide = 9;
constexpr int kMaxShowEntries = 20;
constexpr int kMaxTargets = 5;
constexpr size_t kMaxText = 99;  // the game copies these strings into 100-byte buffers

struct RawRecord {
  bool present = false;
  std::optional<std::string> position, show, targets;
  std::optional<long long> move, star, guideType;
  bool hasPath = false;
  std::vector<std::string> paths;
  std::vector<std::string> typeErrors;  // keys present with the wrong value type
};

struct RawObject {
  std::string name, type;
  double x = 0, y = 0, width = 0, height = 0;
  std::string templateFile;  // the Tiled template the object was placed from, "" for none
};

struct RawMap {
  std::string orientation = "orthogonal";
  int width = 0, height = 0, tileWidth = kTile, tileHeight = kTile;
  int tileLayers = 1;
  bool hasObjectGroup = true;
  std::vector<RawObject> objects;
};

/// One cell of a board as the map builds it (row 0 at the bottom).
struct Cell {
  bool hole = false, passHole = false;
  int element = 0;  // element type 8..23, 0 when the map leaves the cell to the random refill
  int bearNum = 0;
  bool jam = false, package = false, cowhide = false, monster = false;
  int syrup = 0, sugar = 0;
  int topWall = 0, rightWall = 0;  // lives, 0 when absent

  bool isBlank() const { return hole || passHole; }
  /// The cell's element may be touched and linked (package, sugar and monster cells refuse).
  bool canLink() const { return !package && sugar == 0 && !monster; }
  /// Falling elements leave and enter this cell.
  bool canMove() const {
    return !isBlank() && !monster && !package && sugar == 0 && !cowhide && !(element >= 8 && element <= 12);
  }
};

struct Board {
  int rows = 0, cols = 0;
  std::vector<Cell> cells;  // [row * cols + col]
  Cell& at(int r, int c) { return cells[r * cols + c]; }
  const Cell& at(int r, int c) const { return cells[r * cols + c]; }
  bool valid(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
  /// Cells that are neither holes nor pass-through holes: what jam must cover.
  int playableCells() const;
  /// The wall rule shared by links and falls: may a step go from (r, c) by (dr, dc)?
  bool canStep(int r, int c, int dr, int dc) const;
};

/// Builds the board the game would build from the map; false with messages for anything the game
/// would silently drop or misplace (objects outside the map, unknown ids, clashing contents).
bool buildBoard(const RawMap& map, Board& out, std::vector<std::string>& errors);

struct Entry {
  int id = 0, value = 0;
};
/// Splits "id:value,id:value" strictly (decimal digits only); false with a message otherwise.
bool parseEntries(const std::string& text, std::vector<Entry>& out, std::string& error);
/// Splits a guide path "r:c,r:c" strictly.
bool parsePath(const std::string& text, std::vector<std::pair<int, int>>& out, std::string& error);

}  // namespace fzlevels
