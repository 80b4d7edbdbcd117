/*
 * Checks the cells first, then the board node's children, then the cycle counters, and returns at
 * the first fault. The cell pass collects the elements it meets in a set, which the child pass
 * needs complete to spot strays. It is meant for a board at rest, since pending removals or falls
 * are themselves reported as a fault.
 */
#include "board/BoardCheck.h"

#include <set>

#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/KernelGame.h"
#include "board/GameMap.h"

std::string findBoardFault(const GameMap* map) {
  if (!map || !map->getMapNode()) return "no board is open";
  std::set<const Box*> seen;
  char text[160];
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      const Box* box = map->getBox(r, c);
      if (!box) continue;
      // insert reports false for a pointer already met, so an element held by (2, 3) and (2, 4) is
      // reported at (2, 4).
      if (!seen.insert(box).second) {
        std::snprintf(text, sizeof text, "the element at (%d, %d) also stands in another cell", r, c);
        return text;
      }
      if (box->getBoxRow() != r || box->getBoxCol() != c) {
        std::snprintf(text, sizeof text, "the element at (%d, %d) believes it is at (%d, %d)", r, c,
                      box->getBoxRow(), box->getBoxCol());
        return text;
      }
      if (box->getParent() != map->getMapNode()) {
        std::snprintf(text, sizeof text, "the element at (%d, %d) is not on the board node", r, c);
        return text;
      }
      const Grid* grid = map->getGrid(r, c);
      if (grid && grid->getIsBlank()) {
        std::snprintf(text, sizeof text, "the hole at (%d, %d) holds an element", r, c);
        return text;
      }
    }
  }
  for (const fz::Node* child : map->getMapNode()->getChildren()) {
    const Box* box = dynamic_cast<const Box*>(child);
    // Children that are not a Box fail the cast and are ignored, so other nodes may share the
    // board node.
    if (box && !seen.count(box)) {
      std::snprintf(text, sizeof text, "an element of type %d is on the board node but in no cell",
                    box->getBoxType());
      return text;
    }
  }
  const CycleWait& wait = KernelGame::getInstance()->getEliminateLogic()->getCycleWait();
  if (!wait.atRest()) {
    std::snprintf(text, sizeof text, "counters not at rest: removals %d, falls %d, linked %d, effects %d",
                  wait.pending(CycleWait::What::kRemoval), wait.pending(CycleWait::What::kFall),
                  wait.pending(CycleWait::What::kLinkedPop), wait.pending(CycleWait::What::kEffects));
    return text;
  }
  return "";
}
