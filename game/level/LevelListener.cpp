/*
 * Passes the board's questions and events on to the booster bar, tutorial, goal display and level
 * scene, looked up afresh on each call. When the part asked for is absent, an event is dropped and
 * a question gets -1 or false. The openers at the end put a window over the level; their result
 * says whether there was a level to show it in, not whether the window itself could be made. A
 * refused open therefore leaves the board free to deal with the situation itself.
 */
#include "level/LevelListener.h"

#include "daily/DailyRun.h"
#include "level/CompleteDialog.h"
#include "level/FailedDialog.h"
#include "level/GameInfo.h"
#include "level/GameProp.h"
#include "level/GameScene.h"
#include "level/LevelCommon.h"
#include "level/MovesDialog.h"
#include "level/NewGuide.h"
#include "level/PauseDialog.h"
#include "level/replaceScene.h"

// ----- the booster bar

int LevelListener::selectedBooster() {
  GameProp* bar = GameScene::getGameProp();
  return bar ? bar->getSelectPropId() : -1;
}

bool LevelListener::boosterMayFire() {
  // The touch that ended was the aiming one and the booster can still be paid for. A daily
  // game's result holds links only, so its boosters stay off.
  if (DailyRun::blocksBoosters()) return false;
  GameProp* bar = GameScene::getGameProp();
  // The null test comes first, so a level without a booster bar answers false before the bar is
  // asked about aiming or stock.
  return bar && bar->getIsPropAimed() && bar->isCanUseProp(bar->getSelectPropId());
}

void LevelListener::boosterApplied() {
  // selectedBooster() also answers -1 without a bar, so one number stands for nothing selected in
  // both cases.
  if (GameProp* bar = GameScene::getGameProp()) bar->setSelectPropId(-1);
}

// ----- the tutorial

bool LevelListener::guideRunning() { return GameScene::getNewGuide() != nullptr; }

void LevelListener::hideGuideFinger() {
  if (NewGuide* guide = NewGuide::getLiveGuide()) guide->hideFinger();
}

void LevelListener::showGuideFinger() {
  // This does more than show the finger: recoverFinger() flashes the refused link and then replays
  // the current step from its first cell.
  if (NewGuide* guide = NewGuide::getLiveGuide()) guide->recoverFinger();
}

void LevelListener::hideGuide() {
  // Hides the whole overlay, not just the finger. nextStep() makes it visible again as long as a
  // guide path is left.
  if (NewGuide* guide = NewGuide::getLiveGuide()) guide->setVisible(false);
}

void LevelListener::guideStepDone() {
  if (NewGuide* guide = NewGuide::getLiveGuide()) guide->nextStep();
}

// ----- goals and verdict

bool LevelListener::goalsMet() {
  GameInfo* info = GameInfo::getGameInfo();
  return info && info->isGameWin();
}

void LevelListener::goalsComplete() {
  if (GameInfo* info = GameInfo::getGameInfo()) info->showComplete();
}

void LevelListener::movesUsedUp() {
  if (GameInfo* info = GameInfo::getGameInfo()) info->showMovesDialog();
}

void LevelListener::collected(const fz::Vec2& world, int type) {
  if (GameInfo* info = GameInfo::getGameInfo()) info->showCollectTarget(world, type);
}

void LevelListener::fillMoveRewards() {
  if (GameInfo* info = GameInfo::getGameInfo()) info->setMoveRewards();
}

// ----- the level scene's windows

bool LevelListener::openCompleteBanner() {
  GameInfo* info = GameScene::getGameInfo();
  if (!GameScene::getGameScene() || !info) return false;
  if (CompleteDialog* banner = CompleteDialog::create()) info->addChild(banner, GameScene::kZDialog);
  return true;
}

bool LevelListener::openMovesOffer() {
  GameInfo* info = GameScene::getGameInfo();
  if (!GameScene::getGameScene() || !info) return false;
  if (MovesDialog::mMoveDilog) return true;  // one offer at a time
  if (MovesDialog* offer = MovesDialog::create()) info->addChild(offer, GameScene::kZDialog);
  return true;
}

bool LevelListener::openFailedWindow() {
  GameInfo* info = GameScene::getGameInfo();
  if (!GameScene::getGameScene() || !info) return false;
  fz::Node* window = nullptr;
  // Event levels get their own window in place of the failure dialog; both are held as a plain
  // node, so the line that attaches them is shared.
  if (LevelCommon::isEventMode()) window = replaceScene::create();
  else window = FailedDialog::create();
  if (window) info->addChild(window, GameScene::kZDialog);
  return true;
}

bool LevelListener::openPause() {
  // The pause window hangs on the scene itself, so unlike the other openers this one works without
  // a goal display.
  GameScene* scene = GameScene::getGameScene();
  if (!scene) return false;
  if (PauseDialog* pause = PauseDialog::create()) scene->addChild(pause, GameScene::kZDialog);
  return true;
}

bool LevelListener::nextEventBoard() {
  if (!GameScene::getGameScene()) return false;
  GameScene::setGameMap();
  return true;
}
