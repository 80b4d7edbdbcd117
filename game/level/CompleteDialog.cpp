#include "level/CompleteDialog.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "player/HostBridge.h"

CompleteDialog* CompleteDialog::create() { return fz::createAuto<CompleteDialog>(); }

bool CompleteDialog::init() {
  if (!BaseDialog::init()) return false;
  playEffect("target.mp3");
  blockBackKey();
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  fz::Sprite* word = createSprite("complete.png");
  if (!word) {
    // The banner's timing drives the end of the level: it runs with nothing to show.
    fz::logDebug("CompleteDialog: complete.png is missing; the banner runs empty");
    word = fz::Sprite::create();
  }
  word->setPosition(size.width * 0.5f, size.height + 400);
  addChild(word);
  word->runAction(fz::Sequence::create(
      fz::EaseBounceOut::create(fz::MoveTo::create(2.0f, fz::Vec2(size.width * 0.5f, size.height * 0.5f))),
      fz::DelayTime::create(1.0f),
      fz::EaseExponentialIn::create(fz::MoveTo::create(0.5f, fz::Vec2(size.width * 0.5f, -300))),
      fz::CallFunc::create([this] {
        retain();
        removeFromParent();
        if (GameInfo* info = GameScene::getGameInfo()) info->showMoveRewards();
        release();
      })));
  HostBridge::DialogTount(HostBridge::kMsgCompleteDialog);
  return true;
}
