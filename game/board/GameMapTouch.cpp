// Linking by touch: the board layer's three touch handlers, the intents they call with the cell
// under the finger, and the link those build. Where a link may start, whether it may grow into a
// cell (a same-coloured neighbour in one of eight directions, not through walls, not already
// linked), whether releasing it is a move and which effect it fires are the board model's rules,
// asked on the board's state read once when the gesture starts; this file keeps how the link looks
// and sounds: the linked elements pulse, a line joins them, a tone rises with the length, and the
// effect the link fires shows on its last element.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSnapshot.h"
#include "board/BoardSprite.h"
#include "board/GameMap.h"
#include "board/model/BoardRules.h"
#include "board/KernelGame.h"
#include "board/PropLogic.h"
#include "engine/action/Actions.h"
#include "engine/core/Event.h"

namespace {

constexpr int kLinkLineZOrder = 5;
constexpr int kToneCount = 15;

}  // namespace

// ----------------------------------------------------------------------------- handlers

bool GameMap::onTouchBegan(fz::Touch* touch, fz::Event*) {
  return touchBeganAt(mMapNode ? mMapNode->convertTouchToNodeSpace(touch) : touch->getLocation());
}

void GameMap::onTouchMoved(fz::Touch* touch, fz::Event*) {
  touchMovedAt(mMapNode ? mMapNode->convertTouchToNodeSpace(touch) : touch->getLocation());
}

void GameMap::onTouchEnded(fz::Touch* touch, fz::Event*) {
  touchEndedAt(mMapNode ? mMapNode->convertTouchToNodeSpace(touch) : touch->getLocation());
}

bool GameMap::touchBeganAt(const fz::Vec2& point) {
  KernelGame* kernel = KernelGame::getInstance();
  if (!kernel->getIsCanTouch()) return false;
  holdLinkState();
  // No second gesture may start while this one lasts.
  int row = 0, col = 0;
  const bool onStart = findLinkStartAt(point, row, col);
  if (onStart) kernel->setIsCanTouch(false);
  if (onStart && boardListener().selectedBooster() == -1 && isTouchInGuide(point)) startLinkAt(row, col);
  return true;
}

void GameMap::touchMovedAt(const fz::Vec2& point) {
  if (!isTouchInGuide(point) || boardListener().selectedBooster() != -1) return;
  int row = 0, col = 0;
  if (mLinkBoxArr.empty()) {
    // A drag may start on empty space and enter an element later.
    if (findLinkStartAt(point, row, col)) startLinkAt(row, col);
    return;
  }
  if (findNeighbourAt(point, row, col)) growLinkInto(row, col);
}

void GameMap::touchEndedAt(const fz::Vec2& point) {
  KernelGame* kernel = KernelGame::getInstance();
  kernel->setIsCanTouch(true);
  if (boardListener().selectedBooster() != -1 && isTouchInGuide(point)) {
    if (boardListener().boosterMayFire() && KernelGame::getInstance()->getPropLogic()->isCanUseProp(point)) {
      hideFinger();
      kernel->setIsCanTouch(false);
      KernelGame::getInstance()->getPropLogic()->useProp();
    }
    dropLinkState();
    return;
  }
  if (!releaseLink()) cancelLink();
  dropLinkState();
}

// ----------------------------------------------------------------------------- hit tests

bool GameMap::isTouchInSprite(const Box* box, const fz::Vec2& point) {
  if (!box) return false;
  const fz::Vec2 p = box->getPosition();
  return fz::Rect(p.x - 35, p.y + 4, 70, 70).containsPoint(point);
}

bool GameMap::findLinkStartAt(const fz::Vec2& point, int& row, int& col) {
  for (int r = 0; r < mMapRow; ++r) {
    for (int c = 0; c < mMapCol; ++c) {
      if (!isTouchInSprite(getBox(r, c), point) || !model::isLinkStart(linkState(), r, c)) continue;
      row = r;
      col = c;
      return true;
    }
  }
  return false;
}

bool GameMap::findNeighbourAt(const fz::Vec2& point, int& row, int& col) const {
  const Box* last = getLastBox();
  if (!last) return false;
  for (const auto& d : model::kDirOffsets) {
    const int r = last->getBoxRow() + d[0], c = last->getBoxCol() + d[1];
    if (!isTouchInSprite(getBox(r, c), point)) continue;
    row = r;
    col = c;
    return true;
  }
  return false;
}

// ----------------------------------------------------------------------------- intents

model::Link GameMap::currentLink() const {
  model::Link link;
  link.reserve(mLinkBoxArr.size());
  for (const Box* box : mLinkBoxArr) link.push_back(model::Pos{int8_t(box->getBoxRow()), int8_t(box->getBoxCol())});
  return link;
}

void GameMap::holdLinkState() {
  mLinkState = snapshotBoard(this);
  // A board played without goals (a map opened on its own) never runs out of moves.
  if (!boardListener().goals()) mLinkState.goals.moves = std::numeric_limits<int32_t>::max();
  mLinkStateHeld = true;
}

const model::BoardState& GameMap::linkState() {
  if (!mLinkStateHeld) {
    holdLinkState();
    mLinkStateHeld = false;
  }
  return mLinkState;
}

bool GameMap::startLinkAt(int row, int col) {
  Box* box = getBox(row, col);
  if (!mLinkBoxArr.empty() || !box) return false;
  // The link's rules are asked on one reading of the board from its start to its end (a finger's
  // gesture has read it already when it came down).
  const bool readHere = !mLinkStateHeld;
  if (readHere) holdLinkState();
  if (!model::isLinkStart(mLinkState, row, col)) {
    if (readHere) dropLinkState();  // no link holds it: the next intent reads the board again
    return false;
  }
  hideFinger();
  pushBackBox(box);
  KernelGame::getInstance()->touchBegin();
  return true;
}

bool GameMap::growLinkInto(int row, int col) {
  Box* box = getBox(row, col);
  if (mLinkBoxArr.empty() || !box) return false;
  const model::Pos to{int8_t(row), int8_t(col)};
  const model::Link link = currentLink();
  const model::BoardState& s = linkState();
  // Whether the rules allow a step from the last cell into this one, whatever the link holds.
  if (!model::canGrowLink(s, model::Link{link.back()}, to)) return false;
  if (link.size() >= 2 && link[link.size() - 2] == to) {
    takeBackLastCell();
  } else if (model::canGrowLink(s, link, to)) {
    pushBackBox(box);
  }
  if (!mLinkBoxArr.empty()) KernelGame::getInstance()->touchMoved();
  return true;
}

void GameMap::takeBackLastCell() { popBackBox(); }

bool GameMap::releaseLink() {
  if (!isValidLinkGuide() || !model::isLegalMove(linkState(), currentLink())) return false;
  KernelGame* kernel = KernelGame::getInstance();
  kernel->touchEnd(true);
  kernel->setIsCanTouch(false);
  eliminateBox();
  refreshMove();
  dropLinkState();
  return true;
}

void GameMap::cancelLink() {
  if (boardListener().guideRunning()) boardListener().showGuideFinger();
  KernelGame* kernel = KernelGame::getInstance();
  kernel->touchEnd(false);
  const bool hadLink = !mLinkBoxArr.empty();
  clearBox();
  // The link's preview counted its elements as if they were to pop; a dropped link pops nothing,
  // so the counts go back to rest with it (from the now empty link).
  if (hadLink) kernel->setEliminateBox();
  showBoxArrSpecialIcon();
  dropLinkState();
}

// ----------------------------------------------------------------------------- the link

void GameMap::pushBackBox(Box* box) {
  if (!box || std::find(mLinkBoxArr.begin(), mLinkBoxArr.end(), box) != mLinkBoxArr.end()) return;
  box->showBoxLinked();
  mLinkBoxArr.push_back(box);
  showLinkLine();
  playSoundEffect();
  if (box->getBoxEffect() != 0) mEffectsBoxArr.push_back(box);
}

void GameMap::popBackBox() {
  if (mLinkBoxArr.empty()) return;
  playSoundEffect();  // the tone of the length before the step back
  Box* last = mLinkBoxArr.back();
  last->hideBoxLinked();
  hideLinkLine();
  mLinkBoxArr.pop_back();
  if (last->getBoxEffect() != 0 && !mEffectsBoxArr.empty()) mEffectsBoxArr.pop_back();
}

void GameMap::showLinkLine() {
  if (mLinkBoxArr.size() < 2 || !mMapNode) return;
  const Box* prev = mLinkBoxArr[mLinkBoxArr.size() - 2];
  const Box* last = mLinkBoxArr.back();
  const float dx = float(last->getBoxCol() - prev->getBoxCol());
  const float dy = float(last->getBoxRow() - prev->getBoxRow());
  // A missing picture still takes a slot, so every segment keeps exactly one line entry.
  fz::Sprite* line = createBoardSprite("link_line_1.png");
  if (!line) line = fz::Sprite::create();
  line->setAnchorPoint(fz::Vec2(0.5f, 0));
  line->setPosition(getGridPoint(prev->getBoxRow(), prev->getBoxCol()));
  line->setRotation(90 - std::atan2(dy, dx) * 180 / 3.1415927f);
  line->setScaleY(std::sqrt(dx * dx + dy * dy));
  fz::Animation* animation = fz::Animation::create();
  animation->setDelayPerUnit(0.25f);
  char name[32];
  for (int i = 1; i <= 4; ++i) {
    std::snprintf(name, sizeof name, "link_line_%d.png", i);
    if (fz::SpriteFrame* frame = getBoardFrame(name)) animation->addSpriteFrame(frame);
  }
  if (!animation->getFrames().empty())
    line->runAction(fz::RepeatForever::create(fz::Animate::create(animation)));
  if (boardListener().guideRunning()) line->setGlobalZOrder(2);
  mMapNode->addChild(line, kLinkLineZOrder);
  mLinkLineArr.pushBack(line);
}

void GameMap::hideLinkLine() {
  if (mLinkLineArr.empty()) return;
  mLinkLineArr.back()->removeFromParent();
  mLinkLineArr.popBack();
}

void GameMap::clearLinkLine() {
  for (fz::Sprite* line : mLinkLineArr) line->removeFromParent();
  mLinkLineArr.clear();
}

std::string GameMap::getLinkSoundName(int length) {
  // The tone rises to the fifteenth element and falls again; from 30 on the formula would name
  // tones that do not exist, so those lengths keep the lowest one.
  int tone = length <= kToneCount ? length : 2 * kToneCount - length;
  if (tone < 1) tone = 1;
  char name[32];
  std::snprintf(name, sizeof name, "connect_%d.mp3", tone);
  return name;
}

void GameMap::playSoundEffect() { playBoardEffect(getLinkSoundName(int(mLinkBoxArr.size()))); }

// ----------------------------------------------------------------------------- effects

void GameMap::adjustEffect() {
  mTempEffectsBoxArr.clear();
  showBoxArrSpecialIcon();
  hideLinkBoxArrSpecialIcon();
  Box* last = getLastBox();
  if (!last) return;
  mTempEffectsBoxArr.push_back(last);
  const model::LinkEffect fired = model::linkEffect(linkState(), currentLink());
  if (fired.effect == 0) return;
  last->setTempBoxEffect(fired.effect);
  last->setBombNum(fired.bombNum);
  last->showTempSpecialIcon();
}

void GameMap::showBoxArrSpecialIcon() {
  for (int r = 0; r < mMapRow; ++r) {
    for (int c = 0; c < mMapCol; ++c) {
      Box* box = getBox(r, c);
      if (!box) continue;
      box->showSpecialIcon();
      box->hideTempSpecialIcon();
      box->setBombNum(1);
      box->setTempBoxEffect(box->getBoxEffect());
    }
  }
}

void GameMap::hideLinkBoxArrSpecialIcon() {
  for (Box* box : mLinkBoxArr) {
    box->hideSpecialIcon();
    box->setTempBoxEffect(0);
  }
}

void GameMap::clearBox() {
  for (Box* box : mLinkBoxArr) box->hideBoxLinked();
  mLinkBoxArr.clear();
  mEffectsBoxArr.clear();
  mTempEffectsBoxArr.clear();
  clearLinkLine();
}

void GameMap::eliminateBox() {
  KernelGame::getInstance()->startEliminate();
  mLinkBoxArr.clear();
  mEffectsBoxArr.clear();
  mTempEffectsBoxArr.clear();
  clearLinkLine();
}

// ----------------------------------------------------------------------------- tutorial

bool GameMap::isTouchInGuide(const fz::Vec2& point) const {
  if (mGuidePath.empty()) return true;
  for (const Coord& cell : mGuidePath) {
    if (isTouchInSprite(getBox(cell.row, cell.col), point)) return true;
    Grid* grid = getGrid(cell.row, cell.col);
    if (grid && !grid->getIsBlank() && grid->getMonster() &&
        grid->getMonster()->getBoundingBox().containsPoint(point))
      return true;
  }
  return false;
}

bool GameMap::isValidLinkGuide() const {
  if (mGuidePath.empty()) return true;
  if (mLinkBoxArr.size() != mGuidePath.size()) return false;
  const Box* first = mLinkBoxArr.front();
  const Box* last = mLinkBoxArr.back();
  return first->getBoxRow() == mGuidePath.front().row && first->getBoxCol() == mGuidePath.front().col &&
         last->getBoxRow() == mGuidePath.back().row && last->getBoxCol() == mGuidePath.back().col;
}

void GameMap::clearGuide() { mGuidePath.clear(); }

void GameMap::hideFinger() { boardListener().hideGuideFinger(); }

void GameMap::refreshMove() {
  boardListener().moveSpent();
}
