// What a hit does to a cell: its walls lose lives and the first cover that applies gives way
// (package, cowhide, a layer of sugar, a caught monster, a layer of syrup). The model changes at
// once, so the refill that follows sees the freed cell; the cover's picture plays its animation
// on the board and removes itself.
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
  fz::Animate* animate = createBoardAnimate(animation, count, delay);
  fz::FiniteTimeAction* first = animate ? static_cast<fz::FiniteTimeAction*>(animate)
                                        : fz::DelayTime::create(float(count) * delay);
  sprite->runAction(fz::Sequence::create(first, fz::RemoveSelf::create()));
}

}  // namespace

void Grid::playEliminateAnimation(bool byEffect, bool skipSugar) {
  GameMap* map = GameMap::getGameMap();
  if (byEffect && mPackage) {
    playBoardEffect("package.mp3");
    playAndRemove(mPackage, kPackageAnimation, 6, 0.1f);
    mPackage = nullptr;
    if (!mMonster) {
      mIsCanLink = true;
      mIsCanMove = true;
    }
    reportGoal(model::kPackage);
    return;
  }
  if (mCowhide) {
    playAndRemove(mCowhide, kCowhideAnimation, 6, 0.1f);
    mCowhide = nullptr;
    Box* box = map ? map->getBox(mGridRow, mGridCol) : nullptr;
    if (!box || !KernelGame::isBearBoxType(box->getBoxType())) mIsCanMove = true;
    reportGoal(model::kCowhide);
    return;
  }
  if (mSugar && !skipSugar) {
    if (mSugarLife >= 2) {
      // The topmost layer is the child tagged with the number of layers left.
      playAndRemove(mSugar->getChildByTag(mSugarLife), kSugar1Animation + mSugarLife - 1, 6, 0.1f);
      --mSugarLife;
      return;
    }
    playAndRemove(mSugar, kSugar1Animation, 6, 0.1f);
    mSugar = nullptr;
    mSugarLife = 0;
    mIsCanLink = true;
    mIsCanMove = true;
    reportGoal(model::kSugar1);
    return;
  }
  if (mMonster) {
    KernelGame* kernel = KernelGame::getInstance();
    kernel->setIsEliminateMonster(true);
    mIsCanLink = true;
    mIsCanMove = true;
    if (mIce) {
      // A frozen monster: the ice breaks first and the monster is caught when it has.
      fz::Sprite* ice = mIce;
      mIce = nullptr;
      if (!kernel->getPropLogic()->breakIce()) kernel->setIsHaveIce(false);
      fz::RefPtr<Grid> self(this);
      fz::Animate* thaw = createBoardAnimate(kThawAnimation, 6, 0.05f);
      fz::FiniteTimeAction* first = thaw ? static_cast<fz::FiniteTimeAction*>(thaw) : fz::DelayTime::create(0.3f);
      ice->runAction(fz::Sequence::create(first, fz::CallFunc::create([self] { self->eliminateMonster(); }),
                                          fz::RemoveSelf::create()));
    } else {
      eliminateMonster();
    }
  }
  if (!mSugar && mSyrup) {
    if (mSyrupLife >= 2) {
      mSyrup->setSpriteFrame(getBoardFrame("syrup1.png"));
      if (fz::Sprite* peel = createBoardSprite("syrup2-1.png")) {
        peel->setPosition(mSyrup->getPosition());
        if (mSyrup->getParent()) mSyrup->getParent()->addChild(peel, mSyrup->getLocalZOrder());
        playAndRemove(peel, kSyrup2Animation, 6, 0.1f);
      }
      --mSyrupLife;
      return;
    }
    playAndRemove(mSyrup, kSyrup1Animation, 6, 0.1f);
    mSyrup = nullptr;
    mSyrupLife = 0;
    reportGoal(model::kSyrup1);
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

namespace {

void hitWall(Grid* grid, LineBarrier* line, int delta) {
  fz::RefPtr<LineBarrier> keep(line);
  line->setLife(line->getLife() + delta);
  if (line->getLife() >= 1) {
    fz::Animate* animate = createBoardAnimate(kLine2Animation, 4, 0.1f);
    fz::FiniteTimeAction* first = animate ? static_cast<fz::FiniteTimeAction*>(animate) : fz::DelayTime::create(0.4f);
    line->runAction(fz::Sequence::create(first, fz::CallFunc::create([keep] {
      if (fz::SpriteFrame* frame = getBoardFrame("single_line.png")) keep->setSpriteFrame(frame);
    })));
    return;
  }
  // The wall is gone for the rules at once; its picture goes when its animation ends.
  grid->removeLine(line);
  playAndRemove(line, kLine1Animation, 4, 0.1f);
}

}  // namespace

void Grid::eliminateLine(int delta) {
  fz::RefVector<LineBarrier> walls = mLineArr;
  for (LineBarrier* line : walls) hitWall(this, line, delta);
}

void Grid::eliminateLineByDir(int dir, int delta) {
  fz::RefVector<LineBarrier> walls = mLineArr;
  for (LineBarrier* line : walls)
    if (line->getLineDir() == dir) hitWall(this, line, delta);
}

void Grid::removeLine(LineBarrier* line) { mLineArr.eraseObject(line); }
