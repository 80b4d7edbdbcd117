// The coach after a loss: on small boards whose outcome is plain (a goal the expert meets at
// once, one no player can meet, a game that was won, a record the model refuses) it answers the
// earliest good move or nothing, and the link it gives is one the board of that move allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/BoardBuild.h"
#include "board/solver/Coach.h"
#include "board/solver/Solver.h"
#include "board/source/LevelSource.h"

namespace {

using model::Link;

// A board of plain jelly in `colours` colours with one goal: `count` red jelly in `moves` moves.
model::BoardState jellyBoard(int rows, int cols, int colours, int count, int moves, long seed) {
  model::BoardSource src;
  src.rows = rows;
  src.cols = cols;
  for (int c = 0; c < colours; ++c) src.shown.push_back({int16_t(model::jellyOf(c)), 10});
  src.goals.push_back({int16_t(model::kJellyRed), count, 0});
  src.moves = moves;
  model::BoardState s;
  std::string error;
  EXPECT_TRUE(model::buildBoardState(src, model::Rng48::seeded(seed), s, &error)) << error;
  return s;
}

bool isRedLink(const model::BoardState& s, const Link& link) {
  return model::isSameColour(s.piece(link[0].row, link[0].col).type, model::kJellyRed);
}

// A player who never takes the goal's colour when anything else is there, and plays short links:
// the record of a game thrown away move by move.
std::vector<Link> throwAway(model::BoardState s, int moves, bool* won) {
  std::vector<Link> links;
  while (int(links.size()) < moves && s.goals.moves > 0 && !s.goals.isWon()) {
    const std::vector<Link> all = solver::candidateLinks(s);
    if (all.empty()) break;
    Link pick = all.front();
    for (const Link& l : all)
      if (!isRedLink(s, l) && (isRedLink(s, pick) || l.size() < pick.size())) pick = l;
    if (!model::applyMove(s, pick)) break;
    links.push_back(pick);
  }
  *won = s.goals.isWon();
  return links;
}

struct Case {
  const char* what;
  int rows, cols, colours, count, moves;
  int expected;  // the move's index, -1 for none
};

TEST(Coach, FindsTheEarliestGoodMoveOrNone) {
  const Case cases[] = {
      {"an easy goal: the expert wins from the first move", 6, 6, 3, 6, 8, 0},
      {"a goal beyond any player: no move", 5, 5, 5, 200, 6, -1},
  };
  for (const Case& c : cases) {
    for (long seed = 1; seed <= 3; ++seed) {
      const model::BoardState start = jellyBoard(c.rows, c.cols, c.colours, c.count, c.moves, seed);
      bool won = true;
      const std::vector<Link> played = throwAway(start, c.moves, &won);
      ASSERT_FALSE(won) << c.what << ": the fixture game must be lost (seed " << seed << ")";
      const auto move = solver::coachLostGame(start, uint64_t(seed), played);
      EXPECT_EQ(move ? move->index : -1, c.expected) << c.what << ", seed " << seed;
      if (!move) continue;
      const auto boards = solver::boardsBeforeMoves(start, played);
      ASSERT_LT(size_t(move->index), boards.size());
      EXPECT_TRUE(model::isLegalMove(boards[size_t(move->index)], move->link)) << c.what;
    }
  }
}

TEST(Coach, CoachesAGameFromAnyOfItsBoards) {
  // A game picked up at its third board is coached on the rest of its record: the index counts
  // from there and the link is one that board's successor in the record allows.
  const model::BoardState start = jellyBoard(6, 6, 3, 6, 10, 4);
  bool won = true;
  const std::vector<Link> played = throwAway(start, 10, &won);
  ASSERT_FALSE(won);
  const auto boards = solver::boardsBeforeMoves(start, played);
  ASSERT_GE(boards.size(), 3u);
  const std::vector<Link> rest(played.begin() + 2, played.end());
  const auto fromThird = solver::coachLostGame(boards[2], 4, rest);
  ASSERT_TRUE(fromThird);
  EXPECT_TRUE(model::isLegalMove(boards[2 + size_t(fromThird->index)], fromThird->link));
}

TEST(Coach, AnswersNothingForAWonGameOrARecordTheModelRefuses) {
  const model::BoardState start = jellyBoard(6, 6, 3, 3, 8, 2);
  // Won: the expert's own game.
  model::BoardState b = start;
  solver::Rng rng(1);
  std::vector<Link> links;
  while (!b.goals.isWon() && b.goals.moves > 0) {
    const Link l = solver::chooseMove(b, solver::Strength::Expert, rng);
    ASSERT_TRUE(model::applyMove(b, l));
    links.push_back(l);
  }
  ASSERT_TRUE(b.goals.isWon());
  EXPECT_FALSE(solver::coachLostGame(start, 1, links));
  // Refused: a link of two cells, a link off the board, no link at all.
  const std::vector<std::vector<Link>> refused = {
      {Link{{0, 0}, {0, 1}}},
      {Link{{0, 0}, {0, 1}, {0, 9}}},
      {},
  };
  for (const auto& r : refused) EXPECT_FALSE(solver::coachLostGame(start, 1, r));
}

TEST(Coach, SameGameSameAnswerAndALegalLinkOnARealLevel) {
  model::BoardState start;
  std::string error;
  ASSERT_TRUE(model::loadLevelBoard(FZ_RES_DIR, 14, 3, start, &error)) << error;
  // The casual player's games until one is lost.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    model::BoardState b = start;
    solver::Rng rng(seed);
    std::vector<Link> links;
    while (!b.goals.isWon() && b.goals.moves > 0) {
      const Link l = solver::chooseMove(b, solver::Strength::Casual, rng);
      if (l.empty() || !model::applyMove(b, l)) break;
      links.push_back(l);
    }
    if (b.goals.isWon()) continue;
    const auto a = solver::coachLostGame(start, seed, links), again = solver::coachLostGame(start, seed, links);
    ASSERT_EQ(a.has_value(), again.has_value());
    if (!a) return;
    EXPECT_EQ(a->index, again->index);
    EXPECT_EQ(a->link, again->link);
    const auto boards = solver::boardsBeforeMoves(start, links);
    ASSERT_LT(size_t(a->index), boards.size());
    EXPECT_TRUE(model::isLegalMove(boards[size_t(a->index)], a->link));
    return;
  }
  GTEST_SKIP() << "the casual player won every game tried";
}

}  // namespace
