// What an element does during a move: its linked look, the preview icon of a combined effect,
// its fall through the cells the refill queued, and its removal. The fall and the removal hand
// the elimination cycle's token back from the animation callbacks that end them.
#include <string>

#include "board/BoardAnimations.h"
#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/SpecialLogic.h"
#include "engine/action/Actions.h"

namespace {

constexpr int kRemovalZOrder = 12;
constexpr float kRemovalFrameDelay = 0.08f;

void showFrame(Box* box, const std::string& name) {
  if (fz::SpriteFrame* frame = getBoardFrame(name)) box->setSpriteFrame(frame);
}

}  // namespace

void Box::standOnCell() {
  // Stopping the actions may cut off a slide (the shuffle gives touch back while its pieces still
  // move): an element with no fall queued then stands where its cell is, not where it stopped.
  if (mMovePoints.empty()) setPosition(GameMap::getBoxPoint(mBoxRow, mBoxCol));
}

void Box::showBoxLinked() {
  stopAllActions();
  standOnCell();
  if (mBoxType != kPeanutType) showFrame(this, KernelGame::getImageOfBoxSelect(mBoxType));
  if (boardListener().reducedMotion()) return;  // the linked picture alone marks the link
  runAction(fz::RepeatForever::create(
      fz::Sequence::create(fz::EaseSineIn::create(fz::ScaleTo::create(0.5f, 0.95f, 1.05f)),
                           fz::EaseSineOut::create(fz::ScaleTo::create(0.5f, 1.05f, 0.95f)))));
}

void Box::hideBoxLinked() {
  stopAllActions();
  standOnCell();
  showFrame(this, KernelGame::getImageNameByType(mBoxType));
  if (boardListener().reducedMotion()) {
    setScale(1.0f);  // still, at rest: nothing waits on this squash
    return;
  }
  runAction(fz::Sequence::create(fz::EaseSineIn::create(fz::ScaleTo::create(0.2f, 1.2f, 0.8f)),
                                 fz::EaseElasticOut::create(fz::ScaleTo::create(1.5f, 1.0f, 1.0f))));
}

void Box::showTempSpecialIcon() {
  hideTempSpecialIcon();
  fz::Node* icon = SpecialLogic::createSpecialIcon(mTempBoxEffect);
  if (!icon) return;
  const fz::Size size = getContentSize();
  icon->setPosition(size.width / 2, size.height / 2);
  addChild(icon, 1);  // over the piece, like the special's own mark
  mTempSpecialIcon = icon;
}

void Box::hideTempSpecialIcon() {
  if (!mTempSpecialIcon) return;
  mTempSpecialIcon->removeFromParent();
  mTempSpecialIcon = nullptr;
}

void Box::specialIconChange() {
  if (!mSpecialIcon) return;
  mSpecialIcon->runAction(fz::RotateTo::create(0.2f, 90));
  mIsIconTurned = true;
}

void Box::specialIconRecover() {
  if (!mIsIconTurned) return;
  if (mSpecialIcon) mSpecialIcon->runAction(fz::RotateTo::create(0.2f, 0));
  mIsIconTurned = false;
}

void Box::move(const CycleWait::Token& landed) {
  if (mMovePoints.empty()) {
    landed.giveBack();
    return;
  }
  // Every step of one element takes the same time; elements bound for higher rows are slower.
  const float step = 0.04f + 0.01f * float(mBoxRow);
  std::vector<fz::FiniteTimeAction*> parts;
  for (const fz::Vec2& cell : mMovePoints)
    parts.push_back(fz::MoveTo::create(step, GameMap::getBoxPoint(int(cell.x), int(cell.y))));
  parts.push_back(fz::CallFunc::create([landed] { landed.giveBack(); }));
  // The landing squash comes after the token that the cycle waits on, so leaving it out changes
  // no timing the rules see.
  if (!boardListener().reducedMotion()) {
    parts.push_back(fz::EaseSineIn::create(fz::ScaleTo::create(0.2f, 1.2f, 0.8f)));
    parts.push_back(fz::EaseElasticOut::create(fz::ScaleTo::create(1.5f, 1.0f, 1.0f)));
  }
  runAction(fz::Sequence::create(parts));
  mMovePoints.clear();
}

void Box::playEliminateAnimation(bool withSound, const CycleWait::Token& removed, const model::PopGoal& counts,
                                 bool jam) {
  if (withSound) playBoardEffect("eliminate.mp3");
  if (mTempBoxEffect != 0) KernelGame::getInstance()->showEliminateEffects(mBoxRow, mBoxCol, mTempBoxEffect);
  if (KernelGame::isBearBoxType(mBoxType)) {
    eliminateBear(removed, counts);
  } else {
    eliminateBox(removed, counts, jam);
  }
}

void Box::eliminateBox(const CycleWait::Token& removed, const model::PopGoal& counts, bool jam) {
  GameMap* map = GameMap::getGameMap();
  fz::Node* node = map ? map->getMapNode() : nullptr;
  // Every route off the board (the bottom, a link, anything else that pops it) passes here once,
  // so the supply of new peanuts sees the board's true count and goes on until the goal is met.
  if (mBoxType == kPeanutType) {
    addPeanutsOnBoard(-1);
  }
  const fz::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
  removeAllChildren();
  mSpecialIcon = nullptr;
  mTempSpecialIcon = nullptr;
  mBearLabel = nullptr;
  setVisible(false);

  fz::RefPtr<Box> self(this);
  const int row = mBoxRow, col = mBoxCol;
  auto removal = fz::CallFunc::create([self, jam, removed, row, col] {
    self->removeFromParent();
    if (!removed.giveBack()) return;  // its cycle was dropped
    if (jam) {
      if (EliminateLogic* l = KernelGame::getInstance()->getEliminateLogic()) l->playJamLaid(row, col);
    }
  });

  // The sprite that plays the removal; without a board to draw on, the callback still runs.
  fz::Sprite* puff = fz::Sprite::create();
  fz::Vec2 point = GameMap::getGridPoint(mBoxRow, mBoxCol);
  if (mBoxType == kPeanutType && node) {
    if (fz::Node* exit = node->getChildByTag(GameMap::kHuaShengTag + mBoxCol)) point = exit->getPosition();
  }
  puff->setPosition(point);
  if (node) {
    node->addChild(puff, kRemovalZOrder);
  } else if (getParent()) {
    getParent()->addChild(puff, kRemovalZOrder);
  } else {
    removal->update(1);
    return;
  }
  const int frames = KernelGame::isSodaBoxType(mBoxType) ? 7 : 6;
  fz::FiniteTimeAction* animation = nullptr;
  if (!jam) {
    animation = createBoardAnimate(KernelGame::getAnimationTypeByBoxType(mBoxType), frames,
                                                        kRemovalFrameDelay);
    // A missing animation keeps its time, so the board moves on at the same pace.
    if (!animation) animation = fz::DelayTime::create(float(frames) * kRemovalFrameDelay);
  }
  if (jam) {
    puff->runAction(fz::Sequence::create(removal, fz::FadeOut::create(2), fz::RemoveSelf::create()));
  } else if (mBoxType == kPeanutType) {
    puff->runAction(fz::Sequence::create(animation, removal, fz::Hide::create(), fz::RemoveSelf::create()));
  } else {
    puff->runAction(fz::Sequence::create(animation, removal, fz::FadeOut::create(2), fz::RemoveSelf::create()));
  }

  if (counts.type >= 0) {
    boardListener().collected(world, counts.type);
    boardListener().goalProgress(counts.type, 1);
  }
}

void Box::eliminateBear(const CycleWait::Token& removed, const model::PopGoal& counts) {
  hideTempSpecialIcon();
  fz::RefPtr<Box> self(this);
  runAction(fz::Sequence::create(fz::ScaleTo::create(0.5f, 1.2f), fz::ScaleTo::create(0.5f, 1.0f),
                                 fz::CallFunc::create([self, removed, counts] {
                                   if (!removed.giveBack()) return;
                                   self->finishBear(counts);
                                 })));
}

void Box::finishBear(const model::PopGoal& counts) {
  if (!counts.leaves) {
    hideBoxLinked();
    recoverBearLabel();
    return;
  }
  // The bear is free: it counts for its goal and leaves its cell to the refill.
  if (counts.type >= 0) {
    boardListener().goalShown(counts.type, 1);
    boardListener().goalProgress(counts.type, 1);
  }
  if (GameMap* map = GameMap::getGameMap()) {
    if (Grid* grid = map->getGrid(mBoxRow, mBoxCol)) grid->setIsCanMove(true);
    if (map->getBox(mBoxRow, mBoxCol) == this) map->setBox(mBoxRow, mBoxCol, nullptr);
  }
  removeFromParent();
}
