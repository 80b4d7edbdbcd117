#include "board/InitMapLogic.h"

#include <cmath>
#include <cstdlib>

#include "board/BoardAnimations.h"
#include "board/BoardListener.h"
#include "board/BoardSprite.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/TmxReader.h"

namespace {

constexpr float kCell = GameMap::kCellSize;
constexpr float kHalf = GameMap::kCellSize / 2;  // 39: from a cell's centre to its edge

// Local z-orders on the board node, lowest first.
constexpr int kZCorner = 2, kZJam = 3, kZSyrup = 4, kZEdge = 5, kZMonster = 7, kZPackage = 25,
              kZSugar = 26, kZCowhide = 30, kZWall = 33;

// Map objects give whole pixels; floor so that an object left of or above the map falls outside
// it instead of into column 0 or the top row.
int cellIndex(float pixels) { return int(std::floor(pixels / kCell)); }

// The parent test lets a cell be completed twice without attaching its cover a second time; a
// cover whose picture is missing is skipped.
void placeCover(fz::Node* node, fz::Sprite* cover, const fz::Vec2& point, int z) {
  if (!cover || cover->getParent()) return;
  cover->setPosition(point);
  node->addChild(cover, z);
}

}  // namespace

bool InitMapLogic::init(const std::string& file) {
  GameMap* map = GameMap::getGameMap();
  if (!map) {
    fz::logDebug("InitMapLogic::init(%s): no board layer is live", file.c_str());
    return false;
  }
  // A file that cannot be read stops here, before any random element is placed or anything is
  // drawn.
  if (!parseMapFromTMX(file)) return false;
  initMap();
  initFrame();
  return true;
}

bool InitMapLogic::parseMapFromTMX(const std::string& file) {
  GameMap* map = GameMap::getGameMap();
  if (!map) return false;
  // The board layer read its map when it was made: its objects are taken from there rather than
  // from a second reading of the file (another file than the layer's is read on its own).
  fz::TmxMapInfo own;
  const fz::TmxMapInfo* info = &map->getMapInfo();
  if (file != map->getMapFile()) {
    if (!fz::loadTmxFile(file, own)) return false;
    info = &own;
  }
  const fz::TmxObjectGroup* group = info->getObjectGroup("object");
  if (!group) return true;  // a board of random elements only
  const float mapHeight = float(map->getMapRow()) * kCell;
  const float mapWidth = float(map->getMapCol()) * kCell;
  for (const fz::TmxObject& object : group->objects) {
    // Only a position inside the board becomes a cell: a huge or non-finite one would make the
    // conversion to a cell index undefined, and one outside places nothing anyway.
    if (!(object.x >= 0 && object.x < mapWidth && object.y > 0 && object.y <= mapHeight)) {
      fz::logDebug("map %s: object %d (name \"%s\") at (%g, %g) is outside the board; ignored", file.c_str(),
                   object.id, object.name.c_str(), double(object.x), double(object.y));
      continue;
    }
    int col = cellIndex(object.x);
    int row = cellIndex(mapHeight - object.y);  // the map's y runs down from its top edge
    int type = KernelGame::getElementTypeByTMX(std::atoi(object.name.c_str()));
    int num = KernelGame::isBearBoxType(type) ? std::atoi(object.type.c_str()) : 0;
    createElement(row, col, type, num);
  }
  return true;
}

// May run several times for one cell, since a map can stack a cover, a wall and an element there.
// Flags and covers add up on the same Grid, while the element slot holds just one Box.
void InitMapLogic::createElement(int row, int col, int type, int num) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->isValidCoord(row, col)) return;
  Grid* grid = map->getGrid(row, col);
  if (!grid) {
    grid = Grid::create(row, col);
    map->setGrid(row, col, grid);
  }
  Box* box = map->getBox(row, col);
  Box* placed = nullptr;
  switch (type) {
    case model::kPassHole:
      grid->setIsBlank(true);
      grid->setIsCanAddBox(false);
      grid->setIsCanMove(false);
      // The pass flag is the one difference from the other hole: JamLogic's line walk steps over a
      // blank cell that has it.
      grid->setIsCanPass(true);
      break;
    case model::kHole:
      grid->setIsBlank(true);
      grid->setIsCanAddBox(false);
      grid->setIsCanMove(false);
      break;
    case model::kJam:
      // Jam drawn in the map counts as jam already spread; a cell holds one jam however many
      // objects name it, and a jam whose picture is missing is absent.
      if (!grid->getGuoJiang()) {
        grid->setGuoJiang(createBoardSprite("guojiangWK.png"));
        if (grid->getGuoJiang()) {
          boardListener().goalProgress(model::kJam, 1);
          boardListener().goalShown(model::kJam, 1);
        }
      }
      break;
    case model::kSyrup1:
    case model::kSyrup2:
      grid->setSyrup(createBoardSprite(KernelGame::getImageNameByType(type)));
      grid->setSyrupLife(type - model::kSyrup1 + 1);
      break;
    case model::kMonster: {
      // A second monster object must not register the cell with the map again.
      if (grid->getMonster()) break;
      fz::Sprite* monster = createBoardSprite("monster_blink_1.png");
      grid->setMonster(monster);
      grid->setIsCanLink(false);
      grid->setIsCanMove(false);
      // Keeps the random fill in initMap from putting an element into the monster's cell.
      grid->setIsCanAddBox(false);
      map->pushBackMonster(grid);
      if (monster) {
        if (fz::Animate* blink = createBoardAnimate(3, 5, 0.1f)) {
          monster->runAction(fz::RepeatForever::create(
              fz::Sequence::create(blink, fz::DelayTime::create(1.5f))));
        }
      }
      break;
    }
    case model::kBearRed: case model::kBearRed + 1: case model::kBearRed + 2: case model::kBearRed + 3:
    case model::kBearPurple:
      placed = Box::create(row, col, type);
      if (placed) {
        // The number has to be set before the label is refreshed.
        placed->setBearNum(num);
        placed->recoverBearLabel();
      }
      // A bear holds its cell still, as a cowhide does; playCowhideGone gives movement back only
      // when its caller says so.
      grid->setIsCanMove(false);
      break;
    case model::kJellyRed: case model::kJellyRed + 1: case model::kJellyRed + 2: case model::kJellyRed + 3:
    case model::kJellyPurple:
      placed = Box::create(row, col, type);
      break;
    case model::kPeanut:
      placed = Box::create(row, col, model::kPeanut);
      if (placed) addPeanutsOnBoard(1);
      break;
    case model::kPackage:
      grid->setPackage(createBoardSprite("package.png"));
      // Linking and falling stop, but the cell may still take an element, so initMap puts a random
      // one under the package if the map names none.
      grid->setIsCanLink(false);
      grid->setIsCanMove(false);
      break;
    case model::kSugar1: case model::kSugar1 + 1: case model::kSugar1 + 2: case model::kSugar4:
      // The layer count follows from the id: kSugar1 gives 1 and kSugar1 + 2 gives 3.
      grid->addSugar(type - model::kSugar1 + 1);
      break;
    case model::kCowhide:
      grid->setCowhide(createBoardSprite("cowhide.png"));
      grid->setIsCanMove(false);
      break;
    case model::kWallRight1: case model::kWallTop1:
      grid->pushBackLine(LineBarrier::create(type, 1));
      break;
    case model::kWallRight2: case model::kWallTop2:
      grid->pushBackLine(LineBarrier::create(type, 2));
      break;
    default:
      break;  // nothing, soda (which maps never place), ice and ids outside the table
  }

  // If creation failed, the earlier element stays. A peanut followed by a jelly counts +1 then -1,
  // leaving 0; two peanuts count +1, +1, -1, leaving 1.
  if (placed) {
    // The later of two elements on one cell wins; the peanut count follows the board.
    if (box && box->getBoxType() == Box::kPeanutType) addPeanutsOnBoard(-1);
    box = placed;
  }
  map->setGrid(row, col, grid);
  map->setBox(row, col, box);
}

void InitMapLogic::initMap() {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return;
  fz::Node* node = map->getMapNode();
  for (int row = map->getMapRow() - 1; row >= 0; --row) {
    for (int col = map->getMapCol() - 1; col >= 0; --col) {
      // Must come before the fill: it creates the cells the map did not mention, and their default
      // flags let them take an element.
      addGrid(row, col);
      Grid* grid = map->getGrid(row, col);
      Box* box = map->getBox(row, col);
      // An element from the map is kept. Holes, monsters and sugar have cleared the flag, so their
      // cells stay empty.
      if (!box && grid && grid->getIsCanAddBox()) box = Box::randomCreate(row, col);
      if (box) {
        box->setPosition(GameMap::getBoxPoint(row, col));
        if (!box->getParent()) node->addChild(box);  // drawn by its type (its local z-order)
      }
      map->setBox(row, col, box);
    }
  }
  const Goals* goals = boardListener().goals();
  // Runs after the loop, when every cell exists, and only if peanuts are among the level's goals.
  if (goals && goals->isTarget(Box::kPeanutType)) map->addHuaSheng();
}

// Can be repeated for a cell: covers and walls that already have a parent are passed over, and
// addBoxShadow keeps an existing shadow. The board node must exist by now, which initMap checks.
void InitMapLogic::addGrid(int row, int col) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->isValidCoord(row, col)) return;
  fz::Node* node = map->getMapNode();
  Grid* grid = map->getGrid(row, col);
  if (!grid) {
    grid = Grid::create(row, col);
    map->setGrid(row, col, grid);
  }
  const fz::Vec2 point = GameMap::getGridPoint(row, col);
  placeCover(node, grid->getGuoJiang(), point, kZJam);
  placeCover(node, grid->getSyrup(), point, kZSyrup);
  placeCover(node, grid->getSugar(), point, kZSugar);
  placeCover(node, grid->getPackage(), point, kZPackage);
  placeCover(node, grid->getCowhide(), point, kZCowhide);
  placeCover(node, grid->getMonster(), point, kZMonster);
  for (LineBarrier* line : grid->getLineArr()) {
    if (!line || line->getParent()) continue;
    // A wall is centred on the edge it guards: direction 0 sits 39 above the cell's centre, any
    // other 39 to its right. Its z-order is 33 plus the direction, above all the covers.
    fz::Vec2 at = point + (line->getLineDir() == 0 ? fz::Vec2(0, kHalf) : fz::Vec2(kHalf, 0));
    line->setPosition(at);
    node->addChild(line, kZWall + line->getLineDir());
  }
  if (!grid->getIsBlank()) grid->addBoxShadow();
}

bool InitMapLogic::isFull(int row, int col) const {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->isValidCoord(row, col)) return true;
  Grid* grid = map->getGrid(row, col);
  // A cell inside the map that has no Grid yet counts as open, not as a hole.
  return grid && grid->getIsBlank();
}

void InitMapLogic::initFrame() {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return;
  fz::Node* node = map->getMapNode();
  const int rows = map->getMapRow(), cols = map->getMapCol();

  auto addEdge = [node](const fz::Vec2& at, bool turned) {
    fz::Sprite* edge = createBoardSprite("shu.png");
    if (!edge) return;
    edge->setPosition(at);
    // One picture serves both directions; a quarter turn makes it the top or bottom edge.
    if (turned) edge->setRotation(90);
    node->addChild(edge, kZEdge);
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Grid* grid = map->getGrid(r, c);
      // Edges are drawn from the open side only, so the border between a cell and a hole gets one
      // piece, not two. Between two open cells isFull is false and no edge appears.
      if (!map->getBox(r, c) && grid && grid->getIsBlank()) continue;
      const fz::Vec2 p = GameMap::getGridPoint(r, c);
      if (isFull(r + 1, c)) addEdge(p + fz::Vec2(0, kHalf), true);
      if (isFull(r - 1, c)) addEdge(p - fz::Vec2(0, kHalf), true);
      if (isFull(r, c - 1)) addEdge(p - fz::Vec2(kHalf, 0), false);
      if (isFull(r, c + 1)) addEdge(p + fz::Vec2(kHalf, 0), false);
    }
  }

  // True for an open cell on the board. The corner loop also asks about cells one step outside,
  // such as row -1, and these must come out false.
  auto counts = [map](int r, int c) {
    Grid* grid = map->getGrid(r, c);
    return map->isValidCoord(r, c) && !(grid && grid->getIsBlank());
  };
  // Odd cell of a corner -> offset away from it and the turn of the piece.
  struct CornerPiece { int dr, dc; float ox, oy, turn; };
  static const CornerPiece kPieces[4] = {
      {-1, 0, -1.5f, 1.5f, 0},     // lower-right
      {-1, -1, 1.5f, 1.5f, 90},    // lower-left
      {0, -1, 1.5f, -1.5f, 180},   // upper-left
      {0, 0, -1.5f, -1.5f, -90},   // upper-right
  };
  // Walks the grid's crossing points, one more than the cells each way, hence the <=. Point (r, c)
  // is the lower-left corner of cell (r, c).
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= cols; ++c) {
      bool in[4];
      int n = 0;
      for (int i = 0; i < 4; ++i) {
        in[i] = counts(r + kPieces[i].dr, c + kPieces[i].dc);
        n += in[i] ? 1 : 0;
      }
      // One open cell of four makes an outer corner, three make an inner one. At (0, 0) only the
      // upper-right cell can be open, giving n = 1. With 0, 2 or 4 no corner piece is needed.
      if (n != 1 && n != 3) continue;
      const bool oddValue = n == 1;  // the odd cell counts alone, or alone does not count
      for (const CornerPiece& piece : kPieces) {
        if (counts(r + piece.dr, c + piece.dc) != oddValue) continue;
        fz::Sprite* corner = createBoardSprite("wai.png");
        if (!corner) break;
        // The picture's top-left corner becomes the pivot, so each turn swings the piece over the
        // odd cell while the pivot stays 1.5 off the crossing point.
        corner->setAnchorPoint(fz::Vec2(0, 1));
        corner->setPosition(float(c) * kCell + piece.ox, float(r) * kCell + piece.oy);
        corner->setRotation(piece.turn);
        node->addChild(corner, kZCorner);
        break;
      }
    }
  }
}
