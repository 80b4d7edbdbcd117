// Shared pieces of the board model's tests: real level boards read from the build's resources,
// and the move choosers the tests play with.
#pragma once
#include <filesystem>
#include <string>

#include "board/model/BoardRules.h"
#include "board/source/LevelSource.h"

namespace modeltest {

inline std::string resDir() { return FZ_RES_DIR; }

inline bool haveRealLevels() {
  return std::filesystem::exists(resDir() + "/map/level1.tmx") && std::filesystem::exists(resDir() + "/plist/levels.plist");
}

/// A small generator of the tests' own, so the choices never touch the board's.
struct TestRng {
  uint64_t s;
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return uint32_t(s >> 11);
  }
};

/// The longest link a depth-first search finds within `budget` steps, starts in row-major order,
/// branches in direction order; ties keep the first found. Empty when no link of three exists.
inline model::Link longestLink(const model::BoardState& s, int budget = 4000) {
  model::Link best, cur;
  int steps = 0;
  auto dfs = [&](auto&& self) -> void {
    if (++steps > budget) return;
    if (cur.size() > best.size()) best = cur;
    for (const model::Pos& next : model::linkCandidates(s, cur)) {
      cur.push_back(next);
      self(self);
      cur.pop_back();
      if (steps > budget) return;
    }
  };
  for (const model::Pos& start : model::linkCandidates(s, {})) {
    cur.assign(1, start);
    dfs(dfs);
  }
  if (best.size() < 3) best.clear();
  return best;
}

/// A random walk from a random start, grown while it can; retried a few times for a link of three.
inline model::Link randomLink(const model::BoardState& s, TestRng& rng, int maxLength = 30) {
  const std::vector<model::Pos> starts = model::linkCandidates(s, {});
  if (starts.empty()) return {};
  for (int attempt = 0; attempt < 40; ++attempt) {
    model::Link link{starts[rng.next() % starts.size()]};
    while (int(link.size()) < maxLength) {
      const std::vector<model::Pos> next = model::linkCandidates(s, link);
      if (next.empty()) break;
      link.push_back(next[rng.next() % next.size()]);
    }
    if (link.size() >= 3) return link;
  }
  return {};
}

}  // namespace modeltest
