// The facade's part in a move: link feedback while the finger moves (effect previews, the
// elimination set and the bears' preview numbers), the start of the elimination cycle, the
// effect visuals and the settlement loop of the refill.
#include "board/DropLogic.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/SpecialLogic.h"
#include "engine/base/Log.h"

namespace {

// Each pass of the settlement moves at least one element one row or spawns one; a full 9 x 9
// board needs far fewer passes than this. Reaching it means the rules went wrong somewhere.
constexpr int kMaxFillPasses = 4096;

}  // namespace

void KernelGame::findNeedToFill() {
  mDropLogic->init();
  int row = 0, col = 0, passes = 0;
  int changes = mDropLogic->getChangeCount();
  while (mDropLogic->findNeedToFill(row, col)) {
    mDropLogic->fill(row, col, true);
    const int now = mDropLogic->getChangeCount();
    if (now == changes) {
      // A cell that cannot be given an element (no picture, no shown elements) stays empty.
      fz::logDebug("KernelGame::findNeedToFill: (%d, %d) cannot be filled; the refill stops there", row, col);
      break;
    }
    changes = now;
    if (++passes >= kMaxFillPasses) {
      fz::logDebug("KernelGame::findNeedToFill: gave up after %d passes", passes);
      break;
    }
  }
}

void KernelGame::touchBegin() {
  showSelectEffects();
  setEliminateBox();
}

void KernelGame::touchMoved() {
  showSelectEffects();
  setEliminateBox();
}

void KernelGame::touchEnd(bool released) {
  // A released move keeps the turned icons until their elements pop.
  mSpecialLogic->hideEffectsArr(released);
  EliminateLogic::recoverBearLabel();
}

void KernelGame::showSelectEffects() {
  mShowEffectsArr.clear();
  mSpecialLogic->hideEffectsArr(false);
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  map->adjustEffect();
  bool first = true;
  for (Box* box : map->getTempEffectsBoxArr()) {
    if (isShowEffects(box)) continue;
    pushShowEffects(box);
    mSpecialLogic->showSelectEffects(box->getBoxRow(), box->getBoxCol(), box->getTempBoxEffect(), first,
                                     box->getBombNum());
    first = false;
  }
}

void KernelGame::setEliminateBox() {
  mEliminateLogic->setEliminateBox();
  mEliminateLogic->refreshBearLabel();
}

void KernelGame::startEliminate() { mEliminateLogic->startEliminate(); }

void KernelGame::showEliminateEffects(int row, int col, int effect) {
  mSpecialLogic->showEliminateEffects(row, col, effect);
}
