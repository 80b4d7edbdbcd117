/*
 * Turns the live board into a value by reading it cell by cell, then adding what belongs to the
 * level as a whole. Goals and shown elements come through boardListener(), so a board opened
 * without a level leaves those parts at their defaults; the ice countdown comes from KernelGame's
 * booster logic. adoptGenerator is the only way back and carries just the random generator: pieces
 * moved on a copy never reach the live board.
 */
#include "board/BoardSnapshot.h"

#include "board/BoardListener.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/PropLogic.h"
#include "engine/base/Random48.h"
#include "values/LevelData.h"

model::BoardState snapshotBoard(const GameMap* map) {
  model::BoardState s;
  if (!map) map = GameMap::getGameMap();
  if (!map) return s;
  s.rows = int8_t(map->getMapRow());
  s.cols = int8_t(map->getMapCol());
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      model::Cell& cell = s.cell(r, c);
      cell.exists = true;
      if (const Grid* g = map->getGrid(r, c)) {
        cell.blank = g->getIsBlank();
        cell.pass = g->getIsCanPass();
        cell.canLink = g->getIsCanLink();
        cell.canMove = g->getIsCanMove();
        cell.canAddBox = g->getIsCanAddBox();
        cell.jam = g->getGuoJiang() != nullptr;
        cell.package = g->getPackage() != nullptr;
        cell.cowhide = g->getCowhide() != nullptr;
        cell.monster = g->getMonster() != nullptr;
        cell.ice = g->getIce() != nullptr;
        cell.syrup = uint8_t(g->getSyrupLife());
        cell.sugar = uint8_t(g->getSugarLife());
        for (LineBarrier* line : g->getLineArr()) {
          // Walls past the model's limit are left out; the break ends this wall loop only, and the
          // cell's element is still read below.
          if (cell.wallCount >= model::kMaxWalls) break;
          cell.walls[cell.wallCount++] = model::Wall{uint8_t(line->getLineDir()), uint8_t(line->getLife())};
        }
      }
      if (const Box* b = map->getBox(r, c)) {
        model::Piece p = s.makePiece(b->getBoxType());
        p.effect = uint8_t(b->getBoxEffect());
        p.tempEffect = uint8_t(b->getTempBoxEffect());
        p.bombNum = uint8_t(b->getBombNum());
        p.bear = int16_t(b->getBearNum());
        s.piece(r, c) = p;
      }
    }
  }
  // The list keeps the map's own order of monsters, which the per-cell monster flag cannot tell.
  for (Grid* g : map->getMonsterArr()) s.addMonsterCell(model::cellIndex(g->getGridRow(), g->getGridCol()));
  if (const Goals* goals = boardListener().goals()) {
    const std::vector<Target>& targets = goals->targets;
    const std::vector<int>& progress = goals->progress;
    s.goals.count = uint8_t(std::min<size_t>(targets.size(), model::kMaxGoals));
    for (size_t i = 0; i < s.goals.count; ++i) {
      s.goals.goals[i].type = int16_t(targets[i].type);
      s.goals.goals[i].count = targets[i].count;
      // The progress list may be shorter than the targets: with three targets and two entries, the
      // third goal reads 0.
      s.goals.goals[i].progress = i < progress.size() ? progress[i] : 0;
    }
    s.goals.moves = goals->moves;
    s.peanutsOnBoard = int16_t(goals->peanutsOnBoard);
  }
  if (const LevelData* data = boardListener().levelRecord()) {
    const std::vector<ShowElem> shown = data->getShowElements();
    s.shownCount = uint8_t(std::min<size_t>(shown.size(), model::kMaxShown));
    for (size_t i = 0; i < s.shownCount; ++i) s.shown[i] = model::ShownElement{int16_t(shown[i].type), shown[i].weight};
  }
  s.peanutExitRow.fill(-1);
  if (const fz::Node* node = map->getMapNode()) {
    for (int c = 0; c < s.cols; ++c) {
      if (!node->getChildByTag(GameMap::kHuaShengTag + c)) continue;
      // Climbs from row 0 past cells that are both blank and without an element. With rows 0 and 1
      // like that and row 2 not, the exit row is 2; a column that is so all the way up keeps -1.
      int r = 0;
      while (r < s.rows && s.piece(r, c).empty() && s.cell(r, c).blank) ++r;
      if (r < s.rows) s.peanutExitRow[size_t(c)] = int8_t(r);
    }
  }
  KernelGame* kernel = KernelGame::getInstance();
  s.haveIce = kernel->getIsHaveIce();
  s.iceTurn = int8_t(kernel->getPropLogic()->getIceTurn());
  s.iceCount = int16_t(kernel->getPropLogic()->getIceCount());
  s.rng.state = fz::Random48::getState();
  return s;
}

void adoptGenerator(const model::BoardState& s) {
  // seed48 takes the 48 bits as three 16-bit words, lowest first: 0x123456789ABC becomes 0x9ABC,
  // 0x5678, 0x1234.
  const unsigned short v[3] = {uint16_t(s.rng.state & 0xFFFF), uint16_t((s.rng.state >> 16) & 0xFFFF),
                               uint16_t((s.rng.state >> 32) & 0xFFFF)};
  fz::Random48::seed48(v);
}
