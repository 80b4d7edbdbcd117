#include "board/MonsterLogic.h"

#include "board/BoardAnimations.h"
#include "board/BoardEffects.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"

namespace {

constexpr int kMonsterZOrder = 7;
constexpr int kBlinkAnimation = 3;
constexpr int kEatAnimation = 4;

void startBlinking(fz::Node* monster) {
  if (fz::Animate* blink = createBoardAnimate(kBlinkAnimation, 5, 0.1f))
    monster->runAction(fz::RepeatForever::create(fz::Sequence::create(blink, fz::DelayTime::create(1.5f))));
}

}  // namespace

void MonsterLogic::growMonster(Grid* source, int row, int col) {
  GameMap* map = GameMap::getGameMap();
  Grid* target = map ? map->getGrid(row, col) : nullptr;
  if (!map || !source || !source->getMonster() || !map->getMapNode() || !target) {
    // Nothing can grow there (the board no longer matches the plan): touch would otherwise wait
    // for an eating that never comes, so the move ends here.
    fz::logDebug("MonsterLogic: no monster can grow into (%d, %d); the move ends without a spread", row, col);
    KernelGame::getInstance()->setIsCanTouch(true);
    return;
  }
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
  if (fz::Animate* eating = createBoardAnimate(kEatAnimation, 7, 0.1f)) steps.push_back(eating);
  steps.push_back(fz::CallFuncN::create([](fz::Node* node) { startBlinking(node); }));
  monster->runAction(fz::Sequence::create(steps));
}
