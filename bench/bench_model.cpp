// The board model against the animated board. Copying a full 9 x 9 BoardState; one move with its
// settlement on the model for a 5-element link and for a 20-element link whose specials chain over
// the board (with and without recording what happened); and the same two moves through the
// animated board, from the touch to the board at rest, in frames of 1/60 s of virtual time.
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
#include "board/model/BoardBuild.h"
#include "board/model/BoardRules.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "values/LevelData.h"
#include "player/PlayerInfo.h"

namespace {

using model::Pos;

// The 20-element snake over rows 0 to 2 and the specials it carries and meets: the link's row,
// column and bomb combine into effect 10 at its end; the areas then chain through the rest.
const std::vector<Pos>& snake() {
  // Built once on first use. Row 0 runs left to right and row 1 back again, so consecutive cells
  // always touch: (0, 8) is followed by (1, 8), and (1, 0) by (2, 0). That makes 9 + 9 + 2 = 20
  // cells.
  static const std::vector<Pos> path = [] {
    std::vector<Pos> p;
    for (int c = 0; c < 9; ++c) p.push_back(Pos{0, int8_t(c)});
    for (int c = 8; c >= 0; --c) p.push_back(Pos{1, int8_t(c)});
    p.push_back(Pos{2, 0});
    p.push_back(Pos{2, 1});
    return p;
  }();
  return path;
}
// Each entry is row, column, effect. These four cells lie on the snake; those of the next table
// lie off it, so only spreading effects can reach them.
const int kLinkSpecials[][3] = {{0, 2, 1}, {0, 5, 2}, {1, 4, 3}, {1, 1, 1}};
const int kChainedSpecials[][3] = {{2, 5, 1}, {5, 5, 2}, {5, 7, 2}, {8, 7, 1}, {8, 3, 2}, {3, 3, 1}, {6, 3, 3}, {4, 7, 3}};

// The fixed seed 7 gives the same board on every call, so runs stay comparable. The 9 x 9 size,
// single red element and 1000 moves mirror what the animated board is opened with.
model::BoardState fullModelBoard(bool withSpecials) {
  model::BoardSource source;
  source.rows = source.cols = 9;
  source.shown = {model::ShownElement{model::kJellyRed, 1}};
  source.moves = 1000;
  model::BoardState s;
  model::buildBoardState(source, model::Rng48::seeded(7), s);
  if (withSpecials) {
    auto put = [&](const int (&sp)[3]) {
      model::Piece& p = s.piece(sp[0], sp[1]);
      // Both fields are set together, so the piece starts the move with its current effect equal
      // to its own.
      p.effect = p.tempEffect = uint8_t(sp[2]);
    };
    for (const auto& sp : kLinkSpecials) put(sp);
    for (const auto& sp : kChainedSpecials) put(sp);
  }
  return s;
}

void BM_ModelCopy(benchmark::State& state) {
  const model::BoardState board = fullModelBoard(true);
  model::BoardState copy;
  for (auto _ : state) {
    // The target lives outside the loop, so this times assignment into an existing board, not
    // construction.
    copy = board;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = double(sizeof(model::BoardState));
}

// The board is built once, untimed. A move changes the state it is given, so each iteration starts
// again from a copy; the figure thus includes one board copy, the cost BM_ModelCopy shows alone.
void runModelMove(benchmark::State& state, bool chained, bool recorded) {
  const model::BoardState board = fullModelBoard(chained);
  const model::Link link = chained ? snake() : model::Link{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  model::MoveResult result;
  model::BoardState s;
  size_t events = 0;
  for (auto _ : state) {
    s = board;
    // A null result pointer selects the run without recording. A refused link ends the benchmark
    // with an error, so a rejected move is never reported as a fast one.
    if (!model::applyMove(s, link, recorded ? &result : nullptr)) {
      state.SkipWithError("the link was refused");
      return;
    }
    events = result.events.size();
    benchmark::DoNotOptimize(s);
  }
  if (recorded) state.counters["events"] = double(events);
}

void BM_ModelMove5(benchmark::State& state) { runModelMove(state, false, false); }
void BM_ModelMove20Chained(benchmark::State& state) { runModelMove(state, true, false); }
void BM_ModelMove20ChainedRecorded(benchmark::State& state) { runModelMove(state, true, true); }

// ----------------------------------------------------------------------------- the animated board

LevelData gRecord;

// Returns false only when the board can't be opened. One tick runs before the map is fetched and
// any cell is replaced.
bool openAnimatedBoard(bool withSpecials) {
  if (!benchboard::openFullBoard(gRecord, 1000, "model")) return false;
  fz::Director* director = fz::Director::getInstance();
  director->tick(1.0f / 60);
  GameMap* m = GameMap::getGameMap();
  if (!withSpecials) return true;
  for (const auto& sp : kChainedSpecials) {
    // The old box leaves the node tree before its grid slot is overwritten, otherwise it would
    // stay on the map node beside its replacement. The new one must go into both: the tree for its
    // parent, the grid so getBox finds it.
    if (Box* old = m->getBox(sp[0], sp[1])) old->removeFromParent();
    Box* special = SpecialLogic::createSpecialBox(sp[0], sp[1], 18, sp[2]);
    special->setPosition(GameMap::getBoxPoint(sp[0], sp[1]));
    m->getMapNode()->addChild(special, 34);
    m->setBox(sp[0], sp[1], special);
  }
  for (const auto& sp : kLinkSpecials) {
    if (Box* old = m->getBox(sp[0], sp[1])) old->removeFromParent();
    Box* special = SpecialLogic::createSpecialBox(sp[0], sp[1], 18, sp[2]);
    special->setPosition(GameMap::getBoxPoint(sp[0], sp[1]));
    m->getMapNode()->addChild(special, 34);
    m->setBox(sp[0], sp[1], special);
  }
  return true;
}

// Lifts the point by 39, half of the 78 tile height, from the box's position. The cell must hold a
// box.
fz::Vec2 touchPoint(GameMap* m, Pos p) { return m->getBox(p.row, p.col)->getPosition() + fz::Vec2(0, 39); }

void runAnimatedMove(benchmark::State& state, bool chained) {
  const model::Link link = chained ? snake() : model::Link{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A played move uses the board up, so every iteration opens a new one, with the timer paused.
    if (!openAnimatedBoard(chained)) {
      state.SkipWithError("the board could not be opened");
      return;
    }
    GameMap* m = GameMap::getGameMap();
    state.ResumeTiming();
    m->touchBeganAt(touchPoint(m, link[0]));
    // No tick runs between touches, so the whole link is drawn before the first frame.
    for (size_t i = 1; i < link.size(); ++i) m->touchMovedAt(touchPoint(m, link[i]));
    m->touchEndedAt(touchPoint(m, link.back()));
    EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
    frames = 0;
    fz::Director* director = fz::Director::getInstance();
    // Ticks at least once before testing, then until the cycle has ended and touches are accepted
    // again. The cap of 7200 frames, 120 s of virtual time, stops a board that never comes to
    // rest.
    do {
      director->tick(1.0f / 60);
      ++frames;
    } while ((logic->isCycleRunning() || !KernelGame::getInstance()->getIsCanTouch()) && frames < 60 * 120);
    state.PauseTiming();
    director->reset();
    state.ResumeTiming();
  }
  // Holds the frame count of the last iteration, not a sum; 7200 would mean the cap was reached.
  state.counters["frames"] = frames;
}

void BM_AnimatedMove5(benchmark::State& state) { runAnimatedMove(state, false); }
void BM_AnimatedMove20Chained(benchmark::State& state) { runAnimatedMove(state, true); }

}  // namespace

BENCHMARK(BM_ModelCopy)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ModelMove5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelMove20Chained)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelMove20ChainedRecorded)->Unit(benchmark::kMicrosecond);
// The count is fixed because the library otherwise chooses it from measured time, which leaves out
// the paused board opening that each iteration also pays for.
BENCHMARK(BM_AnimatedMove5)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AnimatedMove20Chained)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
