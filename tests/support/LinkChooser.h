// A fixed move chooser for tests that play real levels: it reads the harness's `board` line and
// answers the longest link it finds, always the same one for the same board. It is the test's own
// reading of the link rules (kept apart from the game's code so that a change in the game cannot
// change the chooser with it):
//  - a link starts on a cell whose element is not a peanut, ends anywhere, and every cell in it
//    holds an element and can be linked ("link" true);
//  - two consecutive elements match when their types differ by 0, 5 or 10 (the same colour as a
//    bear, a jelly, a plain piece; the peanut goes with red);
//  - a step goes to one of the eight neighbours, in the direction order up, up-left, left,
//    down-left, down, down-right, right, up-right (rows count from the bottom); a wall on the top
//    edge (dir 0) or the right edge (dir 2) of a cell blocks the straight step across it, and a
//    diagonal step is blocked by two walls in a line through the corner it crosses or by the two
//    walls that close the corner of the cell it leaves or enters;
//  - the search is depth first from every start cell in row-major order (row 0, then column 0
//    first), neighbours in the order above, never longer than kMaxLength cells and at most
//    kBudget steps per board; the first link found with the greatest length wins, so ties go to
//    the lowest start cell. Links shorter than three cells are no move.
#pragma once
#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

namespace linkchooser {

constexpr int kMaxLength = 12;
constexpr long kBudget = 20000;

struct Cell {
  bool element = false;
  int type = 0;
  bool linkable = false;
  bool wallTop = false, wallRight = false;
};

class Board {
 public:
  /// False when the line is not a board.
  bool parse(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("rows") || !doc.HasMember("cells")) return false;
    rows = doc["rows"].GetInt();
    cols = doc["cols"].GetInt();
    cells.assign(size_t(rows * cols), Cell{});
    const auto& grid = doc["cells"];
    for (int r = 0; r < rows && r < int(grid.Size()); ++r) {
      for (int c = 0; c < cols && c < int(grid[r].Size()); ++c) {
        const auto& g = grid[r][c];
        Cell& cell = at(r, c);
        if (g.HasMember("box") && g["box"].IsObject()) {
          cell.element = true;
          cell.type = g["box"]["type"].GetInt();
        }
        cell.linkable = g["link"].GetBool() && !g["blank"].GetBool();
        for (const auto& w : g["walls"].GetArray()) {
          if (w["dir"].GetInt() == 0) cell.wallTop = true;
          if (w["dir"].GetInt() == 2) cell.wallRight = true;
        }
      }
    }
    return true;
  }

  int rows = 0, cols = 0;
  std::vector<Cell> cells;
  Cell& at(int r, int c) { return cells[size_t(r * cols + c)]; }
  const Cell& at(int r, int c) const { return cells[size_t(r * cols + c)]; }
  bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
};

inline constexpr int kStep[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};

inline bool wall(const Board& b, int r, int c, int dir) {
  if (!b.inside(r, c)) return false;
  return dir == 0 ? b.at(r, c).wallTop : b.at(r, c).wallRight;
}

inline bool stepOpen(const Board& b, int r, int c, int d) {
  switch (d) {
    case 0: return !wall(b, r, c, 0);
    case 4: return !wall(b, r - 1, c, 0);
    case 2: return !wall(b, r, c - 1, 2);
    case 6: return !wall(b, r, c, 2);
    default: break;
  }
  const int dr = kStep[d][0], dc = kStep[d][1];
  const int br = dr > 0 ? r : r - 1, bc = dc > 0 ? c : c - 1;
  const bool hLeft = wall(b, br, bc, 0), hRight = wall(b, br, bc + 1, 0);
  const bool vLow = wall(b, br, bc, 2), vHigh = wall(b, br + 1, bc, 2);
  if ((hLeft && hRight) || (vLow && vHigh)) return false;
  auto closes = [&](int rr, int cc) { return (cc == bc ? hLeft : hRight) && (rr == br ? vLow : vHigh); };
  return !closes(r, c) && !closes(r + dr, c + dc);
}

inline bool sameColour(int a, int b) {
  const int d = a > b ? a - b : b - a;
  return d == 0 || d == 5 || d == 10;
}

using Link = std::vector<std::pair<int, int>>;

class Search {
 public:
  explicit Search(const Board& b) : mBoard(b), mUsed(b.cells.size(), false) {}

  Link longest() {
    for (int r = 0; r < mBoard.rows; ++r) {
      for (int c = 0; c < mBoard.cols; ++c) {
        const Cell& cell = mBoard.at(r, c);
        if (!cell.element || !cell.linkable || cell.type == 23) continue;
        mPath.assign(1, {r, c});
        mUsed[size_t(r * mBoard.cols + c)] = true;
        grow();
        mUsed[size_t(r * mBoard.cols + c)] = false;
      }
    }
    return mBest.size() >= 3 ? mBest : Link{};
  }

 private:
  void grow() {
    if (mPath.size() > mBest.size()) mBest = mPath;
    if (int(mPath.size()) >= kMaxLength || mSteps >= kBudget) return;
    const auto [r, c] = mPath.back();
    const int type = mBoard.at(r, c).type;
    for (int d = 0; d < 8; ++d) {
      const int nr = r + kStep[d][0], nc = c + kStep[d][1];
      if (!mBoard.inside(nr, nc)) continue;
      const Cell& next = mBoard.at(nr, nc);
      const size_t i = size_t(nr * mBoard.cols + nc);
      if (mUsed[i] || !next.element || !next.linkable || !sameColour(type, next.type) || !stepOpen(mBoard, r, c, d))
        continue;
      if (++mSteps > kBudget) return;
      mUsed[i] = true;
      mPath.emplace_back(nr, nc);
      grow();
      mPath.pop_back();
      mUsed[i] = false;
    }
  }

  const Board& mBoard;
  std::vector<bool> mUsed;
  Link mPath, mBest;
  long mSteps = 0;
};

/// The chosen link of a `board` line (empty when there is none of three cells or more).
inline Link choose(const std::string& boardLine) {
  Board b;
  if (!b.parse(boardLine)) return {};
  return Search(b).longest();
}

/// "link R,C R,C ..." for the harness.
inline std::string linkCommand(const Link& link) {
  std::string out = "link";
  for (const auto& [r, c] : link) out += " " + std::to_string(r) + "," + std::to_string(c);
  return out;
}

}  // namespace linkchooser
