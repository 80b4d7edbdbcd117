/*
 * Decides on a board snapshot whether a link is still possible and, when it is not, runs a timed
 * notice that ends in a shuffle of the live board. Control goes from isResetGame to showResetIcon,
 * whose action sequence calls resetGame, which replays the model's swap events through playSwap.
 * Touch is off and mIsResetting is true from the start of the notice until its final callback.
 */
#include "board/ResetLogic.h"

#include "board/BoardListener.h"
#include "board/BoardSnapshot.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/model/BoardRules.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kNoticeZOrder = 69888;

}  // namespace

bool ResetLogic::isResetGame() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return false;
  model::BoardState state = snapshotBoard(map);
  const bool possible = model::hasPossibleLink(state);
  adoptGenerator(state);
  if (possible) return true;
  showResetIcon();
  return false;
}

void ResetLogic::showResetIcon() {
  KernelGame::getInstance()->setIsCanTouch(false);
  mIsResetting = true;
  const fz::Size visible = fz::Director::getInstance()->getVisibleSize();
  fz::Node* parent = boardListener().goalDisplay();
  if (!parent) parent = GameMap::getGameMap();
  // There is no goal display and no board here, so nothing can run the actions; the state is put
  // back at once.
  if (!parent) {
    resetGame();
    mIsResetting = false;
    KernelGame::getInstance()->setIsCanTouch(true);
    return;
  }
  // Without its picture the notice keeps its timing, so touch comes back when it would.
  fz::Node* notice = fz::Sprite::create("no_move.png");
  if (!notice) notice = fz::Node::create();
  notice->setPosition(visible.width / 2, visible.height + 300);
  parent->addChild(notice, kNoticeZOrder);
  // Slides from 300 above the top edge to 300 below the bottom one. The shuffle runs at 0.5 + 2 +
  // 0.5 = 3 s and touch returns at 3.2 s. The callbacks hold this, so the object must outlive the
  // sequence.
  notice->runAction(fz::Sequence::create(
      fz::MoveTo::create(0.5f, fz::Vec2(visible.width / 2, visible.height / 2)), fz::DelayTime::create(2),
      fz::EaseExponentialIn::create(fz::MoveTo::create(0.5f, fz::Vec2(visible.width / 2, -300))),
      fz::CallFunc::create([this] { resetGame(); }), fz::DelayTime::create(0.2f),
      fz::CallFuncN::create([this](fz::Node* node) {
        mIsResetting = false;
        KernelGame::getInstance()->setIsCanTouch(true);
        node->removeFromParent();
      })));
}

void ResetLogic::resetGame() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  model::BoardState state = snapshotBoard(map);
  model::MoveResult result;
  const bool shuffled = model::shuffle(state, &result);
  adoptGenerator(state);
  if (!shuffled) {
    fz::logDebug("ResetLogic: no three movable jelly of one colour and three movable cells in a link shape; "
                 "the shuffle leaves the board as it is");
    return;
  }
  // Replayed in order, because each swap starts from the cells the one before left. The partner
  // cell is packed as row * kMaxCols + col, not by the map's own width: with 9 columns, 23 is row
  // 2, column 5.
  for (const model::Event& e : result.events) {
    if (e.kind != model::EventKind::SwapInShuffle) continue;
    playSwap(e.row, e.col, e.a / model::kMaxCols, e.a % model::kMaxCols);
  }
}

void ResetLogic::playSwap(int r1, int c1, int r2, int c2) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->isValidCoord(r1, c1) || !map->isValidCoord(r2, c2)) return;
  Box* a = map->getBox(r1, c1);
  Box* b = map->getBox(r2, c2);
  if (!a || !b || a == b) return;
  // Cells and box coordinates change at once and only the sprites take 0.5 s, so the next swap
  // already finds the new occupants.
  map->setBox(r1, c1, b);
  map->setBox(r2, c2, a);
  a->setBoxRow(r2);
  a->setBoxCol(c2);
  b->setBoxRow(r1);
  b->setBoxCol(c1);
  a->runAction(fz::MoveTo::create(0.5f, GameMap::getBoxPoint(r2, c2)));
  b->runAction(fz::MoveTo::create(0.5f, GameMap::getBoxPoint(r1, c1)));
}
