/*
 * Builds the window shown when a level is lost and leads out of it. init() reports the loss, fills
 * the frame and only then drops it in. Both buttons and a released key have to get past
 * tryBeginClose() before they start a scene change; the buttons then leave with the frame's exit
 * movement, the key after a short wait without it.
 */
#include "level/FailedDialog.h"

#include "daily/DailyRun.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/scene/Button.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/LevelCommon.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"

FailedDialog* FailedDialog::create() { return fz::createAuto<FailedDialog>(); }

bool FailedDialog::init() {
  if (!GameBaseDialog::init()) return false;
  blockBackKey();
  playEffect("failed.mp3");
  HostBridge::gameLevelEnd(PlayerInfo::getInstance()->getCurLevel(), false);
  enableKeyListener();
  initUI();
  showUI();
  return true;
}

void FailedDialog::initUI() {
  addLevelNode("faild_level.png", PlayerInfo::getInstance()->getCurLevel());
  addTargetTitle("faild_txt.png", 1.0f);
  addTargetsNode();
  if (fz::Button* menu = UIManager::getInstance()->createButton("btn_menu1.png", "btn_menu2.png",
                                                                [this](fz::Ref*) { onMenuClicked(); })) {
    menu->setPosition(mFrameSize.width * 0.3f, 160);
    mFrame->addChild(menu);
  }
  if (fz::Button* again = UIManager::getInstance()->createButton("btn_again1.png", "btn_again2.png",
                                                                 [this](fz::Ref*) { onAgainClicked(); })) {
    again->setPosition(mFrameSize.width * 0.7f, 160);
    mFrame->addChild(again);
  }
  HostBridge::DialogTount(HostBridge::kMsgFailDialog);
}

void FailedDialog::showUI() { runDropIn(mFrame); }

fz::Node* FailedDialog::createTargetNode(int type, int progress, int count) {
  // Three of ten reads "3/10". Two ints of any size fit: 11 characters each, the slash and the end
  // make 24 bytes.
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", progress, count);
  LevelCommon::GoalNodeStyle style;
  style.mark.clear();
  return LevelCommon::createGoalNode(type, text, style);
}

void FailedDialog::addTargetsNode() {
  GameInfo* info = GameScene::getGameInfo();
  // Without a live level or a goals frame the window still opens with its buttons, only the row is
  // left out.
  if (!info || !mTargetFrame) return;
  std::vector<Target> targets = info->getTargetArr();
  std::vector<int> progress = info->getTargetProgressArr();
  fz::Node* row = fz::Node::create();
  float x = 0, height = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    fz::Node* node = createTargetNode(targets[i].type, i < progress.size() ? progress[i] : 0, targets[i].count);
    if (!node) continue;
    node->setPosition(x, 0);
    row->addChild(node);
    // Two nodes 80 wide are placed at 0 and 100, and the row then measures 200, the gap after the
    // last one included.
    x += node->getContentSize().width + 20;
    height = std::max(height, node->getContentSize().height);
  }
  row->setContentSize(fz::Size(x, height));
  row->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  row->setPosition(mTargetFrameSize.width * 0.5f, mTargetFrameSize.height * 0.5f - 25);
  mTargetFrame->addChild(row);
}

void FailedDialog::onMenuClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  replaceScene(fz::Vec2(0, -1200), 0);
}

void FailedDialog::onAgainClicked() {
  playButtonSound();
  if (!tryBeginClose()) return;
  // Asked for only after tryBeginClose() agreed, so a tap that is turned away brings up no ad.
  HostBridge::showFullAd("passlevel");
  replaceScene(fz::Vec2(0, 1200), 2);
}

void FailedDialog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();
  if (!tryBeginClose()) return;
  runAction(fz::Sequence::create(fz::DelayTime::create(0.1f), fz::CallFunc::create([] { LevelCommon::replaceWithLevelMap(0); })));
}

void FailedDialog::replaceScene(const fz::Vec2& offset, int mode) {
  // A daily game goes back to the map, or with "Again" to the day's board once more.
  const int dailyDay = DailyRun::getLive() ? DailyRun::getLive()->pick().day : -1;
  // The closure runs after the movement, so it carries the mode and the day by value and needs
  // nothing from the dialog. The day is -1 outside a daily game, which leaves day 0 a valid one.
  runExit(mFrame, offset, [mode, dailyDay] {
    if (dailyDay >= 0) DailyRun::afterEnd(dailyDay, mode == 2);
    else LevelCommon::replaceWithLevelMap(mode);
  });
}
