// Ten thousand random legal moves (and now and then a booster) over copies of every real level's
// board, with nothing but the model: after each move the board must be consistent (no piece twice,
// none in a hole or under a monster, the peanut count and the monster list true to the board) and
// every goal's progress must have risen by exactly what the move's events say left the board.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ModelTestKit.h"

namespace {

/// What the events of one move report as collected, by goal type.
std::map<int, int> collectedByEvents(const model::MoveResult& r) {
  std::map<int, int> out;
  for (const model::Event& e : r.events) {
    switch (e.kind) {
      case model::EventKind::Pop: ++out[e.a]; break;
      case model::EventKind::BearFreed: ++out[e.a]; break;
      case model::EventKind::PackageGone: ++out[model::kPackage]; break;
      case model::EventKind::CowhideGone: ++out[model::kCowhide]; break;
      case model::EventKind::SugarHit: if (e.a == 0) ++out[model::kSugar1]; break;
      case model::EventKind::SyrupHit: if (e.a == 0) ++out[model::kSyrup1]; break;
      case model::EventKind::MonsterCaught: ++out[model::kMonster]; break;
      case model::EventKind::JamLaid: ++out[model::kJam]; break;
      default: break;
    }
  }
  return out;
}

std::set<uint16_t> pieceIds(const model::BoardState& s) {
  std::set<uint16_t> ids;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c)
      if (!s.piece(r, c).empty()) ids.insert(s.piece(r, c).id);
  return ids;
}

TEST(ModelRandomPlay, TenThousandMovesKeepTheBoardConsistent) {
  if (!modeltest::haveRealLevels()) GTEST_SKIP() << "no level files in " << modeltest::resDir() << " yet";
  std::vector<model::BoardState> starts;
  for (int level = 1; level <= 120; ++level) {
    model::BoardState s;
    std::string error;
    ASSERT_TRUE(model::loadLevelBoard(modeltest::resDir(), level, level * 31, s, &error)) << error;
    ASSERT_STREQ(model::findModelFault(s), "") << "level " << level << " as built";
    starts.push_back(s);
  }
  modeltest::TestRng rng{12345};
  int moves = 0, boosters = 0, shuffles = 0, peanutCycles = 0, specials = 0;
  model::MoveResult result;
  while (moves < 10000) {
    const size_t level = rng.next() % starts.size();
    model::BoardState s = starts[level];
    s.goals.moves = 1000;  // play on past the record's moves
    for (int turn = 0; turn < 60 && moves < 10000; ++turn) {
      const model::BoardState before = s;
      bool played = false;
      if (rng.next() % 20 == 0) {
        const int booster = int(rng.next() % 3);
        const model::Pos aim{int8_t(rng.next() % s.rows), int8_t(rng.next() % s.cols)};
        played = model::applyBooster(s, booster, aim, &result);
        EXPECT_EQ(played, model::canAimBooster(before, booster, aim));
        if (played) ++boosters;
      }
      if (!played) {
        const model::Link link = modeltest::randomLink(s, rng);
        if (link.empty()) break;  // no link left (a shuffle found no cells): next board
        ASSERT_TRUE(model::applyMove(s, link, &result)) << "level " << level + 1;
        EXPECT_EQ(s.goals.moves, before.goals.moves - 1);
      }
      ++moves;
      shuffles += result.shuffled;
      peanutCycles += result.cycles > 1;
      ASSERT_STREQ(model::findModelFault(s), "") << "level " << level + 1 << " move " << turn;
      // Goal progress rose by exactly what the events say left the board.
      const std::map<int, int> collected = collectedByEvents(result);
      for (int g = 0; g < s.goals.count; ++g) {
        const int type = s.goals.goals[size_t(g)].type;
        const auto it = collected.find(type);
        EXPECT_EQ(s.goals.goals[size_t(g)].progress - before.goals.goals[size_t(g)].progress,
                  it == collected.end() ? 0 : it->second)
            << "level " << level + 1 << " move " << turn << " goal type " << type;
      }
      // A piece that popped is off the board; every piece on it is one that stood there or came in.
      std::set<uint16_t> gone, arrived;
      for (const model::Event& e : result.events) {
        if (e.kind == model::EventKind::Pop || e.kind == model::EventKind::BearFreed ||
            e.kind == model::EventKind::MonsterAte || e.kind == model::EventKind::ReplacedBySpecial)
          gone.insert(e.piece);
        if (e.kind == model::EventKind::Spawn || e.kind == model::EventKind::SpecialMade) arrived.insert(e.piece);
        specials += e.kind == model::EventKind::SpecialMade;
      }
      const std::set<uint16_t> was = pieceIds(before);
      for (uint16_t id : pieceIds(s)) {
        EXPECT_TRUE(was.count(id) || arrived.count(id)) << "piece " << id << " came from nowhere";
        EXPECT_FALSE(gone.count(id) && !arrived.count(id)) << "piece " << id << " left and is still there";
      }
      if (HasFailure()) return;
    }
  }
  // The run reached the rules it is meant to exercise.
  EXPECT_GT(boosters, 100);
  EXPECT_GT(specials, 100);
  EXPECT_GT(shuffles + peanutCycles, 0);
  RecordProperty("shuffles", shuffles);
  RecordProperty("peanutCycles", peanutCycles);
}

}  // namespace
