// The facade's part in a move: link feedback while the finger moves (effect previews, the
// elimination set and the bears' preview numbers), the start of the elimination cycle, the
// effect visuals and the refill, which the board model decides and the live board then plays.
#include <vector>

#include "board/BoardListener.h"
#include "board/BoardSnapshot.h"
#include "board/Box.h"
#include "board/DropLogic.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/SpecialLogic.h"
#include "board/model/BoardRules.h"
#include "engine/base/Log.h"

namespace {

/// The settlement decided by the board model on a snapshot of the live board, then played on the
/// live board: the same falls, the same new elements from the same draws. A new element whose
/// picture is missing cannot be shown: its cell stays empty (logged) and the next settlement
/// fills it again; nothing else of the settlement changes.
void settleThroughModel(GameMap* map, DropLogic* drop) {
  if (!map || !map->getMapNode()) {
    fz::logDebug("KernelGame::findNeedToFill: no board to settle");
    return;
  }
  model::BoardState state = snapshotBoard(map);
  // Snapshot ids are handed out in cell order: id -> the live element.
  std::vector<Box*> byId(size_t(state.nextPieceId) + 1, nullptr);
  for (int r = 0; r < state.rows; ++r)
    for (int c = 0; c < state.cols; ++c)
      if (!state.piece(r, c).empty()) byId[state.piece(r, c).id] = map->getBox(r, c);
  model::MoveResult result;
  model::settle(state, &result);

  byId.resize(size_t(state.nextPieceId) + 1, nullptr);
  int unshownPeanuts = 0;
  for (const model::Event& e : result.events) {
    if (e.kind != model::EventKind::Spawn) continue;
    Box* box = Box::create(e.row, e.col, e.a);
    if (!box) {
      fz::logDebug("KernelGame::findNeedToFill: the new element of type %d for (%d, %d) has no picture (%s); "
                   "the cell stays empty",
                   int(e.a), int(e.row), int(e.col), KernelGame::getImageNameByType(e.a).c_str());
      if (e.a == model::kPeanut) ++unshownPeanuts;
      continue;
    }
    // Above the board, above the elements spawned before it in this column.
    box->setPosition(GameMap::getBoxPoint(e.row + e.b, e.col));
    map->getMapNode()->addChild(box, box->getLocalZOrder());
    byId[e.piece] = box;
    drop->recordSpawn(e.col, e.b);
  }
  for (const model::Fall& fall : result.falls) {
    Box* box = byId[fall.piece];
    if (!box) continue;
    for (size_t i = 0; i + 1 < fall.path.size(); i += 2) box->addMovePoint(fz::Vec2(float(fall.path[i]), float(fall.path[i + 1])));
  }
  for (int r = 0; r < state.rows; ++r) {
    for (int c = 0; c < state.cols; ++c) {
      const model::Piece& p = state.piece(r, c);
      Box* box = p.empty() ? nullptr : byId[p.id];
      map->setBox(r, c, box);
      if (box) {
        box->setBoxRow(r);
        box->setBoxCol(c);
      }
    }
  }
  // The supply counts the peanuts the board shows.
  boardListener().peanutsOnBoard(state.peanutsOnBoard - unshownPeanuts);
  adoptGenerator(state);
}

}  // namespace

void KernelGame::findNeedToFill() {
  mDropLogic->init();
  settleThroughModel(GameMap::getGameMap(), mDropLogic.get());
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
