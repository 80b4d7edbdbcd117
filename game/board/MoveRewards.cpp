/*
 * Draws jelly cells at random, puts a hidden line element into the map for each, and later feeds
 * those elements to the elimination logic. place changes the map at once and returns each old and
 * new element as a pair, so that the caller can finish the exchange on screen before fillSet takes
 * the new ones. Counting and picking share one eligibility test, so they agree as long as the
 * board does not change in between.
 */
#include "board/MoveRewards.h"

#include <array>
#include <utility>

#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "board/SpecialLogic.h"
#include "engine/base/Log.h"
#include "engine/base/Random48.h"

namespace moverewards {

namespace {

bool eligible(GameMap* map, int r, int c) {
  Grid* grid = map->getGrid(r, c);
  Box* box = map->getBox(r, c);
  return grid && box && grid->getIsCanLink() && !grid->getCowhide() && KernelGame::isJellyBoxType(box->getBoxType());
}

}  // namespace

int countEligible() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return 0;
  int available = 0;
  for (int r = 0; r < map->getMapRow(); ++r)
    for (int c = 0; c < map->getMapCol(); ++c)
      if (eligible(map, r, c)) ++available;
  return available;
}

// A number above countEligible() cannot be met; the result is then shorter than wanted.
std::vector<Placed> place(int wanted) {
  std::vector<Placed> placed;
  GameMap* map = GameMap::getGameMap();
  if (!map || wanted <= 0) return placed;
  const int rows = map->getMapRow(), cols = map->getMapCol();

  std::array<std::array<bool, GameMap::kMaxCols>, GameMap::kMaxRows> tried{};
  std::vector<std::pair<int, int>> picked;
  // Random cells as the rules draw them; the draws always reach every cell, but a bounded count
  // keeps a pathological generator from hanging the level (the rest is then taken in order).
  for (long draws = 0; int(picked.size()) < wanted && draws < 100000; ++draws) {
    const int r = int(fz::Random48::below(rows));
    const int c = int(fz::Random48::below(cols));
    if (!tried[size_t(r)][size_t(c)] && eligible(map, r, c)) picked.emplace_back(r, c);
    // Marked whether eligible or not, so a repeated draw cannot pick a cell twice and the ordered
    // pass skips cells already judged.
    tried[size_t(r)][size_t(c)] = true;
  }
  for (int r = 0; r < rows && int(picked.size()) < wanted; ++r)
    for (int c = 0; c < cols && int(picked.size()) < wanted; ++c)
      if (!tried[size_t(r)][size_t(c)] && eligible(map, r, c)) {
        tried[size_t(r)][size_t(c)] = true;
        picked.emplace_back(r, c);
      }

  fz::Node* node = map->getMapNode();
  for (const auto& [r, c] : picked) {
    Box* old = map->getBox(r, c);
    // below(2) yields 0 or 1, so the effect is 1 or 2. It is drawn before the element is made, so
    // a failed element still uses up one draw of the seeded sequence.
    const int effect = int(fz::Random48::below(2)) + 1;
    Box* special = SpecialLogic::createSpecialBox(r, c, old->getBoxType(), effect);
    if (!special) {
      fz::logDebug("MoveRewards: the reward element at (%d, %d) cannot be made", r, c);
      continue;
    }
    special->setPosition(GameMap::getBoxPoint(r, c));
    special->setVisible(false);
    if (!special->getParent()) node->addChild(special, special->getLocalZOrder());
    map->setBox(r, c, special);
    placed.push_back({old, special});
  }
  return placed;
}

void fillSet(const std::vector<Box*>& rewards) {
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  if (!logic) return;
  logic->setEliminateBox();
  for (Box* box : rewards) logic->selectBox(box);
  // Rewards fire together, as after an effect element has popped.
  logic->setPopTogether();
}

}  // namespace moverewards
