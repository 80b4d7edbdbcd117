// The booster cycles of the elimination logic: a donut or glass jar fired on the board becomes
// the elimination set of a cycle with no link, which then pops all at once like an effect area.
// The ice runs no cycle; its freeze and thaw live in PropLogic.
#include "board/BoardListener.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "board/PropLogic.h"

void EliminateLogic::useProp() {
  const int id = boardListener().selectedBooster();
  GameMap* map = GameMap::getGameMap();
  PropLogic* prop = KernelGame::getInstance()->getPropLogic();
  if (!map) return;
  const Coord aim = prop->getUsePropCoord();

  const model::Pos at{int8_t(aim.row), int8_t(aim.col)};
  if (id == PropLogic::kDonut) {
    setEliminateBox();  // from the empty link: a clean set and counters
    setEffectsSelectBoxArr(aim.row, aim.col, model::kEffectBomb, 1);
  } else if (id == PropLogic::kBottle) {
    setEliminateBox();
    walkSet([at](model::EliminationSet& set, model::BoardState& s) {
      if (s.isValid(at.row, at.col) && s.hasPiece(at.row, at.col)) set.selectJarColour(s, at);
    });
  } else {
    // The ice (or a selection left from it) has no set: a link's cycle stays as it is.
    return;
  }

  boardListener().boosterApplied();
  // No link to pop one by one: the whole set goes at once, as after an effect.
  mPopTogether = true;
}
