// The coach after a loss: one call on a casual player's lost game of 25 moves or more (the first
// such loss on levels 11-120, seeds 1-5), and on the first loss whose coach finds no move (every
// board is tried then: the slowest kind of answer; few losses are such, so finding one takes a
// while before the figures). Run on one core: `taskset -c 2 build/bin/bench_coach`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "board/solver/Coach.h"
#include "board/solver/Solver.h"
#include "board/source/LevelSource.h"

namespace {

struct Loss {
  int level = 0;
  uint64_t seed = 0;
  model::BoardState start;
  std::vector<model::Link> links;
};

// The first of the casual player's losses in level order that the coach answers (`wantFound`,
// of 25 moves or more) or does not (any length).
const Loss* findLoss(bool wantFound) {
  std::vector<Loss> found, none;
  for (int level = 11; level <= 120 && (wantFound ? found.empty() : none.empty()); ++level)
      for (uint64_t seed = 1; seed <= 5; ++seed) {
        Loss l;
        l.level = level;
        l.seed = seed;
        if (!model::loadLevelBoard(FZ_RES_DIR, level, long(seed), l.start)) continue;
        model::BoardState b = l.start;
        solver::Rng rng(seed);
        while (!b.goals.isWon() && b.goals.moves > 0) {
          const model::Link link = solver::chooseMove(b, solver::Strength::Casual, rng);
          if (link.empty() || !model::applyMove(b, link)) break;
          l.links.push_back(link);
        }
        if (b.goals.isWon() || (wantFound && l.links.size() < 25)) continue;
        (solver::coachLostGame(l.start, seed, l.links) ? found : none).push_back(std::move(l));
        if (!(wantFound ? found : none).empty()) break;
      }
  static Loss kept[2];
  const std::vector<Loss>& from = wantFound ? found : none;
  if (from.empty()) return nullptr;
  kept[wantFound] = from.front();
  return &kept[wantFound];
}

void run(benchmark::State& state, bool wantFound) {
  const Loss* loss = findLoss(wantFound);
  if (!loss) {
    state.SkipWithError("no such loss on levels 11-120");
    return;
  }
  int index = -1;
  for (auto _ : state) {
    const auto move = solver::coachLostGame(loss->start, loss->seed, loss->links);
    index = move ? move->index : -1;
    benchmark::DoNotOptimize(index);
  }
  state.counters["level"] = loss->level;
  state.counters["moves"] = double(loss->links.size());
  state.counters["index"] = index;
}

void BM_CoachFindsAMove(benchmark::State& state) { run(state, true); }
void BM_CoachFindsNone(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_CoachFindsAMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoachFindsNone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
