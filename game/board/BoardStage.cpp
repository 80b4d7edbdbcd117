/*
 * Lets callers work the board by row and column instead of by its nodes. Links are made by passing
 * touch points to the board's own began, moved and ended handlers, so a link built here goes
 * through the same code as a finger's. GuideLift and PieceMark change how elements are drawn and
 * keep references to them, and lowerAll and stop put things back. sendOff and bringIn are timed to
 * follow each other when one board replaces another, and the reward functions wrap what
 * moverewards places.
 */
#include "board/BoardStage.h"

#include "board/BoardSnapshot.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "board/MoveRewards.h"
#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace boardstage {

namespace {

// Global orders over the tutorial's dimming: a lifted element and what it carries, a bear's number.
constexpr float kLiftedZ = 2;
constexpr float kBearLabelZ = 3;
// PieceMark::stop finds the pulse by this tag, so other actions running on the element are left
// alone.
constexpr int kPulseTag = 0x4A17;
// From a piece's corner to the middle of its 78-point picture.
const fz::Vec2 kPieceMiddle(39, 39);

// The corner is converted first and the offset added in world units: a corner at (100, 200) gives
// (139, 239).
fz::Vec2 pieceWorldMiddle(const Box* box) { return box->convertToWorldSpace(fz::Vec2(0, 0)) + kPieceMiddle; }

// Reaches children at every depth but not the node itself, whose order the caller sets.
void setDescendantsOrder(fz::Node* node, float z) {
  for (fz::Node* child : node->getChildren()) {
    child->setGlobalZOrder(z);
    setDescendantsOrder(child, z);
  }
}

void liftPiece(Box* box) {
  box->setGlobalZOrder(kLiftedZ);
  // What the element carries (its special icon, preview) must not stay under the dimming.
  for (fz::Node* child : box->getChildren()) child->setGlobalZOrder(kLiftedZ);
  // Comes after the loop, which would otherwise put a label that is a direct child back to
  // kLiftedZ.
  if (box->getBearLabel()) box->getBearLabel()->setGlobalZOrder(kBearLabelZ);
}

void lowerPieceNode(Box* box) {
  box->setGlobalZOrder(0);
  for (fz::Node* child : box->getChildren()) child->setGlobalZOrder(0);
}

// Answers nullptr for no board, no cell or a cell without that cover; the callers then do nothing.
fz::Sprite* partOf(GameMap* board, int row, int col, GuideLift::Part part) {
  Grid* grid = board ? board->getGrid(row, col) : nullptr;
  if (!grid) return nullptr;
  switch (part) {
    case GuideLift::Part::Jam: return grid->getGuoJiang();
    case GuideLift::Part::Syrup: return grid->getSyrup();
    case GuideLift::Part::Sugar: return grid->getSugar();
  }
  return nullptr;
}

// A missing picture leaves the element showing the one it has.
void showPicture(Box* box, const std::string& name) {
  if (fz::SpriteFrame* frame = getBoardFrame(name)) box->setSpriteFrame(frame);
}

}  // namespace

// ---------------------------------------------------------------- the board layer

GameMap* liveBoard() { return GameMap::mGameMap; }

void setLiveBoard(GameMap* board) { GameMap::mGameMap = board; }

GameMap* addBoard(fz::Node* parent, const std::string& file, int z) {
  // The parent is what keeps the board alive, so the returned pointer is good only while the board
  // stays in the scene or is held elsewhere.
  if (!parent) return nullptr;  // a layer nobody holds would go with this frame's pool
  GameMap* board = GameMap::create(file);
  if (board) parent->addChild(board, z);
  return board;
}

// A board can exist without its map node, and converting points to the world needs that node.
bool hasCells(const GameMap* board) { return board && board->getMapNode(); }

void setGuidePath(GameMap* board, const std::vector<Coord>& path) {
  if (board) board->setGuidePath(path);
}

bool isLiveBoardCovered() {
  const GameMap* board = GameMap::getGameMap();
  return board && board->isWin();
}

bool readState(const GameMap* board, model::BoardState& out) {
  if (!board) return false;
  const int rows = board->getMapRow(), cols = board->getMapCol();
  // Checked before the snapshot, because snapshotBoard writes every row and column into the model
  // without a limit of its own. On false, out keeps its old value.
  if (rows < 1 || rows > model::kMaxRows || cols < 1 || cols > model::kMaxCols) return false;
  out = snapshotBoard(board);
  return true;
}

fz::Vec2 cellTouchPoint(const GameMap* board, int row, int col) {
  fz::Vec2 point = GameMap::getGridPoint(row, col);
  // Without a map node there is nothing to convert with, so the point comes back in board
  // coordinates. Otherwise an element at (120, 200) is touched at (120, 239), half its picture's
  // height up, and that point is then converted to the world.
  if (!hasCells(board)) return point;
  if (const Box* box = board->getBox(row, col)) point = box->getPosition() + fz::Vec2(0, 39);
  return board->getMapNode()->convertToWorldSpace(point);
}

// ---------------------------------------------------------------- linking without a finger

namespace {

// A cell's touch point on the board node, where the finger's handlers take their points.
fz::Vec2 cellPoint(const GameMap* board, int row, int col) {
  // Takes the element's present position, not its cell's, so one that is still moving is touched
  // where it stands.
  if (const Box* box = board->getBox(row, col)) return box->getPosition() + fz::Vec2(0, 39);
  return GameMap::getGridPoint(row, col);
}

bool onBoard(const GameMap* board, int row, int col) {
  // hasCells comes first: it stops a null board before its size is asked for.
  return hasCells(board) && row >= 0 && col >= 0 && row < board->getMapRow() && col < board->getMapCol();
}

}  // namespace

std::vector<Coord> linkCells(const GameMap* board) {
  std::vector<Coord> cells;
  if (!board) return cells;
  // Copies coordinates in link order, so a list taken before a touch can be compared with one
  // taken after it.
  for (const Box* box : board->getLinkBoxArr()) cells.push_back({box->getBoxRow(), box->getBoxCol()});
  return cells;
}

bool startLinkAt(GameMap* board, int row, int col) {
  if (!onBoard(board, row, col) || !board->getLinkBoxArr().empty()) return false;
  const fz::Vec2 point = cellPoint(board, row, col);
  if (!board->touchBeganAt(point)) return false;
  if (!board->getLinkBoxArr().empty()) return true;
  // The board accepted the touch but linked nothing, so the touch is ended again; otherwise the
  // board would be left with a finger down that nobody lifts.
  board->touchEndedAt(point);
  return false;
}

bool growLinkTo(GameMap* board, int row, int col) {
  if (!onBoard(board, row, col) || board->getLinkBoxArr().empty()) return false;
  const std::vector<Coord> before = linkCells(board);
  board->touchMovedAt(cellPoint(board, row, col));
  // Any change counts, a step back too: moving from the third cell to the second answers true
  // although the link got shorter.
  return linkCells(board) != before;
}

void takeBackLink(GameMap* board) {
  const std::vector<Coord> cells = linkCells(board);
  // No endless recursion: cancelLink calls back here only while two or more cells are linked.
  if (cells.size() == 1) cancelLink(board);
  if (cells.size() < 2) return;
  // Moves the touch to the cell before the last, as a finger sliding back would: with A, B, C
  // linked it goes to B, and C is let go.
  const Coord& back = cells[cells.size() - 2];
  board->touchMovedAt(cellPoint(board, back.row, back.col));
}

void releaseLink(GameMap* board) {
  const std::vector<Coord> cells = linkCells(board);
  if (cells.empty()) return;
  // The touch ends on the last linked cell, where a finger would be; the board's handler decides
  // what the link is worth.
  board->touchEndedAt(cellPoint(board, cells.back().row, cells.back().col));
}

void cancelLink(GameMap* board) {
  // Stepped back to one cell, which a lifted finger drops.
  for (size_t size = linkCells(board).size(); size >= 2; --size) {
    takeBackLink(board);
    // Each step must shorten the link by exactly one, or the loop gives up. A link of four goes 4,
    // 3, 2, 1 and is then dropped below; one that stays longer is left alone, since ending the
    // touch there could play it as a move.
    if (linkCells(board).size() != size - 1) break;
  }
  const std::vector<Coord> cells = linkCells(board);
  if (cells.size() == 1) board->touchEndedAt(cellPoint(board, cells[0].row, cells[0].col));
}

// ---------------------------------------------------------------- the event's board switch

void sendOff(GameMap* old) {
  if (!old) return;
  // The board leaves at 1.4 seconds (1.0 waiting, 0.4 rising), which takes its elements along
  // before their own 2 second fades are over.
  old->runAction(fz::Sequence::create(fz::DelayTime::create(1.0f), fz::MoveBy::create(0.4f, fz::Vec2(0, 500)),
                                      fz::RemoveSelf::create()));
  for (int r = 0; r < old->getMapRow(); ++r) {
    for (int c = 0; c < old->getMapCol(); ++c) {
      Grid* grid = old->getGrid(r, c);
      if (!grid || grid->getIsBlank() || grid->getIsCanPass()) continue;
      if (Box* box = old->getBox(r, c)) {
        box->runAction(fz::Sequence::create(fz::FadeOut::create(2.0f), fz::RemoveSelf::create()));
        // The slot is emptied at once while the picture still fades, so getBox no longer finds the
        // element here.
        old->setBox(r, c, nullptr);
      }
      if (fz::Sprite* jam = grid->getGuoJiang()) {
        jam->removeFromParent();
        // The grid must not go on naming a sprite that has left the scene.
        grid->setGuoJiang(nullptr);
      }
    }
  }
}

void bringIn(GameMap* board) {
  if (!board) return;
  board->setVisible(false);
  // Starts 500 lower and rises by the same 500, so it ends exactly where it was placed, at 1.7
  // seconds. Begun together with sendOff, it appears at 1.5 seconds, just after the old board has
  // gone at 1.4.
  board->setPosition(board->getPosition() - fz::Vec2(0, 500));
  board->runAction(fz::Sequence::create(fz::DelayTime::create(1.5f), fz::Show::create(),
                                        fz::MoveBy::create(0.2f, fz::Vec2(0, 500))));
  bool anyElement = false;
  for (int r = 0; r < board->getMapRow(); ++r) {
    for (int c = 0; c < board->getMapCol(); ++c) {
      Grid* grid = board->getGrid(r, c);
      if (!grid || grid->getIsBlank() || grid->getIsCanPass()) continue;
      // Each node stays hidden for 1 second and then fades in over 2, ending at 3 seconds. Only
      // elements pass wakeTouch, so touches return when their fades end; covers fade alongside
      // without touching that switch.
      auto fadeIn = [](fz::Node* node, bool wakeTouch) {
        if (!node) return;
        node->setVisible(false);
        node->setOpacity(0);
        auto* done = fz::CallFunc::create([wakeTouch] {
          if (wakeTouch) KernelGame::getInstance()->setIsCanTouch(true);
        });
        node->runAction(fz::Sequence::create(fz::DelayTime::create(1.0f), fz::Show::create(), fz::FadeIn::create(2.0f), done));
      };
      Box* box = board->getBox(r, c);
      anyElement = anyElement || box;
      fadeIn(box, true);
      fadeIn(grid->getGuoJiang(), false);
      fadeIn(grid->getSugar(), false);
      fadeIn(grid->getSyrup(), false);
      fadeIn(grid->getCowhide(), false);
    }
  }
  // A board without elements has no fade to end with: touches come back when it has arrived.
  if (!anyElement)
    board->runAction(fz::Sequence::create(fz::DelayTime::create(3.0f),
                                          fz::CallFunc::create([] { KernelGame::getInstance()->setIsCanTouch(true); })));
}

// ---------------------------------------------------------------- the tutorial

struct GuideLift::Held {
  // Elements may leave the board while lifted: the references keep them valid until lowered.
  std::vector<fz::RefPtr<Box>> pieces;
  std::vector<fz::RefPtr<Grid>> cells;
  std::vector<fz::RefPtr<fz::Node>> parts;
};

GuideLift::GuideLift() : mHeld(std::make_unique<Held>()) {}
// Defined here because unique_ptr needs the complete Held to delete it. It only drops the
// references: whatever is still lifted keeps its raised order unless lowerAll ran before.
GuideLift::~GuideLift() = default;

std::optional<fz::Vec2> GuideLift::liftCell(GameMap* board, int row, int col) {
  if (!board) return std::nullopt;
  // An element takes precedence over its cell: the grid's guide state is shown only where no
  // element stands.
  if (Box* box = board->getBox(row, col)) {
    liftPiece(box);
    bool held = false;
    // Lifting the same cell again returns its point but holds the element only once.
    for (const auto& b : mHeld->pieces) held = held || b.get() == box;
    if (!held) mHeld->pieces.emplace_back(box);
    return pieceWorldMiddle(box);
  }
  Grid* grid = board->getGrid(row, col);
  if (!grid) return std::nullopt;
  grid->showGuideState();
  bool held = false;
  for (const auto& g : mHeld->cells) held = held || g.get() == grid;
  if (!held) mHeld->cells.emplace_back(grid);
  fz::Sprite* monster = grid->getMonster();
  // The monster's position is in its parent's space, so the parent does the conversion.
  if (monster && monster->getParent()) return monster->getParent()->convertToWorldSpace(monster->getPosition());
  // No monster to point at: the finger goes to the cell itself.
  if (board->getMapNode()) return board->getMapNode()->convertToWorldSpace(GameMap::getGridPoint(row, col));
  return std::nullopt;
}

void GuideLift::lowerPiece(GameMap* board, int row, int col) {
  // Lowers whatever element stands in the cell now. It stays in the held list, and lowerAll merely
  // sets the same order again.
  if (Box* box = board ? board->getBox(row, col) : nullptr) lowerPieceNode(box);
}

void GuideLift::raisePart(GameMap* board, int row, int col, Part part, float z, bool withChildren) {
  fz::Sprite* node = partOf(board, row, col, part);
  if (!node) return;
  node->setGlobalZOrder(z);
  if (withChildren)
    for (fz::Node* child : node->getChildren()) child->setGlobalZOrder(z);
  // Recorded so that lowerAll can undo it; raising a part twice records it twice, which only
  // repeats the reset.
  mHeld->parts.emplace_back(node);
}

void GuideLift::setPartOrder(GameMap* board, int row, int col, Part part, float z) {
  // Not recorded: lowerAll resets this order only if the same part was also raised through
  // raisePart.
  if (fz::Sprite* node = partOf(board, row, col, part)) node->setGlobalZOrder(z);
}

void GuideLift::raisePeanutExit(GameMap* board, int col, float z) {
  fz::Node* cells = board ? board->getMapNode() : nullptr;
  // The exit is found by its column's tag, kHuaShengTag plus col, the same mark snapshotBoard
  // looks for.
  fz::Node* exit = cells ? cells->getChildByTag(GameMap::kHuaShengTag + col) : nullptr;
  if (!exit) return;
  exit->setGlobalZOrder(z);
  mHeld->parts.emplace_back(exit);
}

void GuideLift::lowerAll() {
  // Works from the held references and not from cells, so an element that has since moved to
  // another cell or left the board is lowered as well.
  for (const auto& b : mHeld->pieces) lowerPieceNode(b.get());
  for (const auto& g : mHeld->cells) g->hideGuideState();
  for (const auto& n : mHeld->parts) {
    n->setGlobalZOrder(0);
    setDescendantsOrder(n.get(), 0);
  }
  mHeld->pieces.clear();
  mHeld->cells.clear();
  mHeld->parts.clear();
}

void flashReleasedLink(GameMap* board) {
  // A released link the tutorial does not take must not pass in silence: a flash runs back along
  // it from its last cell to its first, the link springing back to where it has to start. The
  // flashes are the cells' own children with their own actions, so the squash the cells play as
  // they let go is left alone.
  if (!board) return;
  // Call this while the link is still held: an empty link gives no flash.
  const std::vector<Box*> link = board->getLinkBoxArr();
  const size_t n = link.size();
  for (size_t i = 0; i < n; ++i) {
    // Counts from the end: with four cells, link[3] flashes at once and link[0] after 0.18
    // seconds.
    Box* box = link[n - 1 - i];
    fz::Sprite* flash = createSheetOrFileSprite("box_shadow.png");
    if (!box || !flash) continue;
    const fz::Size bs = box->getContentSize();
    flash->setPosition(bs.width * 0.5f, bs.height * 0.5f);
    flash->setColor(fz::Color3B(255, 120, 110));
    flash->setOpacity(0);
    // A new node would start at order 0, under the tutorial's dimming; the element's own order
    // keeps the flash visible on a lifted one.
    flash->setGlobalZOrder(box->getGlobalZOrder());
    box->addChild(flash, 2);
    flash->runAction(fz::Sequence::create(fz::DelayTime::create(0.06f * float(i)), fz::FadeTo::create(0.06f, 230),
                                          fz::FadeOut::create(0.3f), fz::RemoveSelf::create()));
  }
}

// ---------------------------------------------------------------- the hint

struct PieceMark::Held {
  std::vector<fz::RefPtr<Box>> pieces;  // retained while marked
  // Runs parallel to pieces: scales[i] is the resting scale of pieces[i].
  std::vector<float> scales;
  // How the pieces were marked: true for changed pictures, false for pulses, so that stop knows
  // whether pictures must be put back.
  bool still = false;
};

PieceMark::PieceMark() : mHeld(std::make_unique<Held>()) {}
// Releases the references only; a mark still showing has to be ended with stop() first.
PieceMark::~PieceMark() = default;

void PieceMark::start(GameMap* board, const model::Link& link, bool reducedMotion) {
  // Ends the earlier mark before scales are read, otherwise a piece caught in mid-pulse would have
  // its swollen size recorded as its resting one.
  stop();
  if (!board) return;
  mHeld->still = reducedMotion;
  for (const model::Pos& p : link) {
    Box* box = board->getBox(p.row, p.col);
    if (!box) continue;
    mHeld->pieces.emplace_back(box);
    const float s = box->getScaleX();
    mHeld->scales.push_back(s);
    if (reducedMotion) {
      // The linked picture alone, as a link looks with reduced motion (the peanut has none).
      if (box->getBoxType() != Box::kPeanutType) showPicture(box, KernelGame::getImageOfBoxSelect(box->getBoxType()));
      continue;
    }
    // One beat lasts 0.9 seconds and is relative to the piece's own scale: 1 swells to 1.08, 0.5
    // to 0.54.
    auto* pulse = fz::RepeatForever::create(fz::Sequence::create(fz::EaseSineInOut::create(fz::ScaleTo::create(0.45f, s * 1.08f)),
                                                                 fz::EaseSineInOut::create(fz::ScaleTo::create(0.45f, s))));
    pulse->setTag(kPulseTag);
    box->runAction(pulse);
  }
}

void PieceMark::stop() {
  for (size_t i = 0; i < mHeld->pieces.size(); ++i) {
    Box* box = mHeld->pieces[i].get();
    box->stopActionByTag(kPulseTag);
    // The pulse may have been stopped anywhere in its swing, so the recorded scale is set
    // outright.
    box->setScale(mHeld->scales[i]);
    // Skips the peanut as start does. The type is read again here, so a piece that changed its
    // type while marked gets the picture of its present one.
    if (mHeld->still && box->getBoxType() != Box::kPeanutType)
      showPicture(box, KernelGame::getImageNameByType(box->getBoxType()));
  }
  mHeld->pieces.clear();
  mHeld->scales.clear();
  mHeld->still = false;
}

// ---------------------------------------------------------------- the move rewards

void Reward::land() const {
  // The old element goes and the new one shows in the same call, so the cell is seen neither empty
  // nor doubled.
  if (mOld) mOld->removeFromParent();
  if (mShown) mShown->setVisible(true);
}

int rewardCellCount() { return moverewards::countEligible(); }

std::vector<Reward> placeRewards(int wanted) {
  std::vector<Reward> rewards;
  // Yields one reward for each placement made, so callers should go by the size of the result and
  // not by wanted.
  for (const moverewards::Placed& placed : moverewards::place(wanted)) {
    Reward reward;
    // The references keep both nodes valid until the reward lands, even if the board lets go of
    // them meanwhile.
    reward.mOld = fz::RefPtr<fz::Node>(placed.old);
    reward.mShown = fz::RefPtr<fz::Node>(placed.special);
    reward.mPiece = placed.special;
    reward.mTarget = pieceWorldMiddle(placed.special);
    rewards.push_back(reward);
  }
  return rewards;
}

void addRewardsToSet(const std::vector<Box*>& rewards) { moverewards::fillSet(rewards); }

}  // namespace boardstage
