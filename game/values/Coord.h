// A board cell named by row and column: row 0 is the bottom row, column 0 the left column.
// The tutorial's guide paths and the booster aim are lists of these.
#pragma once

struct Coord {
  int row = 0;
  int col = 0;
  Coord() = default;
  Coord(int r, int c) : row(r), col(c) {}
  bool operator==(const Coord& o) const { return row == o.row && col == o.col; }
  bool operator!=(const Coord& o) const { return !(*this == o); }
};
