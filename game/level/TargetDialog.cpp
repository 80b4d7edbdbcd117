/*
 * Presents the goals of a level and then hands over to play on a fixed timeline, without input
 * from the player. initUI builds the frame and the row of goals and starts one sequence on the
 * frame, which calls moveTarget, drops the frame, and finally calls showNewGuide and removes the
 * dialog. The pictures that fly are copies added to the dialog itself, so they do not fall with
 * the frame. The last one to land tells GameInfo to show its goal display.
 */
#include "level/TargetDialog.h"

#include <algorithm>
#include <string>

#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/LevelCommon.h"
#include "values/LevelData.h"
#include "player/PlayerInfo.h"

TargetDialog* TargetDialog::create() { return fz::createAuto<TargetDialog>(); }

bool TargetDialog::init() {
  // The goals dialog builds its own frame on the plain dimmed window.
  if (!BaseDialog::init()) return false;
  initUI();
  return true;
}

void TargetDialog::initUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mFrame = createSprite("target_frame2.png");
  if (!mFrame) {
    fz::logDebug("TargetDialog: target_frame2.png is missing; the goals show on a bare frame");
    mFrame = fz::Sprite::create();
    mFrame->setContentSize(fz::Size(700, 420));
  }
  // Taken before scaling: the children are placed in the frame's own unscaled units.
  mFrameSize = mFrame->getContentSize();
  mFrame->setPosition(size.width * 0.5f, size.height * 0.5f);
  // Shrinks a wide frame to 800 units but never enlarges one: 1000 wide gives 0.8, 600 wide stays
  // at 1. The check avoids a division by zero.
  if (mFrameSize.width > 0) mFrame->setScale(std::min(1.0f, 800.0f / mFrameSize.width));
  addChild(mFrame);
  addTargetsNode();

  // The flights start at 1.0 s and land at 2.0 s, while the dialog goes at 2.5 s. The second delay
  // has to outlast them, since removing the dialog takes the flyers and their landing callbacks
  // with it.
  mFrame->runAction(fz::Sequence::create(
      fz::DelayTime::create(1.0f), fz::CallFunc::create([this] {
        // Has to run before the row is emptied, because it reads where the pictures stand on
        // screen.
        moveTarget();
        if (mTargetRow) mTargetRow->removeAllChildren();
      }),
      fz::EaseExponentialIn::create(fz::MoveTo::create(0.5f, fz::Vec2(size.width * 0.5f, -300))),
      fz::DelayTime::create(1.0f), fz::CallFunc::create([this] {
        retain();  // the event may replace this window's parent content
        showNewGuide();
        removeFromParent();
        // Balances the retain and may destroy the dialog, so it stays the last step.
        release();
      })));
}

fz::Node* TargetDialog::createTargetNode(int type, int count, fz::Sprite** image) {
  LevelCommon::GoalNodeStyle style;
  style.markY = 20;
  style.labelScale = 0.7f;
  const bool eventMode = LevelCommon::isEventMode();
  // In the event mode both the mark and the count are left out, so the picture stands alone.
  if (eventMode) style.mark.clear();
  return LevelCommon::createGoalNode(type, eventMode ? "" : std::to_string(count), style, image);
}

void TargetDialog::addTargetsNode() {
  if (fz::Sprite* title = createSprite("target_txt.png")) {
    title->setPosition(mFrameSize.width * 0.5f, mFrameSize.height * 0.7f);
    mFrame->addChild(title);
  }
  LevelData* data = PlayerInfo::getInstance()->getCurLevelData();
  if (!data) return;
  mTargetRow = fz::Node::create();
  float x = 0, height = 0;
  for (const Target& t : data->getTargets()) {
    fz::Sprite* image = nullptr;
    fz::Node* node = createTargetNode(t.type, t.count, &image);
    if (!node) continue;
    // Kept in row order, because moveTarget pairs picture i with counter i.
    mTargetSpriteArr.pushBack(image);
    node->setPosition(x, 0);
    mTargetRow->addChild(node);
    // Each node starts 20 units after the one before. Two nodes 100 wide stand at 0 and 120, x
    // ends at 240, and the row is made 270 wide.
    x += node->getContentSize().width + 20;
    height = std::max(height, node->getContentSize().height);
  }
  mTargetRow->setContentSize(fz::Size(x + 30, height));
  mTargetRow->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  mTargetRow->setPosition(mFrameSize.width * 0.5f, mFrameSize.height * 0.5f - 15);
  mFrame->addChild(mTargetRow);
}

void TargetDialog::moveTarget() {
  GameInfo* info = GameScene::getGameInfo();
  if (!info) return;
  std::vector<fz::Vec2> targets = info->getTargetWorldPos();
  const size_t n = std::min(targets.size(), mTargetSpriteArr.size());
  if (n == 0) {
    // With nothing to fly there is no landing to trigger this, so the goal display is shown at
    // once.
    info->showTarget();
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    fz::Sprite* from = mTargetSpriteArr.at(i);
    fz::Sprite* flyer = fz::Sprite::createWithSpriteFrame(from->getSpriteFrame());
    if (!flyer) {
      // If the last copy cannot be made, its landing callback is missing too, so its duty is done
      // here.
      if (i + 1 == n) info->showTarget();
      continue;
    }
    flyer->setGlobalZOrder(2);
    fz::Size s = from->getContentSize();
    // Goes through world space because the picture sits inside the scaled frame while the flyer is
    // a child of the dialog.
    fz::Vec2 start = convertToNodeSpace(from->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f)));
    fz::Vec2 end = convertToNodeSpace(targets[i]);
    flyer->setPosition(start);
    addChild(flyer);
    fz::BezierConfig path;
    // Both control points lie at x = 0, so the path swings towards the left edge. From (300, 600)
    // to (500, 1200) they are (0, 600) and (0, 1200).
    path.controlPoint1 = fz::Vec2(0, start.y);
    path.controlPoint2 = fz::Vec2(0, end.y);
    path.endPosition = end;
    ++mFlyingCount;
    const bool last = i + 1 == n;
    flyer->runAction(fz::Sequence::create(
        fz::EaseIn::create(fz::Spawn::create(fz::BezierTo::create(1.0f, path), fz::RotateBy::create(1.0f, 360)), 2),
        fz::CallFunc::create([this, flyer, last] {
          --mFlyingCount;
          flyer->removeFromParent();
          if (!last) return;
          // Looked up again, as the game may have changed during the second of flight.
          if (GameInfo* live = GameScene::getGameInfo()) live->showTarget();
        })));
  }
}

void TargetDialog::showNewGuide() {
  PlayerInfo* player = PlayerInfo::getInstance();
  LevelData* data = player->getCurLevelData();
  std::string key = "IsHaveGuide" + std::to_string(player->getCurLevel());
  // A tutorial is due when the level has a guide path and its own flag, such as "IsHaveGuide7" for
  // level 7, is not set. In that case the keyboard and the shuffle below are left alone.
  if (data && !LevelCommon::getStoredBool(key, false) && !data->getGuidePath().empty()) {
    fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("showNewGuide");
    return;
  }
  KernelGame::getInstance()->setIsKeyboard(true);
  KernelGame::getInstance()->shuffleIfStuck();  // a board without a link is shuffled
}
