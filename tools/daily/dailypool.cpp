// dailypool: rates shipped levels for the daily puzzle with the players on the board model and
// writes the pool the game deals its daily puzzles from (content/daily/pool.txt, compiled into
// every build). A level joins when the expert wins it on at least 80 % of the seeds tried and the
// casual player on 40 % to 70 %. Run it again after levels or the players change; the codes test
// fails while a pooled level's hash no longer matches its files.
//
//   dailypool [--res DIR] [--out FILE] [--seeds N] [--levels A-B] [--jobs N]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/solver/Solver.h"
#include "board/codes/DailyPuzzle.h"
#include "board/source/LevelSource.h"

namespace {

struct Rated {
  int level = 0;
  uint32_t hash = 0;
  int expertWins = 0, casualWins = 0;
  bool readable = true;
};

int usage() {
  std::fprintf(stderr, "usage: dailypool [--res DIR] [--out FILE] [--seeds N] [--levels A-B] [--jobs N]\n");
  return 2;
}

// The seeds a level is rated on: spread like the daily ones, none of them the levels' own 1..20.
long ratingSeed(int level, int i) { return long((uint64_t(level) * 1000003u + uint64_t(i) * 7919u) % 0x7FFFFFFFu) + 1; }

}  // namespace

int main(int argc, char** argv) {
  std::string res = FZ_RES_DIR, out = std::string(FZ_SOURCE_DIR) + "/content/daily/pool.txt";
  int seeds = 20, first = 11, last = 120;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return usage();
    if (a == "--res") res = v;
    else if (a == "--out") out = v;
    else if (a == "--seeds") seeds = std::atoi(v);
    else if (a == "--jobs") jobs = std::atoi(v);
    else if (a == "--levels") {
      if (std::sscanf(v, "%d-%d", &first, &last) != 2) return usage();
    } else return usage();
    ++i;
  }
  if (seeds < 1 || first < 1 || last < first || last > 255 || jobs < 1) return usage();

  std::vector<Rated> rated;
  for (int level = first; level <= last; ++level) {
    Rated r;
    r.level = level;
    model::BoardSource source;
    std::string error;
    if (!model::readMapSource(res + "/map/level" + std::to_string(level) + ".tmx", source, &error) ||
        !model::readLevelRecord(res + "/plist/levels.plist", level, source, &error)) {
      std::fprintf(stderr, "dailypool: level %d: %s\n", level, error.c_str());
      return 1;
    }
    r.hash = codes::levelHash(source);
    rated.push_back(r);
  }
  std::atomic<size_t> next{0};
  std::mutex lock;
  const size_t tasks = rated.size() * size_t(seeds) * 2;
  auto worker = [&] {
    for (size_t t = next++; t < tasks; t = next++) {
      Rated& r = rated[t / (size_t(seeds) * 2)];
      const int i = int(t / 2 % size_t(seeds));
      const bool expert = t % 2;
      model::BoardState start;
      if (!model::loadLevelBoard(res, r.level, ratingSeed(r.level, i), start)) {
        std::lock_guard<std::mutex> g(lock);
        r.readable = false;
        continue;
      }
      const solver::PlayResult p = solver::playLevel(start, expert ? solver::Strength::Expert : solver::Strength::Casual,
                                                     uint64_t(i) * 7919u + uint64_t(r.level));
      std::lock_guard<std::mutex> g(lock);
      (expert ? r.expertWins : r.casualWins) += p.won ? 1 : 0;
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  std::ofstream file(out);
  if (!file) {
    std::fprintf(stderr, "dailypool: cannot write %s\n", out.c_str());
    return 1;
  }
  file << "# The daily puzzle's pool: shipped levels the expert wins on at least 80 % of seeds and the\n"
          "# casual player on 40 % to 70 %, rated by tools/daily/dailypool ("
       << seeds << " seeds a level, levels " << first << "-" << last
       << ").\n# Regenerate: cmake --build build --target dailypool && build/bin/dailypool\n"
          "# Changing the rows changes which puzzle every day gets (old result codes then name another level).\n"
          "# level  hash      expert  casual\n";
  int kept = 0;
  for (const Rated& r : rated) {
    if (!r.readable) {
      std::fprintf(stderr, "dailypool: level %d cannot be built\n", r.level);
      return 1;
    }
    const double e = double(r.expertWins) / seeds, c = double(r.casualWins) / seeds;
    if (e < 0.8 || c < 0.4 || c > 0.7) continue;
    char line[80];
    std::snprintf(line, sizeof line, "%-7d %08x  %.2f    %.2f\n", r.level, unsigned(r.hash), e, c);
    file << line;
    ++kept;
  }
  std::printf("dailypool: %d of %zu levels kept in %s\n", kept, rated.size(), out.c_str());
  return 0;
}
