#include "level/PauseDialog.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "level/ComfortSwitch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "events/SpringEvent.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/LevelCommon.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/TimeSystem.h"
#include "player/UIManager.h"
#include "screens/LevelsScene.h"

PauseDialog* PauseDialog::create() { return fz::createAuto<PauseDialog>(); }

bool PauseDialog::init() {
  if (!PauseBaseDialog::init()) return false;
  HostBridge::gamePause();
  HostBridge::showNative("start", 52);
  enableKeyListener();
  blockBackKey();
  initUI();
  showUI();
  return true;
}

void PauseDialog::initUI() {
  // The column of buttons hangs under the ribbon: lift the whole window so it sits centred.
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mFrame->setPosition(size.width * 0.5f, size.height * 0.5f + 160);
  addTitleNode("pause.png");
  // The ribbon alone is the window's frame; a panel behind it gathers the title, the ribbon and
  // the buttons into one window over the board, and the small ribbon carries the level played.
  if (fz::Sprite* panel = createSprite("win_frame.png")) {
    fz::Size ps = panel->getContentSize();
    // Tall enough for the two rows of comfort switches under the buttons.
    panel->setScale(460 / ps.width, 930 / ps.height);
    panel->setPosition(mFrameSize.width * 0.5f, -185);
    mFrame->addChild(panel, -1);
  }
  char level[32];
  std::snprintf(level, sizeof level, "Level %d", PlayerInfo::getInstance()->getCurLevel());
  if (fz::Label* label = fz::Label::createWithTTF(level, "w9_BG.TTF", 34)) {
    label->setTextColor(fz::Color4B(255, 255, 255, 255));
    label->enableOutline(fz::Color4B(176, 42, 102, 255), 3);
    label->setPosition(mFrameSize.width * 0.5f, 98);
    mFrame->addChild(label, 1);
  }
  struct Choice {
    const char* normal;
    const char* pressed;
    float y;
    void (PauseDialog::*handler)();
  };
  // The ribbon carries the title; resume, restart and menu stand in a column under it.
  const Choice choices[3] = {{"resume.png", "resume2.png", -90, &PauseDialog::onCloseClicked},
                             {"restart.png", "restart2.png", -230, &PauseDialog::onAgainClicked},
                             {"menu.png", "menu2.png", -370, &PauseDialog::onMenuClicked}};
  for (const Choice& c : choices) {
    auto handler = c.handler;
    fz::Button* b = UIManager::getInstance()->createButton(c.normal, c.pressed, [this, handler](fz::Ref*) { (this->*handler)(); });
    if (!b) continue;
    b->setPosition(mFrameSize.width * 0.5f, c.y);
    mFrame->addChild(b);
  }
  // The comfort switches under the column, three to a row: what shows on the board first, then
  // the ways to play and the battery saver.
  const ComfortSwitch::Kind kinds[6] = {ComfortSwitch::Kind::ReducedMotion, ComfortSwitch::Kind::QuickCelebrations,
                                        ComfortSwitch::Kind::Hints,         ComfortSwitch::Kind::TapToLink,
                                        ComfortSwitch::Kind::OneSwitch,     ComfortSwitch::Kind::BatterySaver};
  for (int i = 0; i < 6; ++i) {
    if (fz::Button* b = ComfortSwitch::create(kinds[i])) {
      b->setPosition(mFrameSize.width * 0.5f + float(i % 3 - 1) * 110.0f, -480.0f - float(i / 3) * 96.0f);
      mFrame->addChild(b);
    }
  }
  HostBridge::DialogTount(HostBridge::kMsgPauseDialog);
}

void PauseDialog::showUI() {
  mFrame->runAction(fz::Sequence::create(fz::DelayTime::create(0.3f), createSquash(), fz::CallFunc::create([this] {
                                           if (isClosing()) return;
                                           // Everything stands still; input still reaches the buttons.
                                           mIsFreezing = true;
                                           fz::Director::getInstance()->pause();
                                           fz::Audio::getInstance()->pauseBackgroundMusic();
                                         })));
}

void PauseDialog::resume() {
  fz::Node::resume();
  if (!mIsFreezing) return;
  mIsFreezing = false;
  fz::Director::getInstance()->resume();
  fz::Audio::getInstance()->resumeBackgroundMusic();
}

void PauseDialog::onEnter() {
  PauseBaseDialog::onEnter();
  HostBridge::closeBanner();
}

void PauseDialog::onExit() {
  // A pause dialog taken away by a scene change must not leave the game frozen.
  resume();
  HostBridge::hideNative("start");
  HostBridge::showBanner(4);
  PauseBaseDialog::onExit();
}

void PauseDialog::hideUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mFrame->stopAllActions();
  mFrame->runAction(fz::Sequence::create(createSquash(), fz::CallFunc::create([] { playEffect("replace_scene.mp3"); }),
                                         fz::MoveTo::create(0.3f, fz::Vec2(size.width * 0.5f, size.height + 500)),
                                         fz::CallFunc::create([this] {
                                           releaseBackKey();
                                           removeFromParent();
                                         })));
}

void PauseDialog::onCloseClicked() {
  resume();
  playButtonSound();
  HostBridge::hideNative("start");
  if (!tryBeginClose()) return;
  hideUI();
}

void PauseDialog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();
  resume();
  if (!tryBeginClose()) return;
  hideUI();
}

void PauseDialog::onAgainClicked() {
  resume();
  playButtonSound();
  HostBridge::hideNative("start");
  if (!tryBeginClose()) return;
  replaceScene(2);
}

void PauseDialog::onMenuClicked() {
  HostBridge::DialogTount(HostBridge::kMsgPauseMenu);
  resume();
  playButtonSound();
  HostBridge::hideNative("start");
  if (!tryBeginClose()) return;
  // The life this try took at its start is not given back: say so on the map.
  if (!LevelCommon::isEventMode() && !TimeSystem::getIsInUnlimitedTime())
    LevelsScene::sayOnArrival("Leaving the level unfinished cost a life.");
  replaceScene(0);
}

void PauseDialog::replaceScene(int mode) {
  addGUOjiangNumber();
  runExit(mFrame, fz::Vec2(0, -1200), [mode] { LevelCommon::replaceWithLevelMap(mode); });
}

void PauseDialog::addGUOjiangNumber() {
  GameInfo* info = GameScene::getGameInfo();
  if (!info || !LevelCommon::isEventMode()) return;
  std::vector<Target> targets = info->getTargetArr();
  std::vector<int> progress = info->getTargetProgressArr();
  for (size_t i = 0; i < targets.size() && i < progress.size(); ++i) {
    if (targets[i].type != 3) continue;
    // The event's own rule banks it, so leaving through the menu counts jam as a win or loss does.
    SpringEvent::bankJam(progress[i]);
  }
}
