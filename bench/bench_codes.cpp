// The daily result code's verification: a code of a 25-move game (the casual player on a daily
// puzzle that gives 25 moves or more, cut to a finished game where one is found) read, its
// level read from the files and its links replayed on the model; and the replay alone. The
// program's own `fizzlemoor --verify CODE` adds only its start (time it with `time`).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "board/solver/Solver.h"
#include "board/codes/DailyPuzzle.h"
#include "daily/DailyVerify.h"

namespace {

struct Sample {
  std::string code;
  int moves = 0;
};

// The first day from 2027-01-05 whose casual game lasts 25 moves or more (else the longest).
const Sample& sample() {
  static const Sample s = [] {
    Sample best;
    int first = 0;
    codes::parseDate("2027-01-05", first);
    for (int day = first; day < first + 120; ++day) {
      codes::DailyPick pick;
      model::BoardState start;
      uint32_t hash = 0;
      if (!codes::dailyFor(day, pick) || !daily::loadDailyBoard(FZ_RES_DIR, pick.level, pick.seed, start, hash)) continue;
      model::BoardState b = start;
      solver::Rng rng{uint64_t(day)};
      std::vector<model::Link> links;
      bool won = false, out = false;
      while (!won && !out) {
        const model::Link link = solver::chooseMove(b, solver::Strength::Casual, rng);
        if (link.empty() || !model::applyMove(b, link)) break;
        links.push_back(link);
        model::judgeMove(b, won, out);
      }
      if (!won && !out) continue;
      if (int(links.size()) <= best.moves) continue;
      codes::ResultHeader h;
      h.day = day;
      h.levelHash = hash;
      h.seed = pick.seed;
      h.level = pick.level;
      h.won = won;
      h.stars = codes::starsFor(won, b.goals.moves);
      best.code = codes::writeResult(h, start, links);
      best.moves = int(links.size());
      if (best.moves >= 25) break;
    }
    std::printf("code of %d moves, %zu characters: %s\n", best.moves, best.code.size(), best.code.c_str());
    return best;
  }();
  return s;
}

void BM_VerifyCode(benchmark::State& state) {
  const Sample& s = sample();
  for (auto _ : state) {
    const daily::Verification v = daily::verifyResultCode(s.code, FZ_RES_DIR);
    if (!v.ok) state.SkipWithError(v.line.c_str());
    benchmark::DoNotOptimize(v.replay.movesUsed);
  }
  state.counters["moves"] = s.moves;
}
BENCHMARK(BM_VerifyCode)->Unit(benchmark::kMillisecond);

void BM_ReplayOnly(benchmark::State& state) {
  const Sample& s = sample();
  codes::ResultHeader h;
  std::vector<uint8_t> packed;
  codes::readResultHeader(s.code, h, packed);
  model::BoardState start;
  uint32_t hash = 0;
  daily::loadDailyBoard(FZ_RES_DIR, h.level, h.seed, start, hash);
  for (auto _ : state) {
    const codes::Replay r = codes::replayResult(h, packed, start);
    if (!r.ok) state.SkipWithError(r.reason.c_str());
    benchmark::DoNotOptimize(r.movesLeft);
  }
  state.counters["moves"] = s.moves;
}
BENCHMARK(BM_ReplayOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
