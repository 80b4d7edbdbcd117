/*
 * Builds the pieces that carry an effect, lights the cells an effect would reach, and plays the
 * sweeps and blasts when it fires. A preview spreads by recursion: showSelectEffects splits an
 * effect into row, column and square, those walks light the grids and pass the boxes they find to
 * previewChained, and that calls showSelectEffects again for a box with an effect of its own. The
 * list of boxes already shown, kept by KernelGame, ends the recursion. hideEffectsArr undoes the
 * lighting and the turned icons, while the firing visuals remove themselves when their actions
 * end.
 */
#include "board/SpecialLogic.h"

#include <string>
#include <vector>

#include "board/BoardAnimations.h"
#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"

namespace {

constexpr float kCell = GameMap::kCellSize;
constexpr int kSpecialZOrder = 34;
// Effect visuals are drawn over everything on the board; the flash over its beams.
constexpr int kEffectZOrder = GameMap::kHuaShengZOrder;
constexpr int kBeamZOrder = GameMap::kHuaShengZOrder - 1;
constexpr int kBombAnimation = 16;

// The node draws nothing itself. Its size gives the children cell coordinates from 0 to kCell, and
// the centre anchor lets a parent place it by its middle.
fz::Node* createIconNode() {
  fz::Node* icon = fz::Node::create();
  icon->setContentSize(fz::Size(kCell, kCell));
  icon->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  return icon;
}

/// Moves by `delta` and back in 0.5 s each, forever.
void runSwing(fz::Node* node, const fz::Vec2& delta) {
  // Both moves are relative and cancel out, so the arrow returns to its start each second and does
  // not drift.
  node->runAction(fz::RepeatForever::create(
      fz::Sequence::create(fz::MoveBy::create(0.5f, delta), fz::MoveBy::create(0.5f, -delta))));
}

/// The two arrows of a line icon: turned by `angle`, placed at a and b, swinging outward.
fz::Node* createArrowsIcon(float angle, const fz::Vec2& a, const fz::Vec2& b, const fz::Vec2& swing) {
  fz::Node* icon = createIconNode();
  // A missing picture only drops that arrow; the icon node is still returned.
  if (fz::Sprite* first = createBoardSprite("arrows.png")) {
    first->setAnchorPoint(fz::Vec2(0, 0.5f));
    first->setRotation(angle);
    first->setPosition(a);
    icon->addChild(first);
    runSwing(first, swing);
  }
  if (fz::Sprite* second = createBoardSprite("arrows.png")) {
    // Mirrored and anchored at the opposite edge, so the second arrow extends away from the first;
    // its swing is negated for the same reason.
    second->setFlippedX(true);
    second->setAnchorPoint(fz::Vec2(1, 0.5f));
    second->setRotation(angle);
    second->setPosition(b);
    icon->addChild(second);
    runSwing(second, -swing);
  }
  return icon;
}

/// Runs `animate` (when there is one) and then removes the sprite.
void playAndRemove(fz::Sprite* sprite, fz::Animate* animate) {
  if (animate) {
    sprite->runAction(fz::Sequence::create(animate, fz::RemoveSelf::create()));
  } else {
    // With no animation the sprite still has to go, so it stays as a still picture for 0.5 s.
    sprite->runAction(fz::Sequence::create(fz::DelayTime::create(0.5f), fz::RemoveSelf::create()));
  }
}

bool hasRow(int effect) { return model::effectHasRow(effect); }
bool hasCol(int effect) { return model::effectHasCol(effect); }

}  // namespace

// ----- special elements and icons

Box* SpecialLogic::createSpecialBox(int row, int col, int type, int effect) {
  switch (effect) {
    case model::kEffectRow: return createRowEffects(row, col, type);
    case model::kEffectCol: return createColEffects(row, col, type);
    case model::kEffectBomb: return createBombEffects(row, col, type);
    default: return nullptr;
  }
}

namespace {

// Shared by the three creators. A missing icon is tolerated, but without a box the result is
// nullptr, and an icon already made by the caller is then not attached to anything.
Box* makeSpecial(int row, int col, int type, int effect, fz::Node* icon) {
  Box* box = Box::create(row, col, type);
  if (!box) return nullptr;
  box->setLocalZOrder(kSpecialZOrder);
  box->setBoxEffect(effect);
  // Previews read the temp effect, not the other one: left at 0, previewChained would pass over
  // this piece.
  box->setTempBoxEffect(effect);
  if (icon) {
    // The icon is anchored at its centre, so half the piece's size centres it whatever the size of
    // the picture.
    const fz::Size size = box->getContentSize();
    icon->setPosition(size.width / 2, size.height / 2);
    // Over the piece, not behind it: the mark must be seen at a glance across the board.
    box->addChild(icon, 1);
    box->setSpecialIcon(icon);
  }
  box->showBoxLinked();
  return box;
}

}  // namespace

Box* SpecialLogic::createRowEffects(int row, int col, int type) {
  return makeSpecial(row, col, type, 1, createRowIcon());
}

Box* SpecialLogic::createColEffects(int row, int col, int type) {
  return makeSpecial(row, col, type, 2, createColIcon());
}

Box* SpecialLogic::createBombEffects(int row, int col, int type) {
  return makeSpecial(row, col, type, 3, createBombIcon());
}

fz::Node* SpecialLogic::createRowIcon() {
  // With a 78 cell the arrows start at x = 50.7 and x = 27.3, both at y = 39, and each swings 10
  // outward.
  return createArrowsIcon(0, fz::Vec2(0.65f * kCell, kCell / 2), fz::Vec2(0.35f * kCell, kCell / 2),
                          fz::Vec2(10, 0));
}

fz::Node* SpecialLogic::createColIcon() {
  // The same picture turned a quarter, with the arrows at y = 48.36 and y = 29.64 and the swing
  // along y.
  return createArrowsIcon(-90, fz::Vec2(kCell / 2, 0.62f * kCell), fz::Vec2(kCell / 2, 0.38f * kCell),
                          fz::Vec2(0, 10));
}

fz::Node* SpecialLogic::createBombIcon() {
  fz::Node* icon = createIconNode();
  if (fz::Sprite* bomb = createBoardSprite("bomb_icon.png")) {
    bomb->setPosition(kCell / 2, kCell / 2);
    icon->addChild(bomb);
    // One full turn takes 8 s, and being relative it repeats without a jump.
    bomb->runAction(fz::RepeatForever::create(fz::RotateBy::create(8, 360)));
  }
  return icon;
}

fz::Node* SpecialLogic::createSpecialIcon(int effect) {
  switch (effect) {
    case model::kEffectRow: return createRowIcon();
    case model::kEffectCol: return createColIcon();
    case model::kEffectBomb: return createBombIcon();
    case model::kEffectRowCol: case model::kEffectRowBomb: case model::kEffectColBomb: case model::kEffectRowColBomb:
    case model::kEffectLinesDiagonals: case model::kEffectAll: {
      // Combined effects share one picture: whole row and column icons, each put at the middle of
      // an outer icon, so the result can be placed like a single one.
      fz::Node* icon = createIconNode();
      fz::Node* rowIcon = createRowIcon();
      fz::Node* colIcon = createColIcon();
      rowIcon->setPosition(kCell / 2, kCell / 2);
      colIcon->setPosition(kCell / 2, kCell / 2);
      icon->addChild(rowIcon);
      icon->addChild(colIcon);
      return icon;
    }
    default: return nullptr;
  }
}

// ----- previews

void SpecialLogic::showSelectEffects(int row, int col, int effect, bool clearFirst, int bombNum) {
  // Only the start of a pass should clear. Chained calls pass false, as clearing there would wipe
  // the shadows lit so far and turn back the icons just turned.
  if (clearFirst) hideEffectsArr(false);
  // The preview leaves out the diagonals and the hidden square of effects 5 and 9.
  if (hasRow(effect)) showRowSelectEffects(row, col);
  if (hasCol(effect)) showColSelectEffects(row, col);
  if (model::effectHasBomb(effect) && effect != model::kEffectRowCol) showBombSelectEffects(row, col, bombNum);
}

namespace {

/// A chained element met by a preview: shown once per pass; a line effect crossed by a line of
/// the same direction turns (`turnFrom`: 1 along a row, 2 along a column) and is shown turned.
void previewChained(SpecialLogic* logic, Box* box, int turnFrom) {
  KernelGame* kernel = KernelGame::getInstance();
  if (!box || box->getTempBoxEffect() == 0 || kernel->isShowEffects(box)) return;
  // Recorded before going deeper. Two neighbouring bombs lie in each other's squares, so without
  // this they would call each other without end. hideEffectsArr does not empty this list.
  kernel->pushShowEffects(box);
  int effect = box->getTempBoxEffect();
  // A row sweep along row 4 that meets a row piece at (4, 6) would gain nothing from row 4 again,
  // so the piece turns and lights column 6 instead. A column piece met there keeps its direction.
  if (turnFrom != 0 && effect == turnFrom) {
    box->specialIconChange();
    effect = turnFrom == model::kEffectRow ? model::kEffectCol : model::kEffectRow;
  }
  // A chained bomb is shown with radius 1, whatever bombNum the pass started with.
  logic->showSelectEffects(box->getBoxRow(), box->getBoxCol(), effect, false, 1);
}

}  // namespace

void SpecialLogic::showRowSelectEffects(int row, int col) {
  (void)col;
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  // The walk covers the full row, the starting cell included, and holes do not stop it. The grid
  // and the box are checked separately, since a cell may have one without the other.
  for (int c = 0; c < map->getMapCol(); ++c) {
    if (Grid* grid = map->getGrid(row, c)) grid->showBoxSelectByEffect();
    previewChained(this, map->getBox(row, c), 1);
  }
}

void SpecialLogic::showColSelectEffects(int row, int col) {
  (void)row;
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  for (int r = 0; r < map->getMapRow(); ++r) {
    if (Grid* grid = map->getGrid(r, col)) grid->showBoxSelectByEffect();
    // The 2 marks a column sweep, so here it is column pieces that turn into row ones.
    previewChained(this, map->getBox(r, col), 2);
  }
}

void SpecialLogic::showBombSelectEffects(int row, int col, int bombNum) {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  // The side is 2 * bombNum + 1: radius 1 covers 9 cells and radius 2 covers 25. Positions without
  // a grid are skipped, which trims the square.
  for (int r = row - bombNum; r <= row + bombNum; ++r) {
    for (int c = col - bombNum; c <= col + bombNum; ++c) {
      Grid* grid = map->getGrid(r, c);
      if (!grid) continue;
      grid->showBoxSelectByEffect();
      // A square has no direction, so 0 keeps line pieces met here as they are.
      previewChained(this, map->getBox(r, c), 0);
    }
  }
}

void SpecialLogic::hideEffectsArr(bool onlyShadows) {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      if (Grid* grid = map->getGrid(r, c)) grid->hideBoxSelectByEffect();
      // With onlyShadows the turned icons stay turned while the lighting goes.
      if (onlyShadows) continue;
      if (Box* box = map->getBox(r, c)) box->specialIconRecover();
    }
  }
}

// ----- firing visuals

void SpecialLogic::showEliminateEffects(int row, int col, int effect) {
  // The tests are independent, so a combined effect plays its parts together, each with its own
  // sound.
  if (hasRow(effect)) showRowEliminateEffects(row, col);
  if (hasCol(effect)) showColEliminateEffects(row, col);
  if (model::effectHasDiagonals(effect)) showSlashEliminateEffects(row, col);
  // The visual of the square: not for 5 and 9, whose square neither preview nor visual shows.
  if (model::effectHasBomb(effect) && effect != model::kEffectRowCol && effect != model::kEffectLinesDiagonals)
    showBombEliminateEffects(row, col);
}

void SpecialLogic::showRowEliminateEffects(int row, int col) {
  // The beams cover 800 each way in the same 0.5 s in which the column beams cover 1280, so column
  // beams fly faster.
  addRowEliminateEffects(row, col, 0, fz::Vec2(-800, 0), fz::Vec2(800, 0));
}

void SpecialLogic::showColEliminateEffects(int row, int col) {
  addRowEliminateEffects(row, col, 90, fz::Vec2(0, -1280), fz::Vec2(0, 1280));
}

void SpecialLogic::showSlashEliminateEffects(int row, int col) {
  // One call for each diagonal, which makes four beams and two flashes from the same cell.
  addRowEliminateEffects(row, col, -45, fz::Vec2(-1280, -1280), fz::Vec2(1280, 1280));
  addRowEliminateEffects(row, col, 45, fz::Vec2(-1280, 1280), fz::Vec2(1280, -1280));
}

void SpecialLogic::showBombEliminateEffects(int row, int col) {
  // The sound comes before the checks, so it plays even when the blast cannot be drawn.
  playBoardEffect("bomb.mp3");
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return;
  fz::Sprite* blast = createBoardSprite("bomb_1.png");
  if (!blast) return;
  blast->setPosition(GameMap::getGridPoint(row, col));
  map->getMapNode()->addChild(blast, kEffectZOrder);
  playAndRemove(blast, createBoardAnimate(kBombAnimation, 6, 0.1f));
}

void SpecialLogic::addRowEliminateEffects(int row, int col, float angle, const fz::Vec2& moveA,
                                          const fz::Vec2& moveB) {
  playBoardEffect("row_col.mp3");
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return;
  fz::Node* node = map->getMapNode();
  const fz::Vec2 point = GameMap::getGridPoint(row, col);
  if (fz::Sprite* flash = createBoardSprite("row_col_1.png")) {
    flash->setPosition(point);
    node->addChild(flash, kEffectZOrder);
    playAndRemove(flash, createFrameAnimate("row_col_%d.png", 5, 0.1f));
  }
  // Both beams start at the cell's centre and differ only in direction; each removes itself after
  // its flight.
  for (const fz::Vec2& move : {moveA, moveB}) {
    fz::Sprite* beam = createBoardSprite("row_line.png");
    if (!beam) continue;
    beam->setPosition(point);
    beam->setRotation(angle);
    node->addChild(beam, kBeamZOrder);
    beam->runAction(fz::Sequence::create(fz::MoveBy::create(0.5f, move), fz::RemoveSelf::create()));
  }
}
