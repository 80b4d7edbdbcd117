// levelstats: plays every level with many seeds at both strengths, in parallel over the cores,
// and writes the balance report (build/reports/levels.csv) and a plot of the win rates against
// the designed curve (build/reports/levels.svg).
//
//   levelstats [--res DIR] [--out DIR] [--seeds N] [--levels A-B] [--jobs N] [--tune]
//              [--budget WIDTH,DEPTH[,SAMPLES]]   (the expert's beam and how many guessed futures
//                                                   it weighs; the default is the shipped one)
#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/solver/Solver.h"
#include "board/source/LevelSource.h"

namespace {

// One game for a worker to play. Level and seed choose the opening board; all three fields
// together name the one result slot the game fills, so no two tasks may be equal.
struct Task {
  int level;
  solver::Strength strength;
  int seed;
};

// All games of one level. The run of seed s sits at index s - 1 in both vectors, whichever thread
// finished it. `moves` holds the limit the level ships with, even when tuning plays with another
// one.
struct Row {
  int level = 0;
  int moves = 0;
  std::vector<solver::PlayResult> casual, expert;
};

// Takes a copy because it sorts. An even count averages the two middle values: 1, 3, 4, 10 gives
// (3 + 4) / 2 = 3.5. An empty list gives 0, so a caller can't tell "no games" from a real median
// of 0 by this value alone.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The two medians cover different games: movesLeftWon looks at won games, goalLeftLost at lost
// ones. movesUsed is the mean over both.
struct Figures {
  int wins = 0;
  double rate = 0, movesLeftWon = 0, goalLeftLost = 0, movesUsed = 0;
};

// Splits the runs by outcome in one pass and then reduces each group. With no wins movesLeftWon
// stays 0, and with no losses goalLeftLost does; an empty list gives all zeros instead of a
// division by zero.
Figures figuresOf(const std::vector<solver::PlayResult>& runs) {
  Figures f;
  std::vector<double> left, goal;
  double used = 0;
  for (const solver::PlayResult& r : runs) {
    if (r.won) {
      ++f.wins;
      left.push_back(r.movesLeft);
    } else {
      goal.push_back(r.shortfall);
    }
    used += r.movesUsed;
  }
  f.rate = runs.empty() ? 0 : double(f.wins) / double(runs.size());
  f.movesLeftWon = median(left);
  f.goalLeftLost = median(goal);
  f.movesUsed = runs.empty() ? 0 : used / double(runs.size());
  return f;
}

// Rows must be in ascending level order, since the last one sets the right end of the axis and the
// lines are drawn in row order.
void writeSvg(const std::string& path, const std::vector<Row>& rows) {
  const int w = 1200, h = 420, left = 50, right = 20, top = 20, bottom = 40;
  const int maxLevel = rows.empty() ? 1 : rows.back().level;
  // The axis starts at level 1 even when the run starts later. Level 1 lands on 50 and the last
  // level on 1180. The max keeps the divisor from being 0 when level 1 is the only one.
  auto x = [&](int level) { return left + double(level - 1) / std::max(1, maxLevel - 1) * (w - left - right); };
  // SVG's y grows downwards, so the rate is flipped: 100 % lies at 20, 50 % at 200 and 0 % at 380.
  auto y = [&](double rate) { return top + (1.0 - rate) * (h - top - bottom); };
  std::ofstream out(path);
  out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "' font-family='sans-serif' font-size='12'>\n";
  out << "<rect width='100%' height='100%' fill='white'/>\n";
  for (int i = 0; i <= 10; ++i) {
    const double r = i / 10.0;
    out << "<line x1='" << left << "' x2='" << w - right << "' y1='" << y(r) << "' y2='" << y(r) << "' stroke='#ddd'/>";
    out << "<text x='5' y='" << y(r) + 4 << "'>" << i * 10 << "%</text>\n";
  }
  for (int level = 10; level <= maxLevel; level += 10)
    out << "<text x='" << x(level) - 8 << "' y='" << h - 15 << "'>" << level << "</text>\n";
  // `dash` is a whole attribute pasted into the tag, or "" for a solid line. `rateOf` picks the
  // value to plot from a row, so the three curves share this code.
  auto polyline = [&](const char* colour, const char* dash, auto rateOf) {
    out << "<polyline fill='none' stroke='" << colour << "' stroke-width='2' " << dash << " points='";
    for (const Row& r : rows) out << x(r.level) << ',' << y(rateOf(r)) << ' ';
    out << "'/>\n";
  };
  polyline("#999", "stroke-dasharray='6,4'", [](const Row& r) { return solver::designedWinRate(r.level); });
  polyline("#e0523a", "", [](const Row& r) { return figuresOf(r.casual).rate; });
  polyline("#2f7fd6", "", [](const Row& r) { return figuresOf(r.expert).rate; });
  out << "<text x='" << left + 10 << "' y='" << h - 2 << "' fill='#e0523a'>casual</text>";
  out << "<text x='" << left + 80 << "' y='" << h - 2 << "' fill='#2f7fd6'>expert</text>";
  out << "<text x='" << left + 150 << "' y='" << h - 2 << "' fill='#999'>designed casual curve</text>\n";
  out << "</svg>\n";
}

// The move limit that replaces each level's own one under --tune. A seed not won within it counts
// as never won in movesForRate.
constexpr int kTuneMoves = 150;

// The moves a level needs so that the share `rate` of the seeds is won: the rate-quantile of the
// moves each seed needed (seeds never won need more than any limit).
int movesForRate(const std::vector<solver::PlayResult>& runs, double rate) {
  // `runs` must hold at least one game, or the last index below would wrap around.
  std::vector<int> needed;
  for (const solver::PlayResult& r : runs) needed.push_back(r.won ? r.movesUsed : 100000);
  std::sort(needed.begin(), needed.end());
  // Rounds up so that the share is reached, then turns the count into an index. With 20 seeds and
  // a rate of 0.9 it takes the 18th smallest value, index 17. If only 17 seeds were won that is
  // the 100000 marker, meaning the rate was out of reach. The max stops a rate of 0 from giving
  // index -1.
  const size_t k = size_t(std::max(1.0, std::ceil(rate * double(needed.size())))) - 1;
  return needed[std::min(k, needed.size() - 1)];
}

// The figures content/levels/README.md quotes: per band of ten levels, both players' mean win
// rate against the designed one, and how the shipped levels meet the curve's rules.
void writeSummary(const std::string& path, const std::vector<Row>& rows, int seeds) {
  std::ofstream out(path);
  out << "| levels | casual win rate | designed | expert win rate | expert lowest |\n|---|---|---|---|---|\n";
  // Bands are cut by row position, not by level number: a run over levels 5-24 gives the bands
  // 5-14 and 15-24. The last band may be shorter, so its means divide by its own size.
  for (size_t at = 0; at < rows.size(); at += 10) {
    // `low` starts at 1, the highest possible rate, so the first level of the band can only keep
    // or lower it.
    double c = 0, d = 0, e = 0, low = 1;
    const size_t end = std::min(rows.size(), at + 10);
    for (size_t i = at; i < end; ++i) {
      c += figuresOf(rows[i].casual).rate;
      d += solver::designedWinRate(rows[i].level);
      const double er = figuresOf(rows[i].expert).rate;
      e += er;
      low = std::min(low, er);
    }
    const double n = double(end - at);
    char line[160];
    std::snprintf(line, sizeof line, "| %d-%d | %.0f %% | %.0f %% | %.0f %% | %.0f %% |\n", rows[at].level, rows[end - 1].level,
                  100 * c / n, 100 * d / n, 100 * e / n, 100 * low);
    out << line;
  }
  int fair = 0, halfUnused = 0, near = 0;
  for (const Row& r : rows) {
    const Figures e = figuresOf(r.expert), c = figuresOf(r.casual);
    if (e.rate >= 0.8) ++fair;
    // Dividing by 2.0 keeps the half of an odd limit: with 25 moves the median left over must
    // exceed 12.5, so 13 counts and 12 doesn't.
    if (r.level > 10 && c.wins > 0 && c.movesLeftWon > r.moves / 2.0) ++halfUnused;
    if (std::abs(c.rate - solver::designedWinRate(r.level)) <= 0.15) ++near;
  }
  out << "\n" << seeds << " seeds a level and player. Expert wins at least 80 % of seeds on " << fair << " of " << rows.size()
      << " levels; the casual player is within 15 points of the designed rate on " << near << "; " << halfUnused
      << " levels after 10 are won by the casual player with more than half of their moves unused.\n";
  // The harder tenth levels against the mean of their neighbours, and the rest after each.
  std::string tenths;
  int dips = 0, rests = 0, tenthCount = 0;
  // Returns -1 for a level outside this run. A real rate is never negative, so callers can test
  // for a missing neighbour with `< 0`.
  auto rateAt = [&](int level) {
    for (const Row& r : rows)
      if (r.level == level) return figuresOf(r.casual).rate;
    return -1.0;
  };
  for (const Row& r : rows) {
    if (r.level % 10 != 0 || r.level <= 10) continue;
    const double before = rateAt(r.level - 1), after = rateAt(r.level + 1), here = figuresOf(r.casual).rate;
    // A run that starts on a tenth level has no level before it to compare with, so that level is
    // left out of the list and of tenthCount.
    if (before < 0) continue;
    // At the end of the run only the level before is left to compare with.
    const double around = after < 0 ? before : (before + after) / 2;
    ++tenthCount;
    // With neighbours at 60 % and 50 % the mean is 55 %, so a tenth level at 25 % counts and one
    // at 30 % doesn't. Neighbours that are never won would make 0 <= 0 true, hence the first test.
    if (around > 0 && here <= around / 2) ++dips;
    if (after < 0 || after > here) ++rests;
    char part[96];
    std::snprintf(part, sizeof part, "%s%d: %.0f %% of %.0f %%", tenths.empty() ? "" : "; ", r.level, 100 * here, 100 * around);
    tenths += part;
  }
  if (tenthCount > 0)
    out << "\nTenth levels, casual rate against the mean of their neighbours: " << tenths << ". " << dips << " of " << tenthCount
        << " are at most half of it; after " << rests << " of " << tenthCount << " the next level is won more often.\n";
}

int usage() {
  std::fprintf(stderr, "usage: levelstats [--res DIR] [--out DIR] [--seeds N] [--levels A-B] [--jobs N] [--budget WIDTH,DEPTH[,SAMPLES]]\n");
  return 2;
}

}  // namespace

// Plays all tasks on worker threads, waits for them, and only then computes and writes reports
// from the filled rows. Returns 2 for bad arguments and 1 when a board could not be loaded.
int main(int argc, char** argv) {
  std::string res = FZ_RES_DIR, outDir = FZ_REPORTS_DIR;
  int seeds = 20, first = 1, last = 120;
  bool tune = false;
  solver::Budget budget;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--res" && v) res = argv[++i];
    else if (a == "--out" && v) outDir = argv[++i];
    else if (a == "--seeds" && v) seeds = std::atoi(argv[++i]);
    else if (a == "--jobs" && v) jobs = std::atoi(argv[++i]);
    else if (a == "--tune") tune = true;
    else if (a == "--budget" && v) {
      // sscanf stores straight into the budget, so leaving out SAMPLES keeps its default. WIDTH
      // and DEPTH are both required.
      const int n = std::sscanf(argv[++i], "%d,%d,%d", &budget.width, &budget.depth, &budget.samples);
      if (n < 2 || budget.width < 1 || budget.depth < 1 || budget.samples < 1) return usage();
    }
    else if (a == "--levels" && v) {
      if (std::sscanf(argv[++i], "%d-%d", &first, &last) != 2) return usage();
    } else return usage();
  }
  // atoi gives 0 for text that is no number, so such values for --seeds and --jobs are turned away
  // here too.
  if (seeds < 1 || first < 1 || last < first || last > 175 || jobs < 1) return usage();

  // Load every board once per seed up front: the board a seed opens is what the game opens.
  const int levels = last - first + 1;
  std::vector<Row> rows(static_cast<size_t>(levels));
  std::vector<Task> tasks;
  for (int l = first; l <= last; ++l) {
    rows[size_t(l - first)].level = l;
    for (int s = 1; s <= seeds; ++s)
      for (solver::Strength st : {solver::Strength::Expert, solver::Strength::Casual}) tasks.push_back({l, st, s});
  }
  // The vectors get their full size before a thread starts. Workers then assign to existing
  // elements, one per task, and nothing may resize these vectors while they run.
  for (Row& r : rows) {
    r.casual.resize(size_t(seeds));
    r.expert.resize(size_t(seeds));
  }

  std::atomic<size_t> nextTask{0}, done{0};
  std::atomic<uint64_t> simulated{0};
  std::mutex errorMutex;
  std::string firstError;
  auto worker = [&] {
    // fetch_add hands out each index once, so threads share the list without a lock. A thread ends
    // when its index passes the last task.
    for (size_t i; (i = nextTask.fetch_add(1)) < tasks.size();) {
      const Task& t = tasks[i];
      model::BoardState start;
      std::string error;
      if (!model::loadLevelBoard(res, t.level, t.seed, start, &error)) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (firstError.empty()) firstError = "level " + std::to_string(t.level) + ": " + error;
        // A failed load must count as done as well, or the progress loop in main would wait
        // forever.
        done.fetch_add(1);
        continue;
      }
      // Tuning plays without a move limit that matters, to learn how many moves each seed needs.
      const int shipped = start.goals.moves;
      if (tune) start.goals.moves = kTuneMoves;
      solver::Work work;
      // The player's seed depends only on the task, not on the thread or the order of play: seed 2
      // of level 11 gives 2 * 7919 + 11 = 15849. Both strengths get the same number.
      const solver::PlayResult r = solver::playLevel(start, t.strength, uint64_t(t.seed) * 7919u + uint64_t(t.level), budget, &work);
      Row& row = rows[size_t(t.level - first)];
      row.moves = shipped;
      (t.strength == solver::Strength::Casual ? row.casual : row.expert)[size_t(t.seed - 1)] = r;
      simulated.fetch_add(work.simulatedMoves);
      done.fetch_add(1);
    }
  };
  const auto began = std::chrono::steady_clock::now();
  std::clock_t cpuBegan = std::clock();
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  // Looks twice a second, so the wall time measured below can include up to about half a second of
  // waiting after the last game.
  while (done.load() < tasks.size()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::fprintf(stderr, "\rlevelstats: %zu / %zu plays", done.load(), tasks.size());
  }
  for (std::thread& t : threads) t.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const double cpu = double(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
  std::fprintf(stderr, "\n");
  // One unreadable level stops the run before any report is written, so reports of an earlier run
  // stay as they were.
  if (!firstError.empty()) {
    std::fprintf(stderr, "levelstats: %s\n", firstError.c_str());
    return 1;
  }

  std::filesystem::create_directories(outDir);
  // A tuning run writes only moves.csv and returns. Its games had another move limit, so their win
  // rates don't belong in the balance report.
  if (tune) {
    // Suggested moves: enough for the expert on 90 % of seeds, and for the casual player on the
    // designed share of them; the larger of the two.
    const std::string path = outDir + "/moves.csv";
    std::ofstream moves(path);
    moves << "level,moves,suggested,expert90,casual_designed,casual_at_suggested\n";
    for (const Row& r : rows) {
      const double designed = solver::designedWinRate(r.level);
      const int e = movesForRate(r.expert, 0.9), c = movesForRate(r.casual, designed);  // for the report
      const int suggested = solver::suggestMoves(r.level, r.casual, r.expert, kTuneMoves);
      char line[128];
      std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%.2f\n", r.level, r.moves, suggested, e, c, solver::winRateWithin(r.casual, suggested));
      moves << line;
    }
    std::printf("levelstats: wrote %s\n", path.c_str());
    return 0;
  }
  const std::string csv = outDir + "/levels.csv";
  std::ofstream out(csv);
  out << "level,strength,seeds,wins,win_rate,median_moves_left_won,median_goal_left_lost,mean_moves_used,moves,designed\n";
  int expertFair = 0, casualOnCurve = 0;
  for (const Row& r : rows) {
    // The pairs hold pointers to avoid copying the result vectors. Each level gives two lines,
    // expert first.
    for (const auto& [name, runs] : {std::pair{"expert", &r.expert}, std::pair{"casual", &r.casual}}) {
      const Figures f = figuresOf(*runs);
      char line[256];
      std::snprintf(line, sizeof line, "%d,%s,%d,%d,%.3f,%.1f,%.3f,%.1f,%d,%.3f\n", r.level, name, seeds, f.wins, f.rate,
                    f.movesLeftWon, f.goalLeftLost, f.movesUsed, r.moves, solver::designedWinRate(r.level));
      out << line;
    }
    if (figuresOf(r.expert).rate >= 0.8) ++expertFair;
    const double c = figuresOf(r.casual).rate, d = solver::designedWinRate(r.level);
    // A designed rate of 0.60 accepts casual rates from about 0.45 to 0.75.
    if (c >= d - 0.15 && c <= d + 0.15) ++casualOnCurve;
  }
  writeSvg(outDir + "/levels.svg", rows);
  writeSummary(outDir + "/summary.md", rows, seeds);
  std::printf("levelstats: levels %d-%d, %d seeds: expert wins >= 80%% of seeds on %d of %d levels; casual within 15 points "
              "of the designed curve on %d\n",
              first, last, seeds, expertFair, levels, casualOnCurve);
  std::printf("levelstats: %llu simulated moves in %.1f s of CPU (%.0f per CPU second), %.1f s wall on %d threads\n",
              (unsigned long long)simulated.load(), cpu, cpu > 0 ? double(simulated.load()) / cpu : 0.0, wall, jobs);
  std::printf("levelstats: wrote %s and %s/levels.svg\n", csv.c_str(), outDir.c_str());
  return 0;
}
