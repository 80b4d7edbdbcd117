#include "board/ResetLogic.h"

#include <algorithm>

#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random48.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "level/GameInfo.h"

namespace {

constexpr int kNoticeZOrder = 69888;

}  // namespace

std::vector<Coord> ResetLogic::scanOrder(const GameMap* map, long start) {
  std::vector<Coord> order;
  const int rows = map->getMapRow(), cols = map->getMapCol();
  if (rows <= 0 || cols <= 0) return order;
  const long s = start < 0 ? -start : start;
  for (int i = 0; i < rows; ++i) {
    const int r = int((s + i) % rows);
    for (int j = 0; j < cols; ++j) order.emplace_back(r, int((s + j) % cols));
  }
  return order;
}

void ResetLogic::setFixed(int row, int col) {
  if (row >= 0 && row < 9 && col >= 0 && col < 9) mFixedMask[size_t(row)][size_t(col)] = 1;
}

std::vector<Coord> ResetLogic::findLinkBoxPath(long start, bool sameColour, bool linkable) const {
  GameMap* map = GameMap::getGameMap();
  if (!map) return {};
  auto usable = [map, linkable](int r, int c) {
    Grid* grid = map->getGrid(r, c);
    if (!grid || !map->getBox(r, c)) return false;
    return grid->getIsCanMove() || (linkable && grid->getIsCanLink());
  };
  for (const Coord& x : scanOrder(map, start)) {
    if (!usable(x.row, x.col)) continue;
    std::vector<Coord> result{x};
    const Box* centre = map->getBox(x.row, x.col);
    for (int d = 0; d < 8; ++d) {
      const int r = x.row + GameMap::mDirectionArr[d][0], c = x.col + GameMap::mDirectionArr[d][1];
      if (!map->isValidCoord(r, c) || !usable(r, c)) continue;
      if (sameColour && !KernelGame::isSameTypeOfTwoBox(centre, map->getBox(r, c))) continue;
      if (!map->isCanLinkInDirection(fz::Vec2(float(x.row), float(x.col)), d)) continue;
      result.emplace_back(r, c);
      if (result.size() == 3) return result;
    }
  }
  return {};
}

std::vector<Coord> ResetLogic::findThreeSameBoxType(long start) const {
  GameMap* map = GameMap::getGameMap();
  if (!map) return {};
  std::array<std::vector<Coord>, 5> byColour;
  for (const Coord& at : scanOrder(map, start)) {
    Grid* grid = map->getGrid(at.row, at.col);
    Box* box = map->getBox(at.row, at.col);
    if (!grid || !box || !grid->getIsCanMove() || !KernelGame::isJellyBoxType(box->getBoxType())) continue;
    std::vector<Coord>& list = byColour[size_t(getIndexByBoxType(box->getBoxType()))];
    list.push_back(at);
    if (list.size() == 3) return list;
  }
  return {};
}

bool ResetLogic::isResetGame() {
  if (!GameMap::getGameMap()) return false;
  if (!findLinkBoxPath(fz::Random48::lrand48(), true, true).empty()) return true;
  showResetIcon();
  return false;
}

void ResetLogic::showResetIcon() {
  KernelGame::getInstance()->setIsCanTouch(false);
  mIsResetting = true;
  const fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  fz::Node* parent = GameInfo::getGameInfo();
  if (!parent) parent = GameMap::getGameMap();
  if (!parent) {
    resetGame();
    mIsResetting = false;
    KernelGame::getInstance()->setIsCanTouch(true);
    return;
  }
  // Without its picture the notice keeps its timing, so touch comes back when it would.
  fz::Node* notice = fz::Sprite::create("no_move.png");
  if (!notice) notice = fz::Node::create();
  notice->setPosition(visible.width / 2, visible.height + 300);
  parent->addChild(notice, kNoticeZOrder);
  notice->runAction(fz::Sequence::create(
      fz::MoveTo::create(0.5f, fz::Vec2(visible.width / 2, visible.height / 2)), fz::DelayTime::create(2),
      fz::EaseExponentialIn::create(fz::MoveTo::create(0.5f, fz::Vec2(visible.width / 2, -300))),
      fz::CallFunc::create([this] { resetGame(); }), fz::DelayTime::create(0.2f),
      fz::CallFuncN::create([this](fz::Node* node) {
        mIsResetting = false;
        KernelGame::getInstance()->setIsCanTouch(true);
        node->removeFromParent();
      })));
}

void ResetLogic::resetGame() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  clearFixedMask();
  const std::vector<Coord> link = findLinkBoxPath(fz::Random48::lrand48(), false, false);
  const std::vector<Coord> same = findThreeSameBoxType(fz::Random48::lrand48());
  if (link.size() != 3 || same.size() != 3) {
    fz::logDebug("ResetLogic: no %s on the board; the shuffle leaves it as it is",
                 link.size() != 3 ? "three movable cells in a link shape" : "three movable jelly of one colour");
    return;
  }
  const int type = map->getBox(same[0].row, same[0].col)->getBoxType();
  for (size_t k = 0; k < 3; ++k) {
    setFixed(link[k].row, link[k].col);
    setFixed(same[k].row, same[k].col);
    if (std::find(link.begin(), link.end(), same[k]) != link.end()) continue;
    for (const Coord& target : link) {
      Box* there = map->getBox(target.row, target.col);
      if (there && there->getBoxType() != type) {
        swapBox(target.row, target.col, same[k].row, same[k].col);
        break;
      }
    }
  }
  const int rows = map->getMapRow(), cols = map->getMapCol();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const long d = fz::Random48::lrand48();  // drawn for settled cells too
      if (isFixed(i, j)) continue;
      const int r = int((i + d) % rows), c = int((j + d) % cols);
      if (!isFixed(r, c)) swapBox(i, j, r, c);
    }
  }
}

void ResetLogic::swapBox(int r1, int c1, int r2, int c2) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->isValidCoord(r1, c1) || !map->isValidCoord(r2, c2)) return;
  Box* a = map->getBox(r1, c1);
  Box* b = map->getBox(r2, c2);
  Grid* ga = map->getGrid(r1, c1);
  Grid* gb = map->getGrid(r2, c2);
  const bool moveA = ga && ga->getIsCanMove(), moveB = gb && gb->getIsCanMove();
  if (!a && !b) {
    setFixed(r1, c1);
    setFixed(r2, c2);
    return;
  }
  if (!a || !b) {
    // An element never moves into an empty cell: holes and cleared cells stay empty.
    if (!a) {
      setFixed(r1, c1);
      if (!moveB) setFixed(r2, c2);
    } else {
      setFixed(r2, c2);
      if (!moveA) setFixed(r1, c1);
    }
    return;
  }
  if (!moveA || !moveB) {
    if (!moveA) setFixed(r1, c1);
    if (!moveB) setFixed(r2, c2);
    return;
  }
  setFixed(r1, c1);
  setFixed(r2, c2);
  if (a == b) return;
  map->setBox(r1, c1, b);
  map->setBox(r2, c2, a);
  a->setBoxRow(r2);
  a->setBoxCol(c2);
  b->setBoxRow(r1);
  b->setBoxCol(c1);
  a->runAction(fz::MoveTo::create(0.5f, GameMap::getBoxPoint(r2, c2)));
  b->runAction(fz::MoveTo::create(0.5f, GameMap::getBoxPoint(r1, c1)));
}
