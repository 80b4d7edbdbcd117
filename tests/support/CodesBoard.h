// A small board of the model's own, made in code, for the result code's tests and fuzz target:
// 7 x 7 with four colours of jelly, one goal (18 red jelly) and 12 moves, so random
// plays end both ways. No level file is read.
#pragma once
#include <cstdint>
#include <vector>

#include "board/codes/ResultCode.h"
#include "board/model/BoardBuild.h"
#include "board/model/BoardRules.h"

namespace codestest {

inline model::BoardState smallBoard(uint32_t seed) {
  model::BoardSource src;
  src.rows = 7;
  src.cols = 7;
  for (int t = model::kJellyRed; t < model::kJellyRed + 4; ++t) src.shown.push_back(model::ShownElement{int16_t(t), 10});
  model::Goal g;
  g.type = model::kJellyRed;
  g.count = 18;
  src.goals.push_back(g);
  src.moves = 12;
  model::BoardState s;
  model::buildBoardState(src, model::Rng48::seeded(long(seed)), s);
  return s;
}

/// A game played to its end with links picked by a little generator of its own (`pick`): the
/// links, and the header a player's code of it would carry.
inline std::vector<model::Link> playToEnd(const model::BoardState& start, uint64_t pick, codes::ResultHeader& h) {
  model::BoardState s = start;
  std::vector<model::Link> links;
  bool won = false, out = false;
  while (!won && !out) {
    std::vector<model::Link> options;
    for (const model::Pos& a : model::linkCandidates(s, {})) {
      model::Link link{a};
      while (link.size() < 9) {
        const std::vector<model::Pos> next = model::linkCandidates(s, link);
        if (next.empty()) break;
        pick = pick * 6364136223846793005ull + 1442695040888963407ull;
        link.push_back(next[(pick >> 33) % next.size()]);
        if (link.size() >= 3 && (pick >> 40) % 3 == 0) break;
      }
      if (model::isLegalMove(s, link)) options.push_back(link);
    }
    if (options.empty()) break;
    pick = pick * 6364136223846793005ull + 1442695040888963407ull;
    const model::Link& link = options[(pick >> 33) % options.size()];
    model::applyMove(s, link);
    links.push_back(link);
    model::judgeMove(s, won, out);
  }
  h.won = won;
  h.stars = codes::starsFor(won, s.goals.moves);
  h.movesUsed = int(links.size());
  return links;
}

}  // namespace codestest
