// What a hit did to a cell, as the cycle's plan decided it: a wall lost a life, a cover gave way
// (package, cowhide, a layer of sugar, a caught monster, a layer of syrup). The cell's flags
// change at once, so the refill that follows sees the freed cell; the cover's picture plays its
// animation on the board and removes itself, and the goal display hears of a cover that went.
#include <cstdio>

#include "board/BoardAnimations.h"
#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "board/PropLogic.h"
#include "board/model/MoveResult.h"
#include "engine/action/Actions.h"

namespace {

// Animation numbers of the catalogue.
constexpr int kSyrup1Animation = 0, kSyrup2Animation = 1, kPackageAnimation = 22, kSugar1Animation = 23,
              kCowhideAnimation = 27, kLine1Animation = 30, kLine2Animation = 31, kThawAnimation = 34;

void reportGoal(int type) {
  boardListener().goalShown(type, 1);
  boardListener().goalProgress(type, 1);
}

/// Plays the cover's animation (when its frames exist) on the sprite, then removes it.
void playAndRemove(fz::Node* sprite, int animation, int count, float delay) {
  if (!sprite) return;
  sprite->runAction(fz::Sequence::create(animateOrWait(animation, count, delay), fz::RemoveSelf::create()));
}

}  // namespace

bool Grid::playHit(const model::Event& e) {
  switch (e.kind) {
    case model::EventKind::WallHit: playWallHit(e.a, e.b); return true;
    case model::EventKind::PackageGone: playPackageGone(e.a != 0); return true;
    case model::EventKind::CowhideGone: playCowhideGone(e.a != 0); return true;
    case model::EventKind::SugarHit: playSugarHit(e.a); return true;
    case model::EventKind::SyrupHit: playSyrupHit(e.a); return true;
    case model::EventKind::MonsterCaught: playMonsterCaught(e.b != 0, e.a != 0); return true;
    default: return false;
  }
}

void Grid::playPackageGone(bool freed) {
  if (!mPackage) return;
  playBoardEffect("package.mp3");
  playAndRemove(mPackage, kPackageAnimation, 6, 0.1f);
  mPackage = nullptr;
  if (freed) {
    mIsCanLink = true;
    mIsCanMove = true;
  }
  reportGoal(model::kPackage);
}

void Grid::playCowhideGone(bool mayMove) {
  if (!mCowhide) return;
  playAndRemove(mCowhide, kCowhideAnimation, 6, 0.1f);
  mCowhide = nullptr;
  if (mayMove) mIsCanMove = true;
  reportGoal(model::kCowhide);
}

void Grid::playSugarHit(int layersLeft) {
  if (!mSugar) return;
  if (layersLeft >= 1) {
    // The topmost layer is the child tagged with the number of layers there were.
    const int was = layersLeft + 1;
    playAndRemove(mSugar->getChildByTag(was), kSugar1Animation + was - 1, 6, 0.1f);
    mSugarLife = layersLeft;
    return;
  }
  playAndRemove(mSugar, kSugar1Animation, 6, 0.1f);
  mSugar = nullptr;
  mSugarLife = 0;
  mIsCanLink = true;
  mIsCanMove = true;
  reportGoal(model::kSugar1);
}

void Grid::playSyrupHit(int layersLeft) {
  if (!mSyrup) return;
  if (layersLeft >= 1) {
    mSyrup->setSpriteFrame(getBoardFrame("syrup1.png"));
    if (fz::Sprite* peel = createBoardSprite("syrup2-1.png")) {
      peel->setPosition(mSyrup->getPosition());
      if (mSyrup->getParent()) mSyrup->getParent()->addChild(peel, mSyrup->getLocalZOrder());
      playAndRemove(peel, kSyrup2Animation, 6, 0.1f);
    }
    mSyrupLife = layersLeft;
    return;
  }
  playAndRemove(mSyrup, kSyrup1Animation, 6, 0.1f);
  mSyrup = nullptr;
  mSyrupLife = 0;
  reportGoal(model::kSyrup1);
}

void Grid::playMonsterCaught(bool frozen, bool lastIce) {
  if (!mMonster) return;
  KernelGame* kernel = KernelGame::getInstance();
  kernel->setIsEliminateMonster(true);
  mIsCanLink = true;
  mIsCanMove = true;
  if (frozen && mIce) {
    // A frozen monster: the ice breaks first and the monster is caught when it has.
    fz::Sprite* ice = mIce;
    mIce = nullptr;
    kernel->getPropLogic()->breakIce();
    if (lastIce) kernel->setIsHaveIce(false);
    fz::RefPtr<Grid> self(this);
    ice->runAction(fz::Sequence::create(animateOrWait(kThawAnimation, 6, 0.05f),
                                        fz::CallFunc::create([self] { self->eliminateMonster(); }),
                                        fz::RemoveSelf::create()));
  } else {
    eliminateMonster();
  }
}

void Grid::eliminateMonster() {
  if (!mMonster) return;
  playBoardEffect("monster_die.mp3");
  fz::Sprite* monster = mMonster;
  mMonster = nullptr;
  const fz::Vec2 world =
      monster->getParent() ? monster->getParent()->convertToWorldSpace(monster->getPosition()) : monster->getPosition();
  boardListener().collected(world, model::kMonster);
  boardListener().goalProgress(model::kMonster, 1);
  monster->removeFromParent();
  if (GameMap* map = GameMap::getGameMap()) map->removeMonster(this);
}

void Grid::playWallHit(int edge, int lifeLeft) {
  // The wall on that edge that has not taken this hit yet (a cell holds one wall per edge).
  LineBarrier* line = nullptr;
  for (LineBarrier* l : mLineArr) {
    if (l->getLineDir() == edge && l->getLife() > lifeLeft) {
      line = l;
      break;
    }
  }
  if (!line) return;
  fz::RefPtr<LineBarrier> keep(line);
  line->setLife(lifeLeft);
  if (lifeLeft >= 1) {
    line->runAction(fz::Sequence::create(animateOrWait(kLine2Animation, 4, 0.1f), fz::CallFunc::create([keep] {
      if (fz::SpriteFrame* frame = getBoardFrame("single_line.png")) keep->setSpriteFrame(frame);
    })));
    return;
  }
  // The wall is gone for the rules at once; its picture goes when its animation ends.
  removeLine(line);
  playAndRemove(line, kLine1Animation, 4, 0.1f);
}

void Grid::removeLine(LineBarrier* line) { mLineArr.eraseObject(line); }
