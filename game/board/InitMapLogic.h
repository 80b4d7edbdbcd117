// Builds a level's board from its map file: the objects of the map's "object" group place holes,
// covers, walls and fixed elements; every other cell gets a random element; the peanut exits and
// the frame around the board are drawn last. It keeps no state between levels.
#pragma once
#include <string>

class InitMapLogic {
 public:
  InitMapLogic() = default;
  virtual ~InitMapLogic() = default;

  /// parseMapFromTMX, initMap and initFrame on the live board layer; false when there is none
  /// or the file cannot be read.
  bool init(const std::string& file);
  bool parseMapFromTMX(const std::string& file);
  /// Places one thing of `type` (num: a bear's number) in the cell; nothing outside the map.
  void createElement(int row, int col, int type, int num);
  /// Draws the cells top row first, right to left, and fills the empty ones at random.
  void initMap();
  /// Completes and draws one cell: its covers, walls and shadow.
  void addGrid(int row, int col);
  /// The frame's edge pieces and outer and inner corners.
  void initFrame();
  /// Outside the map, or a hole of either kind.
  bool isFull(int row, int col) const;
};
