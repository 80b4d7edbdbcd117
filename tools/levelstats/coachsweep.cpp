// coachsweep: how often the coach has something to show after a loss. The casual player plays
// each level with many seeds, the links of every lost game are kept, and the coach is asked about
// each loss; the share of losses for which it finds a move is printed per level and in all, with
// the slowest answer (one coach call runs on one core). Every link the coach gives is checked to
// be a legal move of the board before its move; the sweep fails when one is not.
//
//   coachsweep [--res DIR] [--seeds N] [--levels A-B] [--jobs N] [--futures N]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/solver/Coach.h"
#include "board/solver/Solver.h"
#include "board/source/LevelSource.h"

namespace {

struct LevelFigures {
  int losses = 0, found = 0, illegal = 0;
  double slowest = 0, total = 0;
};

int usage() {
  std::fprintf(stderr, "usage: coachsweep [--res DIR] [--seeds N] [--levels A-B] [--jobs N] [--futures N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string res = FZ_RES_DIR;
  int seeds = 10, first = 11, last = 120;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  solver::CoachBudget budget;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool v = i + 1 < argc;
    if (a == "--res" && v) res = argv[++i];
    else if (a == "--seeds" && v) seeds = std::atoi(argv[++i]);
    else if (a == "--jobs" && v) jobs = std::atoi(argv[++i]);
    else if (a == "--futures" && v) budget.futures = std::atoi(argv[++i]);
    else if (a == "--levels" && v) {
      if (std::sscanf(argv[++i], "%d-%d", &first, &last) != 2) return usage();
    } else return usage();
  }
  if (seeds < 1 || first < 1 || last < first || jobs < 1 || budget.futures < 1) return usage();

  std::vector<LevelFigures> figures(size_t(last - first + 1));
  std::mutex lock;
  std::atomic<int> nextTask{0}, failed{0};
  const int tasks = (last - first + 1) * seeds;
  auto worker = [&] {
    for (int t = nextTask++; t < tasks; t = nextTask++) {
      const int level = first + t / seeds, seed = 1 + t % seeds;
      model::BoardState start;
      std::string error;
      if (!model::loadLevelBoard(res, level, seed, start, &error)) {
        std::fprintf(stderr, "coachsweep: level %d: %s\n", level, error.c_str());
        ++failed;
        continue;
      }
      // The casual player's game, link by link, as the game would record it.
      model::BoardState b = start;
      solver::Rng rng{uint64_t(seed)};
      std::vector<model::Link> links;
      while (!b.goals.isWon() && b.goals.moves > 0) {
        const model::Link link = solver::chooseMove(b, solver::Strength::Casual, rng);
        if (link.empty() || !model::applyMove(b, link)) break;
        links.push_back(link);
      }
      if (b.goals.isWon() || links.empty()) continue;
      const auto t0 = std::chrono::steady_clock::now();
      const std::optional<solver::CoachMove> move = solver::coachLostGame(start, uint64_t(seed), links, budget);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const bool legal = !move || model::isLegalMove(solver::boardsBeforeMoves(start, links)[size_t(move->index)], move->link);
      std::lock_guard<std::mutex> hold(lock);
      LevelFigures& f = figures[size_t(level - first)];
      ++f.losses;
      f.found += move.has_value();
      f.illegal += !legal;
      f.slowest = std::max(f.slowest, took);
      f.total += took;
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (std::thread& th : threads) th.join();

  LevelFigures all;
  std::printf("level,losses,found,slowest_s\n");
  for (size_t i = 0; i < figures.size(); ++i) {
    const LevelFigures& f = figures[i];
    std::printf("%d,%d,%d,%.2f\n", first + int(i), f.losses, f.found, f.slowest);
    all.losses += f.losses;
    all.found += f.found;
    all.illegal += f.illegal;
    all.total += f.total;
    all.slowest = std::max(all.slowest, f.slowest);
  }
  std::printf("coachsweep: levels %d-%d, %d seeds each: the coach found a move for %d of %d casual losses (%.1f %%); "
              "mean %.2f s, slowest %.2f s per loss\n",
              first, last, seeds, all.found, all.losses, all.losses ? 100.0 * all.found / all.losses : 0.0,
              all.losses ? all.total / all.losses : 0.0, all.slowest);
  if (all.illegal) std::printf("coachsweep: %d of the coach's links are not legal moves of their boards\n", all.illegal);
  return failed || all.illegal ? 1 : 0;
}
