/*
 * Builds boards from short rows of text and plays them in simulated time. A test passes rows to
 * writeBoard and the resulting path to openBoard, then alternates drag and tick and reads the
 * outcome from the game's singletons or as letters. Text rows run from the top down both going in
 * and coming out, while board rows count from the bottom. SetUp ties the fixture to process-wide
 * state (host, log sink, kernel flags, level record), so boards are opened only after it, and
 * TearDown unhooks the sink before the fixture goes.
 */
#include "GoalsTestSupport.h"

#include <fstream>
#include <sstream>

#include "../support/BoardTestKit.h"
#include "level/BoardHost.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameInfo.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

namespace goalstest {

// googletest calls TearDown even after a skip, so what is called there must cope with a SetUp that
// stopped at its first line.
void GoalsTest::SetUp() {
  if (!boardkit::haveGameResources()) GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
  mDir = boardkit::startBoardOverGameResources("goals");
  HostBridge::setHost(&mHost);
  // Missing resources are only gathered here and become failures in TearDown; other log lines are
  // not kept.
  fz::setLogSink([this](const std::string& line) {
    if (line.find("missing resource") != std::string::npos) mMissingArr.push_back(line);
  });
  // The kernel outlives a single test, so flags left by an earlier one are reset, and the fixed
  // seed makes random picks repeatable.
  KernelGame* kernel = KernelGame::getInstance();
  kernel->setIsCanTouch(true);
  kernel->setIsEliminateMonster(false);
  kernel->setIsHaveIce(false);
  KernelGame::setSrand(1234);
  mRecord.setShowElements({{18, 1}});
  mRecord.setMoveNum(20);
  PlayerInfo::getInstance()->setCurLevelData(&mRecord);
}

void GoalsTest::TearDown() {
  // The board ends while the sink still listens, so a resource missed during closing counts too.
  // The sink holds this fixture's pointer and must go before the fixture does.
  boardkit::endBoard();
  fz::setLogSink(nullptr);
  for (const std::string& line : mMissingArr) ADD_FAILURE() << line;
  boardkit::releaseGameResources(mDir);
}

namespace {

struct Obj {
  int id;
  std::string type;
};

// Appends at most one object. An unknown part returns false and leaves the list as it was; "."
// succeeds without adding anything, which makes an empty cell.
bool parsePart(const std::string& part, std::vector<Obj>& out) {
  static const std::map<std::string, int> kPlain = {
      {"r", 11}, {"y", 12}, {"b", 13}, {"g", 14}, {"p", 15}, {"n", 101}, {"#", 0},  {"o", 1},
      {"M", 40}, {"K", 50}, {"C", 60}, {"J", 100}, {"s1", 20}, {"s2", 21}, {"w", 70}, {"t", 71},
      {"W", 72}, {"T", 73}, {"S1", 30}, {"S2", 31}, {"S3", 32}, {"S4", 33}};
  if (part == ".") return true;
  auto it = kPlain.find(part);
  if (it != kPlain.end()) {
    out.push_back({it->second, ""});
    return true;
  }
  const std::string bears = "RYBGP";
  size_t colour = bears.find(part[0]);
  if (part.size() >= 2 && colour != std::string::npos) {
    // The letter's place in RYBGP picks the id and the rest becomes the type text, unchecked: "G3"
    // gives id 83 with type "3". A lone "G" is refused.
    out.push_back({80 + int(colour), part.substr(1)});
    return true;
  }
  return false;
}

}  // namespace

// The longest row sets the width, and shorter rows leave their right-hand cells without objects. A
// bad token fails the test, but the file is still written. Reusing a name replaces the earlier
// board.
std::string GoalsTest::writeBoard(const std::string& name, const std::vector<std::string>& rows) {
  std::vector<std::vector<std::vector<Obj>>> cells;
  size_t cols = 0;
  for (const std::string& line : rows) {
    std::istringstream in(line);
    std::vector<std::vector<Obj>> row;
    std::string token;
    while (in >> token) {
      std::vector<Obj> objs;
      std::stringstream parts(token);
      std::string part;
      while (std::getline(parts, part, '+')) {
        EXPECT_TRUE(parsePart(part, objs)) << "bad cell token " << token;
      }
      row.push_back(objs);
    }
    cols = std::max(cols, row.size());
    cells.push_back(row);
  }
  const int height = int(cells.size());
  std::vector<boardkit::MapObject> objects;
  for (int t = 0; t < height; ++t) {
    for (size_t c = 0; c < cells[t].size(); ++c) {
      // Turns the text upside down: with three rows, t = 0 lands on board row 2 and t = 2 on row
      // 0.
      for (const Obj& o : cells[t][c]) objects.push_back({o.id, height - 1 - t, int(c), o.type});
    }
  }
  std::filesystem::path path = mDir / name;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path) << boardkit::tmxText(int(cols), height, objects);
  return path.string();
}

void GoalsTest::openBoard(const std::string& path, const std::vector<Target>& targets, int moves,
                          const std::vector<ShowElem>& show) {
  // Goals, moves and shown elements go into both the level record and the overrides, so the two
  // sources agree.
  mRecord.setShowElements(show);
  mRecord.setTargets(targets);
  mRecord.setMoveNum(moves);
  PlayerInfo::getInstance()->setCurLevelData(&mRecord);
  BoardHost::Overrides overrides;
  overrides.show = show;
  overrides.targets = targets;
  overrides.moves = moves;
  std::string error;
  ASSERT_TRUE(BoardHost::openMap(path, overrides, &error)) << error;
  ASSERT_NE(GameMap::getGameMap(), nullptr);
  ASSERT_NE(GameInfo::getGameInfo(), nullptr);
  tick(1.0f / 60);  // the scene enters
}

void GoalsTest::tick(float seconds) {
  fz::Director* director = fz::Director::getInstance();
  // The small margin absorbs float rounding, which could otherwise add a frame: tick(1.0f / 60)
  // runs exactly one. A part of a frame is rounded up, and zero seconds run none.
  for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) director->tick(1.0f / 60);
}

// Each touch gets a frame of its own. With lift false the finger stays down, so a test can look at
// a link half made.
void GoalsTest::drag(const std::vector<std::pair<int, int>>& cells, bool lift) {
  GameMap* map = GameMap::getGameMap();
  if (!map || cells.empty()) return;
  for (size_t i = 0; i < cells.size(); ++i) {
    const fz::Vec2 p = GameMap::getGridPoint(cells[i].first, cells[i].second);
    if (i == 0) map->touchBeganAt(p);
    else map->touchMovedAt(p);
    tick(1.0f / 60);
  }
  if (lift) {
    map->touchEndedAt(GameMap::getGridPoint(cells.back().first, cells.back().second));
    tick(1.0f / 60);
  }
}

bool GoalsTest::settle(float limit) { return boardkit::settle(limit); }

void GoalsTest::countEvent(const std::string& name) {
  fz::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      name, [this, name](fz::EventCustom*) { ++mEventCount[name]; });
}

int GoalsTest::eventCount(const std::string& name) const {
  auto it = mEventCount.find(name);
  return it == mEventCount.end() ? 0 : it->second;
}

char GoalsTest::letterOf(const Box* box) {
  if (!box) return '-';
  const int t = box->getBoxType();
  // The colour orders differ: type 20 is 'g' among these, while bear type 10 is 'B'. Each string
  // must cover its whole type range, as the index is not checked.
  if (KernelGame::isJellyBoxType(t)) return "rygbp"[t - 18];
  if (KernelGame::isBearBoxType(t)) return "RYBGP"[t - 8];
  if (KernelGame::isSodaBoxType(t)) return "12345"[t - 13];
  if (t == 23) return 'n';
  return '?';
}

std::vector<std::string> GoalsTest::boardLetters() {
  std::vector<std::string> out;
  GameMap* map = GameMap::getGameMap();
  if (!map) return out;
  // Starts at the highest board row, so the result lines up with the rows given to writeBoard;
  // character c is column c.
  for (int r = map->getMapRow() - 1; r >= 0; --r) {
    std::string row;
    for (int c = 0; c < map->getMapCol(); ++c) row += letterOf(map->getBox(r, c));
    out.push_back(row);
  }
  return out;
}

}  // namespace goalstest
