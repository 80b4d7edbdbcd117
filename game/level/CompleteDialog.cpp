#include "level/CompleteDialog.h"

#include <memory>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Event.h"
#include "engine/scene/Sprite.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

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
  PlayerInfo* player = PlayerInfo::getInstance();
  auto finish = [this] {
    retain();
    removeFromParent();
    if (GameInfo* info = GameScene::getGameInfo()) info->showMoveRewards();
    release();
  };
  addChild(word);
  if (player->getReducedMotion()) {
    // The same 3.5 s in place: the word fades in and out at the centre instead of falling.
    word->setPosition(size.width * 0.5f, size.height * 0.5f);
    word->setOpacity(0);
    word->runAction(fz::Sequence::create(fz::FadeIn::create(2.0f), fz::DelayTime::create(1.0f),
                                         fz::FadeOut::create(0.5f), fz::CallFunc::create(finish)));
  } else {
    word->setPosition(size.width * 0.5f, size.height + 400);
    word->runAction(fz::Sequence::create(
        fz::EaseBounceOut::create(fz::MoveTo::create(2.0f, fz::Vec2(size.width * 0.5f, size.height * 0.5f))),
        fz::DelayTime::create(1.0f),
        fz::EaseExponentialIn::create(fz::MoveTo::create(0.5f, fz::Vec2(size.width * 0.5f, -300))),
        fz::CallFunc::create(finish)));
  }
  if (player->getQuickCelebrations()) {
    // A tap ends the banner as its last step does: the rewards start at once. The listener sits on
    // the word, above the dialog's own swallowing layer, so it hears the tap first.
    auto* skip = fz::EventListenerTouchOneByOne::create();
    skip->setSwallowTouches(true);
    fz::Node* wordNode = word;
    auto skipped = std::make_shared<bool>(false);
    skip->onTouchBegan = [wordNode, finish, skipped](fz::Touch*, fz::Event*) {
      if (!*skipped) {
        *skipped = true;
        // Ended from the word's own action in this frame, not from inside the dispatch.
        wordNode->stopAllActions();
        wordNode->runAction(fz::CallFunc::create(finish));
      }
      return true;
    };
    fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(skip, word);
  }
  HostBridge::DialogTount(HostBridge::kMsgCompleteDialog);
  return true;
}
