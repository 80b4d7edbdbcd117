/*
 * Turns a raw map into a checked board and splits the text lists of a level record into numbers.
 * buildBoard first places the objects into cells one by one, then goes over the finished cells for
 * clashes between contents, walls and holes, since those can't be judged until all objects are
 * placed. Problems are collected as messages and most don't stop the work, so one run shows many
 * of them. The two parsers instead stop at the first bad part. Both rely on the same strict digit
 * test before converting text to a number.
 */
#include "tools/levels/Catalogue.h"

#include <algorithm>
#include <cmath>

#include "tools/levels/MapIds.h"

namespace fzlevels {

namespace {

// The limit of 9 digits keeps std::stoi within an int: 999999999 fits, while a tenth digit could
// overflow and throw. Signs, spaces and empty text are refused.
bool isDigits(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Keeps empty pieces, so "1:2," gives "1:2" and "", and the parsers can refuse the stray comma.
std::vector<std::string> splitOn(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t p = text.find(sep, start);
    parts.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

// The size limit makes the later casts to integers valid; NaN fails the comparison.
bool isWhole(double v) { return std::floor(v) == v && std::fabs(v) < 1e6; }

}  // namespace

int Board::playableCells() const {
  return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return !c.isBlank(); }));
}

// Looks at walls alone: the caller must check that the target is on the board and can be entered.
// Cells outside the board count as having no walls.
bool Board::canStep(int r, int c, int dr, int dc) const {
  auto top = [&](int rr, int cc) { return valid(rr, cc) && at(rr, cc).topWall > 0; };
  auto right = [&](int rr, int cc) { return valid(rr, cc) && at(rr, cc).rightWall > 0; };
  // A wall is stored in the cell below it or to its left, so a step up or right asks the starting
  // cell, and a step down or left asks the neighbour.
  if (dc == 0) return dr > 0 ? !top(r, c) : !top(r - 1, c);
  if (dr == 0) return dc > 0 ? !right(r, c) : !right(r, c - 1);
  // A diagonal crosses the corner of four cells; name the four wall halves meeting there.
  int rl = std::min(r, r + dr), cl = std::min(c, c + dc);
  bool hLeft = top(rl, cl), hRight = top(rl, cl + 1);
  bool vLow = right(rl, cl), vUp = right(rl + 1, cl);
  // Two halves in line form a wall straight across the corner, which stops every diagonal there.
  if ((hLeft && hRight) || (vLow && vUp)) return false;
  // Halves that bound each corner cell: LL (hLeft, vLow), LR (hRight, vLow), UL (hLeft, vUp), UR (hRight, vUp).
  auto bounded = [&](int rr, int cc) {
    bool upper = rr != rl, rightSide = cc != cl;
    bool h = rightSide ? hRight : hLeft;
    bool v = upper ? vUp : vLow;
    return h && v;
  };
  // A step is also stopped when its start or its end is closed in at the corner. From (2, 3) to
  // (3, 4), a top wall on (2, 3) alone lets it pass; a top and a right wall on (2, 3) block it.
  return !bounded(r, c) && !bounded(r + dr, c + dc);
}

// Messages are added to those already in errors, and the result tells whether this call added any.
// With a bad map size out is left untouched; after other errors it holds the objects that could be
// placed.
bool buildBoard(const RawMap& map, Board& out, std::vector<std::string>& errors) {
  size_t before = errors.size();
  if (map.orientation != "orthogonal") errors.push_back("map is not orthogonal");
  if (map.tileWidth != kTile || map.tileHeight != kTile)
    errors.push_back("tiles are " + std::to_string(map.tileWidth) + " x " + std::to_string(map.tileHeight) + ", not 78 x 78");
  if (map.width < 1 || map.height < 1 || map.width > kMaxSide || map.height > kMaxSide) {
    errors.push_back("map is " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                     " tiles; a board has 1 to 9 rows and columns");
    return false;
  }
  if (map.tileLayers < 1) errors.push_back("map has no tile layer for the background");
  if (!map.hasObjectGroup) errors.push_back("map has no object group \"object\"");
  out = Board{};
  out.rows = map.height;
  out.cols = map.width;
  out.cells.assign(out.rows * out.cols, Cell{});

  for (size_t i = 0; i < map.objects.size(); ++i) {
    const RawObject& o = map.objects[i];
    // An object placed from a template takes its name and size from there: say which one to fix.
    std::string where = "object " + std::to_string(i + 1) + " (name \"" + o.name + "\"" +
                        (o.templateFile.empty() ? "" : ", template \"" + o.templateFile + "\"") + ")";
    if (!isDigits(o.name)) {
      errors.push_back(where + ": name is not a map id");
      continue;
    }
    int id = std::stoi(o.name);
    if (!isMapObjectId(id)) {
      errors.push_back(where + ": " + std::to_string(id) + " is not in the map-id table of things a map places");
      continue;
    }
    if (!isWhole(o.x) || !isWhole(o.y) || static_cast<long long>(o.x) % kTile != 0 ||
        static_cast<long long>(o.y) % kTile != 0 || o.width != kTile || o.height != kTile) {
      errors.push_back(where + ": not a 78 x 78 tile object on the grid");
      continue;
    }
    int col = static_cast<int>(o.x) / kTile;
    // An object's y is its bottom edge, counted downwards, while row 0 is at the bottom. With 9
    // rows, y = 702 gives row 0 and y = 78 gives row 8.
    int row = (map.height * kTile - static_cast<int>(o.y)) / kTile;
    if (o.x < 0 || o.y <= 0 || !out.valid(row, col)) {
      errors.push_back(where + ": outside the map");
      continue;
    }
    int type = elementTypeOfMapId(id);
    bool bear = type >= 8 && type <= 12;
    if (bear && (!isDigits(o.type) || std::stoi(o.type) < 1)) {
      errors.push_back(where + ": a bear needs its number (a positive integer) in \"type\"");
      continue;
    }
    if (!bear && !o.type.empty()) {
      errors.push_back(where + ": \"type\" is only for bear numbers");
      continue;
    }
    Cell& c = out.at(row, col);
    std::string cell = " at (" + std::to_string(row) + ", " + std::to_string(col) + ")";
    // On a duplicate the first object stays and the second is reported.
    auto twice = [&](bool already) {
      if (already) errors.push_back(where + cell + ": the cell already holds one");
      return already;
    };
    // Where a type carries a strength, subtracting gives it: 5 is syrup 2, 28 is sugar 3, 34 is a
    // top wall of 2.
    switch (type) {
      case 1: if (!twice(c.passHole)) c.passHole = true; break;
      case 2: if (!twice(c.hole)) c.hole = true; break;
      case 3: if (!twice(c.jam)) c.jam = true; break;
      case 4: case 5: if (!twice(c.syrup > 0)) c.syrup = type - 3; break;
      case 7: if (!twice(c.monster)) c.monster = true; break;
      case 25: if (!twice(c.package)) c.package = true; break;
      case 26: case 27: case 28: case 29: if (!twice(c.sugar > 0)) c.sugar = type - 25; break;
      case 30: if (!twice(c.cowhide)) c.cowhide = true; break;
      case 31: case 32: if (!twice(c.rightWall > 0)) c.rightWall = type - 30; break;
      case 33: case 34: if (!twice(c.topWall > 0)) c.topWall = type - 32; break;
      default:
        if (!twice(c.element != 0)) {
          c.element = type;
          c.bearNum = bear ? std::stoi(o.type) : 0;
        }
        break;
    }
  }

  for (int r = 0; r < out.rows; ++r) {
    for (int col = 0; col < out.cols; ++col) {
      const Cell& c = out.at(r, col);
      std::string cell = "cell (" + std::to_string(r) + ", " + std::to_string(col) + ")";
      bool bear = c.element >= 8 && c.element <= 12;
      if (c.hole && c.passHole) errors.push_back(cell + ": both a hole and a pass-through hole");
      if (c.isBlank() && (c.element || c.jam || c.syrup || c.sugar || c.package || c.cowhide || c.monster || c.topWall || c.rightWall))
        errors.push_back(cell + ": a hole holds nothing else");
      if ((c.sugar || c.monster) && c.element) errors.push_back(cell + ": cake and monster cells hold no element");
      // Counts kinds, not strength, so sugar 3 adds 1.
      int solid = (c.sugar > 0) + c.monster + c.package + c.cowhide;
      if (solid > 1) errors.push_back(cell + ": cake, monster, package and cowhide exclude each other");
      if (c.package && bear) errors.push_back(cell + ": a bear cannot stand under a package");
      if ((c.package || c.cowhide) && c.element == 23) errors.push_back(cell + ": a peanut must be free to fall");
      if (c.topWall && r == out.rows - 1) errors.push_back(cell + ": a wall on the board's top edge");
      if (c.rightWall && col == out.cols - 1) errors.push_back(cell + ": a wall on the board's right edge");
      // Looking up and right is enough: a wall below or left of this cell belongs to the
      // neighbour, and if that is a hole, the check on holes reports it.
      if (c.topWall && r + 1 < out.rows && out.at(r + 1, col).isBlank())
        errors.push_back(cell + ": a top wall against a hole");
      if (c.rightWall && col + 1 < out.cols && out.at(r, col + 1).isBlank())
        errors.push_back(cell + ": a right wall against a hole");
    }
  }
  if (out.playableCells() == 0) errors.push_back("the board has no playable cell");
  return errors.size() == before;
}

// "12:3,7:40" gives {12, 3} and {7, 40}. On failure out may hold the entries before the bad one,
// so use it after a true result.
bool parseEntries(const std::string& text, std::vector<Entry>& out, std::string& error) {
  out.clear();
  if (text.empty()) {
    error = "empty list";
    return false;
  }
  for (const std::string& part : splitOn(text, ',')) {
    if (part.size() > kMaxText) {
      error = "entry of " + std::to_string(part.size()) + " characters";
      return false;
    }
    std::vector<std::string> kv = splitOn(part, ':');
    if (kv.size() != 2 || !isDigits(kv[0]) || !isDigits(kv[1])) {
      error = "entry \"" + part + "\" is not id:number";
      return false;
    }
    out.push_back({std::stoi(kv[0]), std::stoi(kv[1])});
  }
  return true;
}

// "0:4,1:5" gives (0, 4) and (1, 5); whether the cells lie on a board is not checked here.
bool parsePath(const std::string& text, std::vector<std::pair<int, int>>& out, std::string& error) {
  out.clear();
  if (text.empty()) {
    error = "empty path";
    return false;
  }
  for (const std::string& part : splitOn(text, ',')) {
    std::vector<std::string> rc = splitOn(part, ':');
    if (rc.size() != 2 || !isDigits(rc[0]) || !isDigits(rc[1])) {
      error = "cell \"" + part + "\" is not row:column";
      return false;
    }
    out.push_back({std::stoi(rc[0]), std::stoi(rc[1])});
  }
  return true;
}

}  // namespace fzlevels
