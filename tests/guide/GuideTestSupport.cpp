/*
 * Drives a level scene frame by frame for the tutorial tests. SetUp starts the board over the
 * generated resources and installs the scene and overlay hooks; a test then calls openLevel and
 * after it showGuide, which sends the event and looks for the overlay one frame later. Touches are
 * queued on the director and need a tick to be delivered, so drag and tapAt run frames themselves.
 * TearDown ends the board before it searches the captured log for missing resources.
 */
#include "GuideTestSupport.h"

#include "../support/BoardTestKit.h"
#include "level/BoardHost.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/NewGuide.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

namespace guidetest {

void GuideTest::SetUp() {
  if (!boardkit::haveGameResources()) GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
  mDir = boardkit::startBoardOverGameResources("guide");
  fz::Director* director = fz::Director::getInstance();
  PlayerInfo::getInstance()->init();
  HostBridge::setHost(&mHost);
  KernelGame* kernel = KernelGame::getInstance();
  kernel->setIsCanTouch(true);
  kernel->setIsEliminateMonster(false);
  kernel->setIsHaveIce(false);
  KernelGame::setSrand(4321);
  mLog.emplace();
  GameScene::installFrontLinks();
  NewGuide::installHooks();
  mClearListener = director->getEventDispatcher()->addCustomEventListener(
      "clearNewGuide", [this](fz::EventCustom*) { ++mClearCount; });
}

void GuideTest::TearDown() {
  fz::Director* director = fz::Director::getInstance();
  // The callback captures this fixture, which gtest destroys after TearDown, so it has to leave
  // the dispatcher first. The pointer is still null when SetUp skipped.
  if (mClearListener) director->getEventDispatcher()->removeEventListener(mClearListener);
  mClearListener = nullptr;
  boardkit::endBoard();
  BoardHost::setSceneFactory(nullptr);
  failOnMissingResources();
  boardkit::releaseGameResources(mDir);
}

bool GuideTest::openLevel(int n) {
  std::string error;
  if (!BoardHost::openLevel(n, {}, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  tick(2.0f / 60);
  return GameScene::getGameMap() != nullptr && GameScene::getGameMap()->isRunning();
}

NewGuide* GuideTest::showGuide() {
  fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("showNewGuide");
  tick(1.0f / 60);
  return guide();
}

void GuideTest::tick(float seconds) {
  fz::Director* director = fz::Director::getInstance();
  // The small slack stops float rounding from adding a frame: 2/60 runs exactly two. A part frame
  // rounds up, so 0.02 s also runs two, and zero runs none.
  for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) director->tick(1.0f / 60);
}

fz::Vec2 GuideTest::cellPoint(int row, int col) {
  GameMap* map = GameScene::getGameMap();
  if (!map || !map->getMapNode()) return fz::Vec2(-100, -100);
  fz::Vec2 point = GameMap::getGridPoint(row, col);
  // The piece's own position is used where there is one, with 39 added to y alone: a piece at
  // (100, 200) is touched at (100, 239) in the map node's space.
  if (const Box* box = map->getBox(row, col)) point = box->getPosition() + fz::Vec2(0, 39);
  return map->getMapNode()->convertToWorldSpace(point);
}

void GuideTest::drag(const std::vector<std::pair<int, int>>& cells, bool lift) {
  fz::Director* director = fz::Director::getInstance();
  fz::Vec2 last;
  for (size_t i = 0; i < cells.size(); ++i) {
    last = cellPoint(cells[i].first, cells[i].second);
    // Three cells give one began and two moved touches, each with its own frame. Without the lift
    // the finger stays down, and the caller must queue the end.
    if (i == 0) director->queueTouchBegan(last);
    else director->queueTouchMoved(last);
    tick(1.0f / 60);
  }
  if (lift) {
    director->queueTouchEnded(last);
    tick(1.0f / 60);
  }
}

void GuideTest::tapAt(const fz::Vec2& point) {
  fz::Director* director = fz::Director::getInstance();
  director->queueTouchBegan(point);
  tick(1.0f / 60);
  director->queueTouchEnded(point);
  tick(1.0f / 60);
}

fz::Vec2 GuideTest::centreOf(const fz::Node* node) {
  const fz::Size s = node->getContentSize();
  return node->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f));
}

bool GuideTest::pressNext() {
  NewGuide* g = guide();
  // The button is looked up afresh on each call. True means only that the tap was sent, not that
  // the step moved on.
  fz::Node* next = g ? g->getNextButton() : nullptr;
  if (!next) return false;
  tapAt(centreOf(next));
  return true;
}

bool GuideTest::settle(float limit) { return boardkit::settle(limit); }

void GuideTest::failOnMissingResources() {
  if (!mLog) return;  // SetUp skipped before the capture began
  for (const std::string& line : mLog->lines())
    if (line.find("missing resource") != std::string::npos) ADD_FAILURE() << line;
  mLog.reset();
}

NewGuide* GuideTest::guide() { return dynamic_cast<NewGuide*>(GameScene::getNewGuide()); }

std::string GuideTest::shownText() {
  NewGuide* g = guide();
  // A hidden balloon counts as no words, whatever its label still holds.
  if (!g || !g->getWordBG() || !g->getWordBG()->isVisible() || !g->getWordLabel()) return "";
  return g->getWordLabel()->getString();
}

Box* GuideTest::boxAt(int row, int col) {
  GameMap* map = GameScene::getGameMap();
  return map ? map->getBox(row, col) : nullptr;
}

}  // namespace guidetest
