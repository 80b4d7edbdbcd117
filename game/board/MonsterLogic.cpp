#include "board/MonsterLogic.h"

#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random48.h"
#include "level/GameInfo.h"
#include "player/UIManager.h"

namespace {

constexpr int kMonsterZOrder = 7;
constexpr int kBlinkAnimation = 3;
constexpr int kEatAnimation = 4;

void startBlinking(fz::Node* monster) {
  if (fz::Animate* blink = UIManager::getInstance()->createAnimate(kBlinkAnimation, 5, 0.1f))
    monster->runAction(fz::RepeatForever::create(fz::Sequence::create(blink, fz::DelayTime::create(1.5f))));
}

}  // namespace

bool MonsterLogic::monsterIsCanMoveOfOne(int row, int col, int i) {
  GameMap* map = GameMap::getGameMap();
  if (!map || i < 0 || i > 3) return false;
  const int direction = GameMap::mFourDirection[i];
  const int r = row + GameMap::mDirectionArr[direction][0];
  const int c = col + GameMap::mDirectionArr[direction][1];
  Grid* grid = map->getGrid(r, c);
  Box* box = map->getBox(r, c);
  if (!grid || !box || box->getBoxType() == Box::kPeanutType || grid->getCowhide()) return false;
  if (!grid->getIsCanLink() || !grid->getIsCanMove()) return false;
  return map->isCanLinkInDirection(fz::Vec2(float(row), float(col)), direction);
}

bool MonsterLogic::monsterIsCanMoveOfFour(int row, int col) {
  for (int i = 0; i < 4; ++i)
    if (monsterIsCanMoveOfOne(row, col, i)) return true;
  return false;
}

std::vector<Grid*> MonsterLogic::findMoveMonsters() {
  std::vector<Grid*> out;
  GameMap* map = GameMap::getGameMap();
  if (!map) return out;
  for (Grid* grid : map->getMonsterArr()) {
    if (!grid->getMonster() || grid->getIce() || grid->getPackage()) continue;
    if (monsterIsCanMoveOfFour(grid->getGridRow(), grid->getGridCol())) out.push_back(grid);
  }
  return out;
}

bool MonsterLogic::moveMonster() {
  KernelGame* kernel = KernelGame::getInstance();
  std::vector<Grid*> movers;
  // A catch this move, or ice on the board, keeps every monster where it is.
  if (!kernel->getIsEliminateMonster() && !kernel->getIsHaveIce()) movers = findMoveMonsters();
  if (movers.empty()) {
    kernel->setIsCanTouch(true);
    KernelGame::getInstance()->shuffleIfStuck();
    return false;
  }
  Grid* source = movers[size_t(fz::Random48::below(long(movers.size())))];
  const int row = source->getGridRow(), col = source->getGridCol();
  int i = int(fz::Random48::below(4));
  while (!monsterIsCanMoveOfOne(row, col, i)) i = int(fz::Random48::below(4));
  const int direction = GameMap::mFourDirection[i];
  growMonster(source, row + GameMap::mDirectionArr[direction][0], col + GameMap::mDirectionArr[direction][1]);
  if (GameInfo* info = GameInfo::getGameInfo()) info->addMonsterTarget();
  return true;
}

void MonsterLogic::growMonster(Grid* source, int row, int col) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !source || !source->getMonster() || !map->getMapNode()) return;
  Grid* target = map->getGrid(row, col);
  if (!target) return;
  fz::Sprite* monster = createBoardSprite("monster_blink_1.png");
  if (!monster) {
    // No picture: the cell is still taken, so the board stays consistent with the rules.
    fz::logDebug("MonsterLogic: the new monster at (%d, %d) has no picture", row, col);
    monster = fz::Sprite::create();
  }
  monster->setPosition(source->getMonster()->getPosition());
  map->getMapNode()->addChild(monster, kMonsterZOrder);
  target->setIsCanLink(false);
  target->setIsCanMove(false);
  target->setMonster(monster);
  map->pushBackMonster(target);

  fz::RefPtr<Grid> cell(target);
  auto eat = fz::CallFunc::create([cell, row, col] {
    GameMap* live = GameMap::getGameMap();
    if (!live) return;
    // The eaten element is gone without counting for any goal.
    if (Box* box = live->getBox(row, col)) {
      box->stopAllActions();
      box->removeFromParent();
      live->setBox(row, col, nullptr);
    }
    KernelGame::getInstance()->setIsCanTouch(true);
    KernelGame::getInstance()->shuffleIfStuck();
  });
  std::vector<fz::FiniteTimeAction*> steps;
  steps.push_back(fz::DelayTime::create(0.5f));
  steps.push_back(fz::Spawn::create(fz::MoveTo::create(0.4f, GameMap::getGridPoint(row, col)),
                                    fz::ScaleTo::create(0.4f, 1.1f)));
  steps.push_back(eat);
  steps.push_back(fz::ScaleTo::create(0.4f, 1.0f));
  steps.push_back(fz::CallFunc::create([] { playBoardEffect("monster_eat.mp3"); }));
  if (fz::Animate* eating = UIManager::getInstance()->createAnimate(kEatAnimation, 7, 0.1f)) steps.push_back(eating);
  steps.push_back(fz::CallFuncN::create([](fz::Node* node) { startBlinking(node); }));
  monster->runAction(fz::Sequence::create(steps));
}
