// The board the benchmarks play on: a 9 x 9 map of red elements opened headless through the real
// board, with one small texture under every picture a move asks for, so a figure measures the
// board's own work and not file decoding.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/BoardHost.h"
#include "board/KernelGame.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "values/LevelData.h"
#include "player/PlayerInfo.h"

namespace benchboard {

/// Opens the full red board with `moves` moves; `tag` names its scratch folder. `record` must
/// outlive the board (the level reads its record while it plays).
inline bool openFullBoard(LevelData& record, int moves, const char* tag) {
  fz::setLogEnabled(false);
  fz::Director* director = fz::Director::getInstance();
  director->reset();
  // A plain board, silent: the benches time the board, not the audio.
  struct Silent : BoardHost::PlainListener {
    bool soundEffectsOn() override { return false; }
  };
  static Silent silent;
  BoardHost::setPlainListener(&silent);
  fz::SpriteFrameCache* frames = fz::SpriteFrameCache::getInstance();
  fz::Texture* texture = fz::Texture::createWithRgba(78, 78, std::vector<uint8_t>(78 * 78 * 4, 200), "bench");
  std::vector<std::string> names = {"arrows.png", "bomb_icon.png", "box_shadow.png", "link_line_1.png"};
  for (int type = 0; type <= 34; ++type) {
    names.push_back(KernelGame::getImageNameByType(type));
    names.push_back(KernelGame::getImageOfBoxSelect(type));
  }
  for (const std::string& n : names)
    if (!n.empty()) frames->addSpriteFrame(fz::SpriteFrame::create(texture, fz::Rect(0, 0, 78, 78)), n);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (std::string("fz-bench-") + tag + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path map = dir / "full.tmx";
  std::ofstream(map) << "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"9\" "
                        "height=\"9\" tilewidth=\"78\" tileheight=\"78\"></map>\n";
  fz::FileUtils::getInstance()->setResourceRoot(dir.string());
  record.setShowElements({{18, 1}});
  record.setMoveNum(moves);
  PlayerInfo::getInstance()->setCurLevelData(&record);
  KernelGame::setSrand(7);
  std::string error;
  return BoardHost::openMap(map.string(), BoardHost::Overrides(), &error);
}

}  // namespace benchboard
