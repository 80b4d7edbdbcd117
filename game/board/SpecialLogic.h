// Special elements (row, column, bomb) and everything the player sees of their effects: the
// icons they carry, the shadows that preview an effect's area while a link is drawn, and the
// sweeps and blasts when an effect fires. Which cells an effect clears is walked by the
// elimination logic; this unit only shows it. It keeps no state.
#pragma once
#include "engine/base/Geometry.h"

class Box;
namespace fz {
class Node;
}

class SpecialLogic {
 public:
  SpecialLogic() = default;
  virtual ~SpecialLogic() = default;

  // ----- special elements and their icons
  /// A special element of element type `type` at (row, col) for effect 1 (row), 2 (column) or
  /// 3 (bomb); nullptr for any other effect or when its picture is missing.
  static Box* createSpecialBox(int row, int col, int type, int effect);
  static Box* createRowEffects(int row, int col, int type);
  static Box* createColEffects(int row, int col, int type);
  static Box* createBombEffects(int row, int col, int type);
  /// 78 x 78 icon nodes anchored at their centre.
  static fz::Node* createRowIcon();
  static fz::Node* createColIcon();
  static fz::Node* createBombIcon();
  /// The icon of an effect: 1 row, 2 column, 3 bomb, 5 to 10 a row and a column icon together;
  /// nullptr for any other effect.
  static fz::Node* createSpecialIcon(int effect);

  // ----- previews while a link is drawn
  /// Lights the cells an effect reaches and, through the elements with effects met there, the
  /// cells those reach (each element once per pass, tracked by the facade).
  void showSelectEffects(int row, int col, int effect, bool clearFirst, int bombNum);
  void showRowSelectEffects(int row, int col);
  void showColSelectEffects(int row, int col);
  void showBombSelectEffects(int row, int col, int bombNum);
  /// Hides every cell's shadow; unless onlyShadows, also turns every turned icon back.
  void hideEffectsArr(bool onlyShadows);

  // ----- firing
  /// The visual and sound of an effect firing at a cell.
  void showEliminateEffects(int row, int col, int effect);
  void showRowEliminateEffects(int row, int col);
  void showColEliminateEffects(int row, int col);
  void showSlashEliminateEffects(int row, int col);
  void showBombEliminateEffects(int row, int col);
  /// A flash at the cell and two beams turned by `angle` flying apart by moveA and moveB.
  void addRowEliminateEffects(int row, int col, float angle, const fz::Vec2& moveA, const fz::Vec2& moveB);
};
