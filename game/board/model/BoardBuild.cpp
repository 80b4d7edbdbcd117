/*
 * Turns a map description into a starting board state: checks the sizes, sets up goals and shown
 * elements, places the map's things, then fills the open cells with random pieces. The state is
 * built in a local copy and handed out only at the end, so a refused map leaves the caller's state
 * untouched. Placement must come before the fill, because the flags it sets decide which cells get
 * a piece.
 */
#include "board/model/BoardBuild.h"

#include "board/model/Cycle.h"

namespace model {

namespace {

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Flags are only switched off here, never on again, so several things can share a cell. Things
// outside the board are ignored.
void place(BoardState& s, const PlacedThing& t) {
  if (!s.isValid(t.row, t.col)) return;
  Cell& cell = s.cell(t.row, t.col);
  Piece& slot = s.piece(t.row, t.col);
  switch (t.type) {
    case kPassHole:
      cell.blank = true;
      cell.canAddBox = false;
      cell.canMove = false;
      cell.pass = true;
      return;
    case kHole:
      cell.blank = true;
      cell.canAddBox = false;
      cell.canMove = false;
      return;
    case kJam:
      // Jam drawn in the map counts as jam already spread; a cell holds one jam.
      if (!cell.jam) {
        cell.jam = true;
        s.goals.addProgress(kJam, 1);
      }
      return;
    case kSyrup1:
    case kSyrup2:
      cell.syrup = uint8_t(t.type - 3);
      return;
    case kMonster:
      // A second monster on the cell would otherwise be added to the monster list twice.
      if (cell.monster) return;
      cell.monster = true;
      cell.canLink = false;
      cell.canMove = false;
      cell.canAddBox = false;
      s.addMonsterCell(cellIndex(t.row, t.col));
      return;
    case kPackage:
      // canAddBox is left alone, unlike for a monster or sugar, so the fill can still put a piece
      // in this cell.
      cell.package = true;
      cell.canLink = false;
      cell.canMove = false;
      return;
    case kCowhide:
      cell.cowhide = true;
      cell.canMove = false;
      return;
    default:
      break;
  }
  if (isSugar(t.type)) {
    cell.sugar = uint8_t(t.type - 25);
    cell.canLink = false;
    cell.canAddBox = false;
    cell.canMove = false;
    return;
  }
  if (isWall(t.type)) {
    // Walls beyond kMaxWalls are dropped without an error.
    if (cell.wallCount < kMaxWalls) cell.walls[cell.wallCount++] = Wall{uint8_t(wallDirOf(t.type)), uint8_t(wallLifeOf(t.type))};
    return;
  }
  if (isBear(t.type) || isJelly(t.type) || t.type == kPeanut) {
    // The later of two pieces on one cell wins; the peanut count follows the board.
    if (slot.type == kPeanut) --s.peanutsOnBoard;
    slot = s.makePiece(t.type);
    if (isBear(t.type)) {
      slot.bear = int16_t(t.num);
      cell.canMove = false;
    }
    if (t.type == kPeanut) ++s.peanutsOnBoard;
  }
  // Soda (which maps never place), ice and ids outside the table place nothing.
}

}  // namespace

bool buildBoardState(const BoardSource& source, Rng48 rng, BoardState& out, std::string* error) {
  // Checked before the narrowing casts and the copies into fixed-size arrays below.
  if (source.rows < 1 || source.rows > kMaxRows || source.cols < 1 || source.cols > kMaxCols)
    return fail(error, "the map is " + std::to_string(source.cols) + " x " + std::to_string(source.rows) +
                           " cells; a board has 1 to 9 of each");
  if (source.goals.size() > size_t(kMaxGoals)) return fail(error, "more than 5 goals");
  if (source.shown.size() > size_t(kMaxShown)) return fail(error, "more than 20 shown elements");
  BoardState s;
  s.rows = int8_t(source.rows);
  s.cols = int8_t(source.cols);
  s.rng = rng;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) s.cell(r, c).exists = true;
  s.goals.count = uint8_t(source.goals.size());
  for (size_t i = 0; i < source.goals.size(); ++i) {
    s.goals.goals[i].type = source.goals[i].type;
    s.goals.goals[i].count = source.goals[i].count;
    s.goals.goals[i].progress = 0;
  }
  s.goals.moves = source.moves;
  s.shownCount = uint8_t(source.shown.size());
  for (size_t i = 0; i < source.shown.size(); ++i) s.shown[i] = source.shown[i];
  s.peanutExitRow.fill(-1);

  // Goals are already set, as jam placed here adds to their progress.
  for (const PlacedThing& t : source.things) place(s, t);
  // The order is part of the result: each draw uses the state's generator, so another order would
  // give another board from the same seed.
  for (int row = s.rows - 1; row >= 0; --row) {
    for (int col = s.cols - 1; col >= 0; --col) {
      Piece& slot = s.piece(row, col);
      if (slot.empty() && s.cell(row, col).canAddBox) {
        Piece p;
        // A failed draw leaves the cell empty.
        if (drawRandomPiece(s, p)) slot = p;
      }
    }
  }
  // The exit is the first row from 0 that is not an empty hole: with holes in rows 0 and 1 it is
  // row 2. A column of holes only keeps -1, as do all columns without a peanut goal.
  if (s.hasPeanutGoal()) {
    for (int c = 0; c < s.cols; ++c) {
      int r = 0;
      while (r < s.rows && s.piece(r, c).empty() && s.cell(r, c).blank) ++r;
      if (r < s.rows) s.peanutExitRow[size_t(c)] = int8_t(r);
    }
  }
  out = s;
  return true;
}

}  // namespace model
