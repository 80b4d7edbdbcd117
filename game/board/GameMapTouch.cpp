// Linking by touch: the board layer's three touch handlers and the link they build. A link grows
// from its end onto a same-coloured neighbour in any of eight directions (not through walls),
// steps back when the finger returns to the last-but-one element, and is released as a move
// when it holds three or more elements. While it is drawn the linked elements pulse, a line joins
// them, a tone rises with the length and the effects they carry are combined on the last one.
#include <cmath>
#include <cstdio>

#include "board/BoardEffects.h"
#include "board/BoardListener.h"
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
  // No second gesture may start while this one lasts.
  if (isTouchInBox(point)) kernel->setIsCanTouch(false);
  if (boardListener().selectedBooster() == -1 && isTouchInGuide(point)) pushBackFirstBox(point);
  return true;
}

void GameMap::touchMovedAt(const fz::Vec2& point) {
  if (!isTouchInGuide(point) || boardListener().selectedBooster() != -1) return;
  if (mLinkBoxArr.empty()) {
    pushBackFirstBox(point);  // a drag may start on empty space and enter an element later
    return;
  }
  Box* candidate = isTouchAroundOfLastBox(point);
  if (!candidate || !KernelGame::isSameTypeOfTwoBox(candidate, getLastBox())) return;
  if (isTouchInPenultLinkBox(candidate)) {
    popBackBox();
  } else {
    pushBackBox(candidate);
  }
  if (!mLinkBoxArr.empty()) KernelGame::getInstance()->touchMoved();
}

void GameMap::touchEndedAt(const fz::Vec2& point) {
  KernelGame* kernel = KernelGame::getInstance();
  kernel->setIsCanTouch(true);
  if (boardListener().selectedBooster() != -1 && isTouchInGuide(point)) {
    if ((boardListener().boosterMayFire() && KernelGame::getInstance()->getPropLogic()->isCanUseProp(point))) {
      hideFinger();
      kernel->setIsCanTouch(false);
      KernelGame::getInstance()->getPropLogic()->useProp();
    }
    return;
  }
  // A board with no moves left takes no link: the drawn link is dropped like a short one.
  const Goals* goals = boardListener().goals();
  const bool movesLeft = !goals || goals->moves > 0;
  if (mLinkBoxArr.size() >= 3 && isValidLinkGuide() && movesLeft) {
    kernel->touchEnd(true);
    kernel->setIsCanTouch(false);
    eliminateBox();
    refreshMove();
    return;
  }
  if (boardListener().guideRunning()) boardListener().showGuideFinger();
  kernel->touchEnd(false);
  const bool hadLink = !mLinkBoxArr.empty();
  clearBox();
  // The link's preview counted its elements as if they were to pop; a dropped link pops nothing,
  // so the counts go back to rest with it (from the now empty link).
  if (hadLink) kernel->setEliminateBox();
  showBoxArrSpecialIcon();
}

// ----------------------------------------------------------------------------- hit tests

bool GameMap::isTouchInSprite(const Box* box, const fz::Vec2& point) {
  if (!box) return false;
  const fz::Vec2 p = box->getPosition();
  return fz::Rect(p.x - 35, p.y + 4, 70, 70).containsPoint(point);
}

Box* GameMap::isTouchInBox(const fz::Vec2& point) const {
  for (int r = 0; r < mMapRow; ++r) {
    for (int c = 0; c < mMapCol; ++c) {
      Box* box = getBox(r, c);
      Grid* grid = getGrid(r, c);
      if (!box || !grid || !isTouchInSprite(box, point)) continue;
      if (grid->getIsCanLink() && box->getBoxType() != Box::kPeanutType) return box;
    }
  }
  return nullptr;
}

Box* GameMap::isTouchAroundOfLastBox(const fz::Vec2& point) const {
  Box* last = getLastBox();
  if (!last) return nullptr;
  const int row = last->getBoxRow(), col = last->getBoxCol();
  for (int d = 0; d < 8; ++d) {
    const int r = row + mDirectionArr[d][0], c = col + mDirectionArr[d][1];
    Box* box = getBox(r, c);
    Grid* grid = getGrid(r, c);
    if (!box || !grid || !isTouchInSprite(box, point) || !grid->getIsCanLink()) continue;
    return isCanLinkInDirection(fz::Vec2(float(row), float(col)), d) ? box : nullptr;
  }
  return nullptr;
}

bool GameMap::isTouchInPenultLinkBox(const Box* box) const {
  return mLinkBoxArr.size() >= 2 && mLinkBoxArr[mLinkBoxArr.size() - 2] == box;
}

bool GameMap::isBoxAlreadyPushed(const Box* box) const {
  for (Box* b : mLinkBoxArr)
    if (b == box) return true;
  return false;
}

// ----------------------------------------------------------------------------- the link

void GameMap::pushBackFirstBox(const fz::Vec2& point) {
  Box* box = isTouchInBox(point);
  if (!box) return;
  hideFinger();
  pushBackBox(box);
  KernelGame::getInstance()->touchBegin();
}

void GameMap::pushBackBox(Box* box) {
  if (!box || isBoxAlreadyPushed(box)) return;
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
  mEffectCount.fill(0);
  for (Box* box : mEffectsBoxArr) {
    const int effect = box->getBoxEffect();
    if (effect >= 0 && effect < 4) ++mEffectCount[size_t(effect)];
  }
  if (mEffectsBoxArr.empty()) return;
  last->setTempBoxEffect(getCompoundEffectsType());
  if (mEffectCount[model::kEffectBomb] >= 1) last->setBombNum(mEffectCount[model::kEffectBomb]);
  last->showTempSpecialIcon();
}

int GameMap::getCompoundEffectsType() const {
  return model::compoundEffect(mEffectCount[model::kEffectRow], mEffectCount[model::kEffectCol],
                               mEffectCount[model::kEffectBomb]);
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
