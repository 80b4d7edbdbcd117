/*
 * Sets a board cell's starting state and controls how its covers show. Sugar closes the cell at
 * once but stays parentless until map setup places it, while the shadow joins the board node here,
 * hidden, and is then only toggled. The guide pair raises the covers and later resets them to 0.
 */
#include "board/Grid.h"

#include <string>

#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"

Grid* Grid::create(int row, int col) { return fz::createAuto<Grid>(row, col); }

bool Grid::init(int row, int col) {
  mGridRow = row;
  mGridCol = col;
  return true;
}

void Grid::pushBackLine(LineBarrier* line) {
  if (line) mLineArr.pushBack(line);
}

void Grid::addSugar(int life) {
  fz::Sprite* sugar = createBoardSprite("sugar1.png");
  mSugar = sugar;
  mSugarLife = life;
  // Set before the picture check, so a missing picture still leaves the cell closed.
  mIsCanLink = false;
  mIsCanAddBox = false;
  mIsCanMove = false;
  if (!sugar) return;
  fz::Size size = sugar->getContentSize();
  for (int i = 2; i <= life; ++i) {
    fz::Sprite* layer = createBoardSprite("sugar" + std::to_string(i) + ".png");
    if (!layer) continue;
    layer->setPosition(size.width / 2, size.height / 2 + 5);
    // The tag lets playSugarHit find the top layer: life 3 gives children 2 and 3, and the first
    // hit removes 3.
    sugar->addChild(layer, i, i);
  }
}

void Grid::addBoxShadow() {
  // A repeated call keeps the existing shadow.
  if (mIsBlank || mBoxShadow) return;
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return;
  fz::Sprite* shadow = createBoardSprite("box_shadow.png");
  if (!shadow) return;
  shadow->setPosition(map->getGridPoint(mGridRow, mGridCol));
  shadow->setVisible(false);
  map->getMapNode()->addChild(shadow, 1);
  mBoxShadow = shadow;
}

void Grid::showBoxSelectByEffect() {
  if (mBoxShadow) mBoxShadow->setVisible(true);
}

void Grid::hideBoxSelectByEffect() {
  if (mBoxShadow) mBoxShadow->setVisible(false);
}

void Grid::showGuideState() {
  if (mPackage) mPackage->setGlobalZOrder(4);
  if (mCowhide) mCowhide->setGlobalZOrder(4);
  if (mIce) mIce->setGlobalZOrder(4);
  if (mSugar) {
    mSugar->setGlobalZOrder(2);
    // Tags start at 2, so layers 2 to 4 get 4 to 6, above the base's 2.
    for (fz::Node* layer : mSugar->getChildren()) layer->setGlobalZOrder(float(layer->getTag() + 2));
  }
  if (mMonster) mMonster->setGlobalZOrder(2);
  if (mSyrup) mSyrup->setGlobalZOrder(1);
  if (mGuoJiang) mGuoJiang->setGlobalZOrder(1);
}

void Grid::hideGuideState() {
  for (fz::Sprite* s : {mPackage, mCowhide, mIce, mMonster, mSyrup, mGuoJiang}) {
    if (s) s->setGlobalZOrder(0);
  }
  if (mSugar) {
    mSugar->setGlobalZOrder(0);
    for (fz::Node* layer : mSugar->getChildren()) layer->setGlobalZOrder(0);
  }
}
