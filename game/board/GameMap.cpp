/*
 * Loads a level's map file into a board layer and keeps the cells and elements placed on it. A
 * successful init makes the layer the live board, with a centred board node that the tiles and
 * exit markers hang from. The two arrays start empty and are filled through the setters, which
 * like the getters check coordinates against the map's real size. Cells are reference-counted by
 * their slots, while element slots are plain pointers.
 */
#include "board/GameMap.h"

#include "board/BoardSnapshot.h"
#include "board/BoardSprite.h"
#include "board/KernelGame.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/TmxReader.h"
#include "engine/scene/TmxMapNode.h"

GameMap* GameMap::mGameMap = nullptr;

GameMap* GameMap::create(const std::string& file) {
  auto* map = new GameMap();
  // The live-board pointer is set only at the end of init, so deleting a board that failed leaves
  // an earlier live one registered.
  if (!map->init(file)) {
    delete map;
    return nullptr;
  }
  map->autorelease();
  return map;
}

bool GameMap::init(const std::string& file) {
  if (!fz::Layer::init()) return false;
  mMapFile = file;
  clearGrid();

  fz::TmxMapInfo& info = mMapInfo;
  info = fz::TmxMapInfo{};
  if (!fz::loadTmxFile(file, info)) {
    fz::logDebug("board %s cannot be read: the level does not start", file.c_str());
    return false;
  }
  // The cell and element arrays, and every mask of the rules, are 9 x 9.
  if (info.width < 1 || info.height < 1 || info.width > kMaxCols || info.height > kMaxRows) {
    fz::logDebug("board %s is %d x %d cells; a board has 1 to %d columns and 1 to %d rows: the level does not start",
                 file.c_str(), info.width, info.height, kMaxCols, kMaxRows);
    return false;
  }
  mMapRow = info.height;
  mMapCol = info.width;

  fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  mMapNode = fz::Node::create();
  mMapNode->setContentSize(fz::Size(mMapCol * kCellSize, mMapRow * kCellSize));
  mMapNode->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  mMapNode->setPosition(visible.width / 2, visible.height / 2);
  addChild(mMapNode);

  // The tile layers are the board's background, under everything the game adds. A map whose
  // tiles cannot be drawn still gives a board.
  if (fz::Node* tiles = fz::TmxMapNode::create(file, info)) {
    mTileMap = tiles;
    mMapNode->addChild(tiles, -1);
  }
  // The board's own touch handlers: linking (GameMapTouch.cpp).
  auto* listener = fz::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](fz::Touch* t, fz::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](fz::Touch* t, fz::Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](fz::Touch* t, fz::Event* e) { onTouchEnded(t, e); };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  mGameMap = this;
  return true;
}

GameMap::~GameMap() {
  clearGrid();
  mMonsterArr.clear();
  mLinkLineArr.clear();
  // A newer board may have registered itself before this one is destroyed, and its pointer must
  // survive.
  if (mGameMap == this) mGameMap = nullptr;
}

bool GameMap::isValidCoord(int row, int col) const {
  return row >= 0 && row < mMapRow && col >= 0 && col < mMapCol;
}

bool GameMap::isValidCoord(const fz::Vec2& cell) const {
  // The casts truncate toward zero, so -0.5 would pass as row 0 without the sign tests.
  return isValidCoord(int(cell.x), int(cell.y)) && cell.x >= 0 && cell.y >= 0;
}

Grid* GameMap::getGrid(int row, int col) const {
  // The stride is kMaxCols even on narrower maps: cell (2, 3) is slot 2 * 9 + 3 = 21.
  return isValidCoord(row, col) ? mGridArr[size_t(row * kMaxCols + col)] : nullptr;
}

Box* GameMap::getBox(int row, int col) const {
  return isValidCoord(row, col) ? mBoxArr[size_t(row * kMaxCols + col)] : nullptr;
}

bool GameMap::setGrid(int row, int col, Grid* grid) {
  if (!isValidCoord(row, col)) return false;
  Grid*& slot = mGridArr[size_t(row * kMaxCols + col)];
  if (slot == grid) return true;
  // The slot takes its own reference before giving up the old one; a null grid just empties it.
  if (grid) grid->retain();
  if (slot) slot->release();
  slot = grid;
  return true;
}

bool GameMap::setBox(int row, int col, Box* box) {
  if (!isValidCoord(row, col)) return false;
  // No reference is taken, so the slot must be cleared or replaced before its element is
  // destroyed.
  mBoxArr[size_t(row * kMaxCols + col)] = box;
  return true;
}

fz::Vec2 GameMap::getGridPoint(int row, int col) {
  // Row 2, column 3 gives (273, 195); getBoxPoint gives (273, 156), half a cell lower.
  return fz::Vec2((float(col) + 0.5f) * kCellSize, (float(row) + 0.5f) * kCellSize);
}

fz::Vec2 GameMap::getBoxPoint(int row, int col) {
  return fz::Vec2((float(col) + 0.5f) * kCellSize, float(row) * kCellSize);
}

bool GameMap::isWin() const { return snapshotBoard(this).isAllJam(); }

void GameMap::pushBackMonster(Grid* grid) {
  if (grid && !mMonsterArr.contains(grid)) mMonsterArr.pushBack(grid);
}

void GameMap::removeMonster(Grid* grid) {
  if (grid) mMonsterArr.eraseObject(grid);
}

void GameMap::clearGrid() {
  for (Grid*& slot : mGridArr) {
    if (slot) slot->release();
    slot = nullptr;
  }
  // Only the pointers are dropped here; the element nodes stay children of the board node.
  mBoxArr.fill(nullptr);
}

void GameMap::addHuaSheng() {
  if (!mMapNode) return;
  for (int c = 0; c < mMapCol; ++c) {
    int r = 0;
    // Climbs past blank cells without an element. With rows 0 and 1 blank in column 3, r stops at
    // 2 and the marker goes to (273, 131).
    for (; r < mMapRow; ++r) {
      Grid* grid = getGrid(r, c);
      if (getBox(r, c) || !grid || !grid->getIsBlank()) break;
    }
    if (r == mMapRow) continue;  // holes from bottom to top: no exit
    // Replaces the column's earlier marker, so repeated calls do not stack sprites.
    mMapNode->removeChildByTag(kHuaShengTag + c);
    fz::Sprite* exit = createBoardSprite("qh_qiaokeli.png");
    if (!exit) continue;
    exit->setPosition((float(c) + 0.5f) * kCellSize, float(r) * kCellSize - 25);
    mMapNode->addChild(exit, kHuaShengZOrder, kHuaShengTag + c);
  }
}
