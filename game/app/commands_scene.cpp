// Script commands of the level scene: `play N` takes the whole road into level N as the play
// dialog's button does (life check, fade, intro, goals dialog), and `prop ID R,C` picks booster ID
// on the booster bar and aims it at cell R,C with a second touch. The `state` command gains the
// coins, the lives, the three stored booster counts and the bar's selected booster. The level
// scene behind `level`/`map` is the game's own wiring (GameWiring), not this file's.
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "Startup.h"
#include "board/GameMap.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "level/GameData.h"
#include "level/GameProp.h"
#include "level/GameScene.h"
#include "level/PlayDialog.h"
#include "player/PlayerInfo.h"
#include "screens/LevelsScene.h"

namespace {

using Args = std::vector<std::string>;
constexpr int kRefused = 4;

const ScriptCommandRegistrar kPlay("play", [](ScriptContext& ctx, const Args& a) {
  int level = 0;
  if (a.size() != 2 || !ScriptArgs::parseInt(a[1], level)) return ScriptArgs::usage(ctx, "play N");
  if (level < 1 || level > PlayerInfo::kMaxLevel || !GameData::getInstance()->getLevelDataByLevel(level - 1)) {
    ctx.report("play: level " + std::to_string(level) + " is not in the catalogue");
    return kRefused;
  }
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene || dynamic_cast<fz::TransitionScene*>(scene)) {
    ctx.report("play: no screen is settled to start from (wait for the transition to end)");
    return kRefused;
  }
  LevelsScene::setPlayerInfo(level);
  PlayDialog* dialog = PlayDialog::create();
  if (!dialog) {
    ctx.report("play: the play dialog cannot be made");
    return kRefused;
  }
  // The dialog stands where the map would show it and its button is pressed at once.
  scene->addChild(dialog, GameScene::kZDialog);
  dialog->onPlayClicked();
  return 0;
});

const ScriptCommandRegistrar kProp("prop", [](ScriptContext& ctx, const Args& a) {
  int id = 0, row = 0, col = 0;
  if (a.size() != 3 || !ScriptArgs::parseInt(a[1], id) || !ScriptArgs::parseCell(a[2], row, col) || id < 0 ||
      id >= GameProp::kPropCount)
    return ScriptArgs::usage(ctx, "prop ID R,C (ID 0 jar, 1 donut, 2 ice)");
  if (row < 0 || row >= GameMap::kMaxRows || col < 0 || col >= GameMap::kMaxCols) {
    return ScriptArgs::refuse(ctx, "prop: cell " + a[2] + " is outside every board (rows 0-" +
                                       std::to_string(GameMap::kMaxRows - 1) + ", columns 0-" +
                                       std::to_string(GameMap::kMaxCols - 1) + ")");
  }
  GameProp* bar = GameScene::getGameProp();
  GameMap* map = GameScene::getGameMap();
  if (!bar || !map || !bar->isRunning()) {
    ctx.report("prop: no level is being played");
    return kRefused;
  }
  fz::Sprite* icon = bar->getPropById(id);
  if (!icon) {
    ctx.report("prop: booster " + std::to_string(id) + " has no picture on the bar");
    return kRefused;
  }
  fz::Size s = icon->getContentSize();
  ScriptArgs::tapAt(ctx, icon->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f)));
  // The aim goes to the cell's centre whether or not the cell exists (an aim off the board fires
  // nothing, as a finger there would).
  fz::Vec2 cell = GameMap::getGridPoint(row, col);
  ScriptArgs::tapAt(ctx, map->getMapNode()->convertToWorldSpace(cell));
  return 0;
});

const StateFieldRegistrar kCoins("coins", [] { return std::to_string(PlayerInfo::getInstance()->getCoinNum()); });

const StateFieldRegistrar kLives("lives", [] { return std::to_string(PlayerInfo::getInstance()->getLifeNum()); });

const StateFieldRegistrar kProps("props", [] {
  std::string out = "[";
  for (int id = 0; id < GameProp::kPropCount; ++id) {
    if (id) out += ",";
    out += std::to_string(GameProp::getOwnedCount(id));
  }
  return out + "]";
});

const StateFieldRegistrar kSelectProp("selectProp", [] {
  GameProp* bar = GameScene::getGameProp();
  return bar ? std::to_string(bar->getSelectPropId()) : std::string("null");
});

}  // namespace

namespace {

// `start title|level N|demo`: the running scene replaced at once (no fade) by the scene the
// program starts with, made now. A recording opens with it after its `seed`, so the replay's
// first screen is made from the same generator as the recorded one.
const ScriptCommandRegistrar kStart("start", [](ScriptContext& ctx, const std::vector<std::string>& a) {
  long level = 0;
  bool demo = false;
  int n = 0;
  if (a.size() == 2 && a[1] == "title") {
  } else if (a.size() == 2 && a[1] == "demo") {
    demo = true;
  } else if (a.size() == 3 && a[1] == "level" && ScriptArgs::parseInt(a[2], n) && n >= 1 && n <= PlayerInfo::kMaxLevel) {
    level = n;
  } else {
    return ScriptArgs::usage(ctx, "start title|level N|demo (N from 1 to " + std::to_string(PlayerInfo::kMaxLevel) + ")");
  }
  fz::Scene* scene = Startup::createStartScene(level, demo);
  if (!scene) {
    ctx.report("start: the scene cannot be made");
    return 1;
  }
  fz::Director::getInstance()->replaceScene(scene);
  return 0;
});

}  // namespace
