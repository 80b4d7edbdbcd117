// Costs of the two pieces of move logic that run inside one frame: rebuilding the elimination
// set while a long link with chaining effects is drawn over a full 9 x 9 board, and computing a
// whole settlement after 40 cells were cleared. Both must stay far below a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchBoard.h"
#include "level/BoardHost.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/SpecialLogic.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "values/LevelData.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"

namespace {

LevelData gRecord;

/// A 9 x 9 board of red elements, opened headless with one small texture under every picture.
bool openFullBoard() { return benchboard::openFullBoard(gRecord, 20, "logic"); }

Box* placeSpecial(GameMap* m, int row, int col, int effect) {
  if (Box* old = m->getBox(row, col)) old->removeFromParent();
  Box* special = SpecialLogic::createSpecialBox(row, col, 18, effect);
  special->setPosition(GameMap::getBoxPoint(row, col));
  m->getMapNode()->addChild(special, 34);
  m->setBox(row, col, special);
  return special;
}

void BM_SetEliminateBoxChainingLink(benchmark::State& state) {
  if (!openFullBoard()) {
    state.SkipWithError("the board could not be opened");
    return;
  }
  GameMap* m = GameMap::getGameMap();
  // A snake of 20 over rows 0 to 2 carrying a row, a column and a bomb: effect 10 at its end.
  std::vector<std::pair<int, int>> path;
  for (int c = 0; c < 9; ++c) path.push_back({0, c});
  for (int c = 8; c >= 0; --c) path.push_back({1, c});
  path.push_back({2, 0});
  path.push_back({2, 1});
  placeSpecial(m, 0, 2, 1);
  placeSpecial(m, 0, 5, 2);
  placeSpecial(m, 1, 4, 3);
  placeSpecial(m, 1, 1, 1);
  // Specials met by the areas, chaining across the rest of the board.
  // Row 2 meets (2, 5), turned to a column; column 5 meets (5, 5), turned to a row; and so on
  // through columns 7 and 3, rows 8 and 3 and two bombs.
  const int chained[][3] = {{2, 5, 1}, {5, 5, 2}, {5, 7, 2}, {8, 7, 1}, {8, 3, 2}, {3, 3, 1}, {6, 3, 3}, {4, 7, 3}};
  for (const auto& s : chained) placeSpecial(m, s[0], s[1], s[2]);
  for (const auto& cell : path) m->pushBackBox(m->getBox(cell.first, cell.second));
  m->adjustEffect();
  // The walks turn crossed lines; put every element's effect back before each rebuild.
  std::vector<std::pair<Box*, int>> effects;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c)
      if (Box* b = m->getBox(r, c)) effects.push_back({b, b->getTempBoxEffect()});
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  for (auto _ : state) {
    for (auto& [b, e] : effects) b->setTempBoxEffect(e);
    logic->setEliminateBox();
    benchmark::DoNotOptimize(logic->getEffectsSelectBoxArr().size());
  }
  state.counters["selected"] = double(logic->getEffectsSelectBoxArr().size() + logic->getEliminateBoxArr().size());
  m->clearBox();
  fz::Director::getInstance()->reset();
}

void BM_FindNeedToFillAfterForty(benchmark::State& state) {
  if (!openFullBoard()) {
    state.SkipWithError("the board could not be opened");
    return;
  }
  GameMap* m = GameMap::getGameMap();
  for (auto _ : state) {
    state.PauseTiming();
    // Forty cells: the lower four rows and four of the fifth.
    for (int i = 0; i < 40; ++i) {
      const int r = i / 9, c = i % 9;
      if (Box* b = m->getBox(r, c)) b->removeFromParent();
      m->setBox(r, c, nullptr);
    }
    fz::AutoreleasePool::getInstance().clear();
    state.ResumeTiming();
    KernelGame::getInstance()->findNeedToFill();
    state.PauseTiming();
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c)
        if (Box* b = m->getBox(r, c)) {
          b->clearMovePoints();
          b->setPosition(GameMap::getBoxPoint(r, c));
        }
    state.ResumeTiming();
  }
  fz::Director::getInstance()->reset();
}

}  // namespace

BENCHMARK(BM_SetEliminateBoxChainingLink)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNeedToFillAfterForty)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
