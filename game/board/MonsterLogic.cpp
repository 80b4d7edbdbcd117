#include "board/MonsterLogic.h"

#include "board/BoardAnimations.h"
#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSnapshot.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/model/BoardRules.h"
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

bool MonsterLogic::monsterIsCanMoveOfOne(int row, int col, int i) {
  GameMap* map = GameMap::getGameMap();
  return map && model::monsterCanStep(snapshotBoard(map), row, col, i);
}

bool MonsterLogic::monsterIsCanMoveOfFour(int row, int col) {
  GameMap* map = GameMap::getGameMap();
  return map && model::monsterCanStepAny(snapshotBoard(map), row, col);
}

std::vector<Grid*> MonsterLogic::findMoveMonsters() {
  std::vector<Grid*> out;
  GameMap* map = GameMap::getGameMap();
  if (!map) return out;
  for (const model::Pos& p : model::spreadingMonsters(snapshotBoard(map))) out.push_back(map->getGrid(p.row, p.col));
  return out;
}

bool MonsterLogic::moveMonster() {
  KernelGame* kernel = KernelGame::getInstance();
  GameMap* map = GameMap::getGameMap();
  // A catch this move, or ice on the board, keeps every monster where it is.
  const model::Event* spread = nullptr;
  model::MoveResult result;
  if (map && !kernel->getIsEliminateMonster() && !kernel->getIsHaveIce()) {
    // Which monster grows where is the model's pick, with the game's generator.
    model::BoardState state = snapshotBoard(map);
    model::spreadMonster(state, &result);
    adoptGenerator(state);
    for (const model::Event& e : result.events)
      if (e.kind == model::EventKind::MonsterSpread) spread = &e;
  }
  if (!spread) {
    kernel->setIsCanTouch(true);
    KernelGame::getInstance()->shuffleIfStuck();
    return false;
  }
  Grid* source = map->getGrid(spread->a / model::kMaxCols, spread->a % model::kMaxCols);
  growMonster(source, spread->row, spread->col);
  boardListener().monsterSpread();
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
  if (fz::Animate* eating = createBoardAnimate(kEatAnimation, 7, 0.1f)) steps.push_back(eating);
  steps.push_back(fz::CallFuncN::create([](fz::Node* node) { startBlinking(node); }));
  monster->runAction(fz::Sequence::create(steps));
}
