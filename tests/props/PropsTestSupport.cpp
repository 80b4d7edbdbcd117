#include "PropsTestSupport.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "../support/BoardTestKit.h"
#include "level/BoardHost.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/PropLogic.h"
#include "board/SpecialLogic.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "level/GameInfo.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"

namespace propstest {

namespace {

// One map object of a cell: its id, and for a bear its number kept as text; other objects leave
// the text empty.
struct Obj {
  int id;
  std::string type;
};

// Appends what one part of a token stands for; false means the part is unknown and nothing was
// added. An empty part, as in "r++w", is unknown too.
bool parsePart(const std::string& part, std::vector<Obj>& out) {
  static const std::map<std::string, int> kPlain = {
      {"r", 11},  {"y", 12},  {"b", 13},  {"g", 14},  {"p", 15},  {"n", 101}, {"#", 0},   {"o", 1},
      {"M", 40},  {"K", 50},  {"C", 60},  {"J", 100}, {"s1", 20}, {"s2", 21}, {"w", 70},  {"t", 71},
      {"S1", 30}, {"S2", 31}, {"S3", 32}, {"S4", 33}};
  // Succeeds without adding an object, so the cell stays unplaced.
  if (part == ".") return true;
  auto it = kPlain.find(part);
  if (it != kPlain.end()) {
    out.push_back({it->second, ""});
    return true;
  }
  // The position in this string gives the id: "R5" becomes id 80 with text "5", "G3" becomes 83
  // with "3". A bear letter without a number is rejected.
  const std::string bears = "RYBGP";
  size_t colour = bears.find(part[0]);
  if (part.size() >= 2 && colour != std::string::npos) {
    out.push_back({80 + int(colour), part.substr(1)});
    return true;
  }
  return false;
}

/// The fixture's rows of cells, top row first.
std::vector<std::vector<std::vector<Obj>>> readFixture(const std::filesystem::path& path) {
  std::vector<std::vector<std::vector<Obj>>> cells;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "no fixture " << path;
  std::string line;
  while (std::getline(in, line)) {
    // A '#' in the first column makes the whole line a comment, so a row whose first cell is a
    // hole must start with a space.
    if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream words(line);
    std::vector<std::vector<Obj>> row;
    std::string token;
    while (words >> token) {
      std::vector<Obj> objs;
      std::stringstream parts(token);
      std::string part;
      while (std::getline(parts, part, '+')) EXPECT_TRUE(parsePart(part, objs)) << "bad cell token " << token;
      row.push_back(objs);
    }
    cells.push_back(row);
  }
  return cells;
}

}  // namespace

void PropsTest::SetUp() {
  if (!boardkit::haveGameResources()) GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
  mDir = boardkit::startBoardOverGameResources("props");
  PlayerInfo::getInstance()->init();
  HostBridge::setHost(&mHost);
  KernelGame* kernel = KernelGame::getInstance();
  // The kernel is shared by the tests of a process, so the flags, ice count and random seed below
  // are set afresh for each one.
  mLog.emplace();
  kernel->setIsCanTouch(true);
  kernel->setIsEliminateMonster(false);
  kernel->setIsHaveIce(false);
  kernel->getPropLogic()->clearIceCount();
  KernelGame::setSrand(4321);

  mListener.test = this;
  BoardHost::setPlainListener(&mListener);
  fz::Audio::getInstance()->takePlayedEffects();
}

void PropsTest::TearDown() {
  boardkit::endBoard();
  if (mLog) {  // none when SetUp skipped before the capture began
    // Read after the board has closed, so lines logged while closing count as well.
    for (const std::string& line : mLog->lines())
      if (line.find("missing resource") != std::string::npos) ADD_FAILURE() << line;
    mLog.reset();
  }
  boardkit::releaseGameResources(mDir);
}

// A failed assertion here returns from this helper only, not from the calling test.
void PropsTest::openFixture(const std::string& name, const std::vector<Target>& targets, int moves,
                            const std::vector<ShowElem>& show) {
  const auto cells = readFixture(std::filesystem::path(FZ_FIXTURES_DIR) / "props" / (name + ".board"));
  size_t cols = 0;
  // The longest row sets the width; cells missing at the end of shorter rows get no object, as
  // with '.'.
  for (const auto& row : cells) cols = std::max(cols, row.size());
  const int rows = int(cells.size());
  std::vector<boardkit::MapObject> objects;  // the fixture's top row first, as it reads
  // Map rows count from the bottom: in a fixture of 7 rows the top line, t = 0, becomes row 6 and
  // the last becomes row 0.
  for (int t = 0; t < rows; ++t) {
    for (size_t c = 0; c < cells[t].size(); ++c)
      for (const Obj& o : cells[t][c]) objects.push_back({o.id, rows - 1 - t, int(c), o.type});
  }
  const std::filesystem::path path = mDir / (name + ".tmx");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openMap reads it.
  std::ofstream(path) << boardkit::tmxText(int(cols), rows, objects);

  mRecord.setShowElements(show);
  mRecord.setTargets(targets);
  mRecord.setMoveNum(moves);
  PlayerInfo::getInstance()->setCurLevelData(&mRecord);
  BoardHost::Overrides overrides;
  overrides.show = show;
  overrides.targets = targets;
  overrides.moves = moves;
  std::string error;
  ASSERT_TRUE(BoardHost::openMap(path.string(), overrides, &error)) << error;
  ASSERT_NE(GameMap::getGameMap(), nullptr);
  ASSERT_NE(GameInfo::getGameInfo(), nullptr);
  tick(1.0f / 60);  // the scene enters
  // Drops the sounds of opening, so a test hears only what its own actions cause.
  sounds();
}

void PropsTest::aim(int id, int row, int col) {
  mSelectedId = id;
  GameMap* map = GameMap::getGameMap();
  ASSERT_NE(map, nullptr);
  const fz::Vec2 p = GameMap::getGridPoint(row, col);
  // The lift is sent only if the map accepted the press. The selection stays set afterwards unless
  // the listener's boosterApplied clears it.
  if (map->touchBeganAt(p)) {
    tick(1.0f / 60);
    map->touchEndedAt(p);
  }
  tick(1.0f / 60);
}

void PropsTest::drag(const std::vector<Cell>& cells) {
  GameMap* map = GameMap::getGameMap();
  if (!map || cells.empty()) return;
  for (size_t i = 0; i < cells.size(); ++i) {
    const fz::Vec2 p = GameMap::getGridPoint(cells[i].first, cells[i].second);
    if (i == 0) map->touchBeganAt(p);
    else map->touchMovedAt(p);
    tick(1.0f / 60);
  }
  map->touchEndedAt(GameMap::getGridPoint(cells.back().first, cells.back().second));
  tick(1.0f / 60);
}

void PropsTest::tick(float seconds) {
  fz::Director* director = fz::Director::getInstance();
  // The small margin keeps rounding in the summed steps from adding a frame: 1/60 gives exactly
  // one, 0.5 gives 30.
  for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) director->tick(1.0f / 60);
}

bool PropsTest::settle(float limit) { return boardkit::settle(limit); }

Box* PropsTest::placeSpecial(int row, int col, int effect) {
  GameMap* map = GameMap::getGameMap();
  Box* old = map->getBox(row, col);
  // Bears (from 8) and jelly (from 18) fold onto the same five colours: 11 and 21 both give 21. An
  // empty cell gives 18. Worked out before the old element is removed, since it may not outlive
  // that.
  const int type = old ? 18 + (old->getBoxType() - 8) % 5 : 18;
  if (old) old->removeFromParent();
  Box* special = SpecialLogic::createSpecialBox(row, col, type, effect);
  special->setPosition(GameMap::getBoxPoint(row, col));
  map->getMapNode()->addChild(special, 34);
  // The scene node and the map's own table are separate, so the new element has to be entered in
  // both.
  map->setBox(row, col, special);
  return special;
}

Box* PropsTest::box(int row, int col) {
  GameMap* map = GameMap::getGameMap();
  return map ? map->getBox(row, col) : nullptr;
}

Grid* PropsTest::grid(int row, int col) {
  GameMap* map = GameMap::getGameMap();
  return map ? map->getGrid(row, col) : nullptr;
}

std::vector<std::string> PropsTest::letters() {
  std::vector<std::string> out;
  GameMap* map = GameMap::getGameMap();
  if (!map) return out;
  // Counts down from the highest row, undoing the flip in openFixture so the result reads like the
  // fixture.
  for (int r = map->getMapRow() - 1; r >= 0; --r) {
    std::string row;
    for (int c = 0; c < map->getMapCol(); ++c) {
      const Box* b = map->getBox(r, c);
      char letter = '-';
      if (b) {
        const int t = b->getBoxType();
        if (KernelGame::isJellyBoxType(t)) letter = "rygbp"[t - 18];
        else if (KernelGame::isBearBoxType(t)) letter = "RYBGP"[t - 8];
        else if (t == 23) letter = 'n';
        else letter = '?';
      }
      row += letter;
    }
    out.push_back(row);
  }
  return out;
}

int PropsTest::moves() {
  // Without a level the result is -1, which a test can tell from having no moves left.
  GameInfo* info = GameInfo::getGameInfo();
  return info ? info->getMoves() : -1;
}

int PropsTest::monsterCount() {
  GameMap* map = GameMap::getGameMap();
  return map ? int(map->getMonsterArr().size()) : 0;
}

std::vector<std::string> PropsTest::sounds() { return fz::Audio::getInstance()->takePlayedEffects(); }

}  // namespace propstest
