// The board as the screens around it see it, beside KernelGame (the rules' side of the facade):
// the layer a scene places, the points a finger or a mark travels to, the event's board switch,
// and the few looks the level asks of the pieces (lifted above the tutorial's dimming, marked for
// the hint, the move rewards standing in). Callers hold boards and pieces only as handles
// (GameMap*, Box*) that they pass back here; the nodes behind them stay the board's business.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/model/BoardRules.h"
#include "engine/base/Ref.h"
#include "engine/base/Geometry.h"
#include "values/Coord.h"

namespace fz {
class Node;
}
class Box;
class GameMap;

namespace boardstage {

// ----- the board layer

/// The board moves go to (the last one made), nullptr when none is open.
GameMap* liveBoard();
/// Makes `board` the live one again: a scene that could not be built puts back the one before.
void setLiveBoard(GameMap* board);
/// Makes the board layer of map `file`, adds it to `parent` at `z` and makes it the live board.
/// nullptr (logged) when the map cannot be read, or without a parent; nothing is added then.
GameMap* addBoard(fz::Node* parent, const std::string& file, int z);
/// The board has its cells laid out (a layer whose map could not be laid has none).
bool hasCells(const GameMap* board);
/// The only link the board takes from now on (the tutorial's path); empty: any link.
void setGuidePath(GameMap* board, const std::vector<Coord>& path);
/// Every cell of the live board holds jam (what moves an event level to its next board).
bool isLiveBoardCovered();
/// The board as the model's state (cells, pieces, goals, moves, shown elements); false when
/// there is no board or it is larger than the model holds.
bool readState(const GameMap* board, model::BoardState& out);
/// The middle of a cell's element touch area in world space (the cell's centre without one; the
/// cell's point on the layer when the board has no cells).
fz::Vec2 cellTouchPoint(const GameMap* board, int row, int col);

// ----- linking without a finger
// What keys, taps and a switch ask of the board, played through the finger's own handlers on
// the cells' touch points, so every rule a finger meets holds for them too.

/// The link being drawn, first cell to last (row 0 at the bottom).
std::vector<Coord> linkCells(const GameMap* board);
/// A finger goes down on the cell. A link starts there when the board takes one; a finger that
/// starts none is lifted at once (a tap, which also aims a picked booster). Answers whether a
/// link started.
bool startLinkAt(GameMap* board, int row, int col);
/// The link's finger moves onto the cell: the link grows into it when the step is allowed, or
/// steps back when it is the last-but-one cell. Answers whether the link changed.
bool growLinkTo(GameMap* board, int row, int col);
/// The link's last cell goes; a link of one cell is dropped.
void takeBackLink(GameMap* board);
/// The finger lifts on the link's last cell: a link of three or more is played as a move.
void releaseLink(GameMap* board);
/// The link is dropped without a move.
void cancelLink(GameMap* board);

// ----- the event's board switch

/// The old board leaves: after 1 s it slides 500 up and goes; its elements fade out over 2 s and
/// leave the cells, its jam goes at once.
void sendOff(GameMap* old);
/// The new board arrives from 500 below after 1.5 s; its elements and covers fade in over 2 s
/// after 1 s, and touches come back with the elements (or after 3 s on a board without any).
void bringIn(GameMap* board);

// ----- the tutorial

/// What one tutorial lifted above its dimming, so that all of it can go back under.
class GuideLift {
 public:
  /// The covers and creature a cell part raise can name.
  enum class Part { Jam, Syrup, Sugar };

  GuideLift();
  ~GuideLift();
  GuideLift(const GuideLift&) = delete;
  GuideLift& operator=(const GuideLift&) = delete;

  /// Lifts the cell's element (with what it carries; a bear's number above it), or without an
  /// element the cell's covers and creature. Answers the world point the finger goes to there:
  /// the element, the creature, or the cell; none for a cell outside the board.
  std::optional<fz::Vec2> liftCell(GameMap* board, int row, int col);
  /// The cell's element goes back under the dimming (it stays among what lowerAll lowers).
  static void lowerPiece(GameMap* board, int row, int col);
  /// Raises one cover of a cell to global order `z` (its layers too with `withChildren`).
  void raisePart(GameMap* board, int row, int col, Part part, float z, bool withChildren);
  /// Puts one cover of a cell at global order `z` without noting it.
  static void setPartOrder(GameMap* board, int row, int col, Part part, float z);
  /// Raises the peanut exit sign under column `col` to global order `z`.
  void raisePeanutExit(GameMap* board, int col, float z);
  /// Everything lifted or raised goes back to order 0 (elements that left the board meanwhile
  /// are held until then).
  void lowerAll();

 private:
  struct Held;
  std::unique_ptr<Held> mHeld;
};

/// The flash that runs back along the link the finger has just released, last cell first.
void flashReleasedLink(GameMap* board);

// ----- the hint

/// The pieces of a link marked for the hint: a gentle pulse, or with reduced motion their linked
/// picture, still. Stopping puts every piece back as it was.
class PieceMark {
 public:
  PieceMark();
  ~PieceMark();
  PieceMark(const PieceMark&) = delete;
  PieceMark& operator=(const PieceMark&) = delete;

  void start(GameMap* board, const model::Link& link, bool reducedMotion);
  void stop();
  bool isOn() const;

 private:
  struct Held;
  std::unique_ptr<Held> mHeld;
};

// ----- the move rewards

/// A move reward stood on a cell: hidden until its mark lands, the old element drawn over it.
class Reward {
 public:
  /// The board's element of the cell from now on (what the rewards' cycle pops).
  Box* piece() const { return mPiece; }
  /// The world point the mark flies to.
  const fz::Vec2& target() const { return mTarget; }
  /// The mark has landed: the old element goes, the reward shows.
  void land() const;

 private:
  friend std::vector<Reward> placeRewards(int wanted);
  fz::RefPtr<fz::Node> mOld, mShown;
  Box* mPiece = nullptr;
  fz::Vec2 mTarget;
};

/// Cells of the live board that may take a reward now.
int rewardCellCount();
/// Stands `wanted` rewards on the live board as the rules draw them (see MoveRewards).
std::vector<Reward> placeRewards(int wanted);
/// The rewards' cycle takes them all at once (state 1 of the rewards).
void addRewardsToSet(const std::vector<Box*>& rewards);

}  // namespace boardstage
