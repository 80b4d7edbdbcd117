// What the board tests (moves, goals) set up alike: a 720 x 1280 headless director with the board's
// listeners and cycle reset, a scratch folder per test, map files written from a list of objects, and
// running frames until the board is at rest. Header only, for test folders linked to the game.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level/BoardHost.h"
#include "board/EliminateLogic.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/io/TextureCache.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/GameApp.h"

namespace boardkit {

/// One object of a map's "object" group, on a cell (row 0 at the bottom).
struct MapObject {
  int mapId;
  int row;
  int col;
  std::string type;  // the "type" attribute ("" for none)
};

/// The text of a TMX map of cols x rows cells of 78 x 78 whose "object" group holds `objects`,
/// numbered in the order given; without `withObjectGroup` the map has no object group at all.
inline std::string tmxText(int cols, int rows, const std::vector<MapObject>& objects, bool withObjectGroup = true) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
      << "renderorder=\"right-down\" width=\"" << cols << "\" height=\"" << rows
      << "\" tilewidth=\"78\" tileheight=\"78\" infinite=\"0\">\n";
  if (withObjectGroup) {
    xml << " <objectgroup id=\"2\" name=\"object\">\n";
    int id = 1;
    for (const MapObject& o : objects) {
      const int bottomY = (rows - o.row) * 78;  // Tiled puts a tile object's y at its bottom edge
      xml << "  <object id=\"" << id++ << "\" name=\"" << o.mapId << "\"";
      if (!o.type.empty()) xml << " type=\"" << o.type << "\"";
      xml << " x=\"" << o.col * 78 << "\" y=\"" << bottomY << "\" width=\"78\" height=\"78\"/>\n";
    }
    xml << " </objectgroup>\n";
  }
  xml << "</map>\n";
  return xml.str();
}

/// A fresh folder under the system's temporary one, named after `tag`, a random number and the
/// process (test programs run in parallel).
inline std::filesystem::path makeScratchDir(const std::string& tag) {
  static std::mt19937 rng(std::random_device{}());
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("fz-" + tag + "-" + std::to_string(rng()) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

/// No board listener left from a test: boards in plain scenes get the plain one again.
inline void resetListeners() {
  KernelGame::getInstance()->setListener(nullptr);
  BoardHost::setPlainListener(nullptr);
}

/// Nothing running on a 720 x 1280 director; the board's listeners and its move cycle reset.
inline void startBoard() {
  fz::Director* director = fz::Director::getInstance();
  director->reset();
  director->setFrameSize(720, 1280);
  director->setDesignResolutionSize(720, 1280);
  resetListeners();
  KernelGame::getInstance()->getEliminateLogic()->resetCycle();
}

#ifdef FZ_RES_DIR
/// The game's generated resources are there (the tests over them skip without).
inline bool haveGameResources() { return std::filesystem::exists(std::string(FZ_RES_DIR) + "/plist/levels.plist"); }

/// startBoard over the game's own resources and search order, with a scratch folder named after
/// `tag` as the writable path and the settings store opened in it. Returns the folder.
inline std::filesystem::path startBoardOverGameResources(const std::string& tag) {
  startBoard();
  const std::filesystem::path dir = makeScratchDir(tag);
  fz::FileUtils* files = fz::FileUtils::getInstance();
  files->setResourceRoot(FZ_RES_DIR);
  files->setSearchPaths(GameApp::getSearchPaths());
  files->setWritablePath(dir.string());
  fz::KeyValueStore::getInstance()->open((dir / "store.kv").string());
  return dir;
}

/// After endBoard: no level, no host, no pictures held, and the scratch folder gone.
inline void releaseGameResources(const std::filesystem::path& dir) {
  PlayerInfo::getInstance()->setCurLevelData(nullptr);
  HostBridge::setHost(nullptr);
  fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
  fz::TextureCache::getInstance()->removeAllTextures();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}
#endif

/// The move cycle stopped, the board's scene gone and its listeners reset.
inline void endBoard() {
  KernelGame::getInstance()->getEliminateLogic()->resetCycle();
  fz::Director::getInstance()->reset();
  resetListeners();
}

/// Runs frames until no cycle runs and the board takes touches; false after `limit` seconds.
inline bool settle(float limit) {
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  for (float t = 0; t < limit; t += 1.0f / 60) {
    if (!logic->isCycleRunning() && logic->getEliminateState() == 0 && KernelGame::getInstance()->getIsCanTouch())
      return true;
    fz::Director::getInstance()->tick(1.0f / 60);
  }
  return false;
}

}  // namespace boardkit
