// Inside the model: the elimination set of one cycle (the linked pieces, what their effect areas
// reach, the bears and the counts they lose by, the cells that take jam) and the walks that fill
// it. Built from the state before anything pops; the cycle then pops what it holds.
#pragma once
#include <array>
#include <cstdint>

#include "board/model/BoardRules.h"

namespace model {

struct EliminationSet {
  uint8_t linkedCount = 0;
  std::array<uint8_t, kMaxCells> linked{};  // cell indices, link order
  uint8_t areaCount = 0;
  std::array<uint8_t, kMaxCells> area{};  // cell indices, the order the walks found them
  uint8_t barrierCount = 0;
  std::array<uint8_t, kMaxCells> barriers{};
  uint8_t bearCount = 0;
  std::array<uint8_t, kMaxCells> bears{};
  std::array<uint8_t, kMaxCells> inSet{};      // 1 linked, 2 area: what "already pushed" asks
  std::array<uint8_t, kMaxCells> selectMask{}; // every cell whose piece joined the set
  std::array<uint8_t, kMaxCells> barrierMask{};
  std::array<uint16_t, kMaxCells> jamPiece{};  // piece id of a jam candidate standing in the cell
  bool addJam = false;
  std::array<int, kColourCount> colourCount{};
  int allCount = 0;    // counted non-bear pieces
  int removals = 0;    // counted pieces: the removals the cycle waits for

  /// Builds the set of a link (an empty link gives a clean set for boosters). Walks may turn the
  /// temp effects of lines they cross (that is part of the rules: the turned line sweeps across).
  void build(BoardState& s, const Link& link);
  bool isPushed(int index) const { return inSet[size_t(index)] != 0; }
  void pushArea(BoardState& s, int row, int col);
  void pushBarrier(const BoardState& s, int row, int col);
  void pushJam(const BoardState& s, int row, int col);
  void count(int type);
  int bearChange(int type) const;
  /// The glass jar aimed at `aim`: every linkable piece of its colour (not peanuts) and the areas
  /// of the specials among them; jam goes where those pieces stand unless syrup or cowhide is there.
  void selectJarColour(BoardState& s, Pos aim);
  /// Walks the area of `effect` from (row, col), chaining into special pieces met.
  void walk(BoardState& s, int row, int col, int effect, int bombNum);
  void walkRow(BoardState& s, int row, int col);
  void walkCol(BoardState& s, int row, int col);
  void walkBomb(BoardState& s, int row, int col, int n);
  void walkDiagonals(BoardState& s, int row, int col);
  void walkLineCell(BoardState& s, int row, int col, int turnFrom);
  void collectLineJam(const BoardState& s, int row, int col, bool horizontal);
};

/// Every piece shows its own effect again with strength 1; then the link's pieces lose theirs
/// and the last one takes the combination of the effects the link carries.
void combineLinkEffects(BoardState& s, const Link& link);

}  // namespace model
