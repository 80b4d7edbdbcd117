/*
 * Builds the window that stands in front of a level and decides whether that level may start. The
 * level number is fixed first, then the frame is filled and the entrance runs; after that, button
 * and key callbacks drive everything. Play and close both have to pass tryBeginClose before they
 * stop the actions of mFrame and run an exit sequence that ends by removing the dialog. When there
 * is no way to play, the closing state is taken back, so the window stays usable.
 */
#include "level/PlayDialog.h"

#include "level/BoardHost.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "level/GameScene.h"
#include "level/LevelCommon.h"
#include "values/LevelData.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/TimeSystem.h"
#include "player/UIManager.h"
#include "screens/LifeDialog.h"

PlayDialog* PlayDialog::create() { return fz::createAuto<PlayDialog>(); }

bool PlayDialog::init() {
  // The stars and the goal pictures are frames of the board's sheets, which the map may not
  // have loaded yet.
  BoardHost::loadBoardSheets();
  if (!GameBaseDialog::init()) return false;
  HostBridge::DialogTount(HostBridge::kMsgPlayDialog);
  // Must be set before initUI, where the level banner and the star lookup both read it.
  mLevel = PlayerInfo::getInstance()->getCurLevel();
  blockBackKey();
  enableKeyListener();
  initUI();
  showUI();
  return true;
}

void PlayDialog::initUI() {
  addLevelNode("win_level.png", mLevel);
  addTargetTitle("target_txt.png", 1.3f);
  addTargetsNode();
  mPlayButton = UIManager::getInstance()->createButton("btn_game_play.png", [this](fz::Ref*) { onPlayClicked(); });
  if (mPlayButton) {
    mPlayButton->setPosition(mFrameSize.width * 0.5f, 130);
    // One round takes two seconds: down to 0.9 and back to full size.
    mPlayButton->runAction(fz::RepeatForever::create(
        fz::Sequence::create(fz::ScaleTo::create(1.0f, 0.9f), fz::ScaleTo::create(1.0f, 1.0f))));
    mFrame->addChild(mPlayButton);
  }
  if (fz::Button* close = UIManager::getInstance()->createButton("btn_coin_close1.png", "btn_coin_close2.png",
                                                                 [this](fz::Ref*) { onCloseClicked(); })) {
    close->setPosition(mFrameSize.width - 50, mFrameSize.height - 100);
    mFrame->addChild(close);
  }
  refreshStar();
}

void PlayDialog::showUI() {
  runDropIn(mFrame);
  mFrame->runAction(fz::Sequence::create(fz::DelayTime::create(0.3f), createSquash()));
}

fz::Node* PlayDialog::createTargetNode(int type, int count) {
  LevelCommon::GoalNodeStyle style;
  return LevelCommon::createGoalNode(type, std::to_string(count), style);
}

void PlayDialog::addTargetsNode() {
  LevelData* data = PlayerInfo::getInstance()->getCurLevelData();
  // Without level data or a goal frame the window still opens, just without goals.
  if (!data || !mTargetFrame) return;
  std::vector<fz::Node*> nodes;
  for (const Target& t : data->getTargets()) nodes.push_back(createTargetNode(t.type, t.count));
  fz::Node* group = LevelCommon::createGoalGrid(nodes);
  group->setPosition(mTargetFrameSize.width * 0.5f - LevelCommon::kGoalGridLeft, mTargetFrameSize.height * 0.5f - 25);
  mTargetFrame->addChild(group);
}

void PlayDialog::refreshStar() {
  // The star record is indexed from zero: level 5 asks for entry 4.
  int stars = PlayerInfo::getInstance()->getStarNumByLevel(mLevel - 1);
  // The second bound keeps the index inside the three star slots. With 2 stars, slots 0 and 1
  // change and slot 2 keeps its empty picture.
  for (int i = 0; i < stars && i < 3; ++i) {
    fz::Sprite* star = mStarArr[i];
    if (!star) continue;
    // This sprite just lends its picture; the star already in the window keeps its place and
    // parent.
    fz::Sprite* full = createSprite("win_star.png");
    if (!full) continue;
    star->setSpriteFrame(full->getSpriteFrame());
    star->setResourceName("win_star.png");
  }
}

void PlayDialog::onPlayClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  PlayerInfo* player = PlayerInfo::getInstance();
  if (player->getLifeNum() >= 1 || TimeSystem::getIsInUnlimitedTime()) {
    replaceScene();
    HostBridge::showGameBanner(true);
    return;
  }
  // Reached with no life and no unlimited time, so a token is not used up while a life would do.
  // With 2 tokens, 1 is stored and the level starts.
  int tokens = LevelCommon::getStoredInt("GiveLife", 0);
  if (tokens >= 1) {
    LevelCommon::setStoredInt("GiveLife", tokens - 1);
    replaceScene();
    return;
  }
  // No way to play now: the lives dialog opens above, and play can be tried again after it.
  if (LifeDialog* lives = LifeDialog::create()) addChild(lives, kDialogZOrder);
  // Undoes tryBeginClose; otherwise the next press of play or close would be turned away.
  setClosing(false);
}

void PlayDialog::replaceScene() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  // An entrance still running would pull the frame against the exit move.
  mFrame->stopAllActions();
  mFrame->runAction(fz::Sequence::create(
      createSquash(), fz::CallFunc::create([this] {
        playEffect("replace_scene.mp3");
        fz::Scene* level = GameScene::createScene();
        if (!level) {
          // The level cannot be built: stay on the map, nothing was charged.
          fz::logDebug("PlayDialog: level %d cannot start", mLevel);
          // The return leaves just this callback, not the sequence: the frame still slides off and
          // the dialog is removed, so the back key has to be given back here.
          releaseBackKey();
          return;
        }
        fz::Director::getInstance()->replaceScene(fz::TransitionFade::create(1.0f, level));
      }),
      fz::MoveTo::create(0.3f, fz::Vec2(size.width + 500, size.height * 0.5f)),
      fz::CallFunc::create([this] { removeFromParent(); })));
}

void PlayDialog::onCloseClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  hideUI();
}

void PlayDialog::hideUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mFrame->stopAllActions();
  mFrame->runAction(fz::Sequence::create(createSquash(), fz::CallFunc::create([] { playEffect("replace_scene.mp3"); }),
                                         fz::MoveTo::create(0.3f, fz::Vec2(size.width * 0.5f, size.height + 500)),
                                         fz::CallFunc::create([this] {
                                           // Released before removal, because removeFromParent may
                                           // destroy the dialog and nothing may use it afterwards.
                                           releaseBackKey();
                                           removeFromParent();
                                         })));
}

void PlayDialog::onKeyReleased(fz::KeyCode, fz::Event* event) { closeOnBackKey(event); }
