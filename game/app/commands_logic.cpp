// Script commands that play moves: `link R,C ...` (a whole gesture from the first cell's element
// through each next one, lifted on the last), `hold R,C ...` (the same without lifting),
// `release` (lifts the finger where it is), `settle` (runs time until the board is idle again;
// exit 3 with what is still pending after 120 s) and `sounds` (the effects played since the last
// `sounds`, as one JSON list). The `state` command gains "cycle": the elimination cycle's state,
// its counters, the steps its plan lacked ("unplanned", 0 while board and rules agree), the
// level's moves left and the first fault of the board at rest ("" when consistent).
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "board/BoardCheck.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "level/GameInfo.h"

namespace {

constexpr int kNoBoard = 4;
constexpr int kNotSettled = 3;
constexpr float kSettleLimit = 120;
constexpr float kFrame = 1.0f / 60;

// Where the finger is while a `hold` lasts (design coordinates).
struct Finger {
  bool down = false;
  fz::Vec2 point;
};

Finger& finger() {
  static Finger f;
  return f;
}

/// "R,C" with both on the board.
bool parseCell(const std::string& text, const GameMap* map, int& row, int& col) {
  int r = 0, c = 0;
  if (!ScriptArgs::parseCell(text, r, c) || !map->isValidCoord(r, c)) return false;
  row = r;
  col = c;
  return true;
}

/// The middle of the cell's element touch area (the cell's centre when it has no element), in
/// design coordinates.
fz::Vec2 cellToDesign(const GameMap* map, int row, int col) {
  fz::Vec2 point = GameMap::getGridPoint(row, col);
  if (const Box* box = map->getBox(row, col)) point = box->getPosition() + fz::Vec2(0, 39);
  return map->getMapNode()->convertToWorldSpace(point);
}

int drag(ScriptContext& ctx, const std::vector<std::string>& args, bool lift) {
  const std::string name = args[0];
  if (args.size() < 2) return ScriptArgs::usage(ctx, name + " R,C [R,C ...]");
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) {
    ctx.report(name + ": no board is open");
    return kNoBoard;
  }
  std::vector<std::pair<int, int>> cells;
  for (size_t i = 1; i < args.size(); ++i) {
    int row = 0, col = 0;
    if (!parseCell(args[i], map, row, col))
      return ScriptArgs::refuse(ctx, name + ": '" + args[i] + "' is not a cell R,C of the board");
    cells.emplace_back(row, col);
  }
  fz::Director* director = fz::Director::getInstance();
  // A board opened by the line before becomes the running scene at the end of the next frame.
  if (!map->isRunning()) ctx.advance(kFrame);
  if (finger().down) {
    director->queueTouchEnded(finger().point);
    ctx.advance(kFrame);
  }
  // Each point is taken from the board as it stands at that moment of the gesture.
  for (size_t i = 0; i < cells.size(); ++i) {
    const fz::Vec2 point = cellToDesign(map, cells[i].first, cells[i].second);
    if (i == 0) director->queueTouchBegan(point);
    else director->queueTouchMoved(point);
    ctx.advance(kFrame);
    finger().point = point;
  }
  finger().down = true;
  if (lift) {
    director->queueTouchEnded(finger().point);
    ctx.advance(kFrame);
    finger().down = false;
  }
  return 0;
}

bool isBoardIdle() {
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  return !logic->isCycleRunning() && logic->getEliminateState() == 0 && KernelGame::getInstance()->getIsCanTouch();
}

// The design point a finger outside the harness touches to reach a cell's element.
ScriptCommandRegistrar cellCommand("cell", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) {
    ctx.report("cell: no board is open");
    return kNoBoard;
  }
  int row = 0, col = 0;
  if (args.size() != 2 || !parseCell(args[1], map, row, col)) return ScriptArgs::usage(ctx, "cell R,C (a cell of the board)");
  const fz::Vec2 p = cellToDesign(map, row, col);
  char text[96];
  std::snprintf(text, sizeof text, "{\"cell\":[%d,%d],\"x\":%.1f,\"y\":%.1f}", row, col, p.x, p.y);
  ctx.printJson(text);
  return 0;
});

ScriptCommandRegistrar linkCommand("link", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  return drag(ctx, args, true);
});

ScriptCommandRegistrar holdCommand("hold", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  return drag(ctx, args, false);
});

ScriptCommandRegistrar releaseCommand("release", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return ScriptArgs::usage(ctx, "release");
  if (!finger().down) return ScriptArgs::refuse(ctx, "release: no finger is down (use hold first)");
  fz::Director::getInstance()->queueTouchEnded(finger().point);
  ctx.advance(kFrame);
  finger().down = false;
  return 0;
});

ScriptCommandRegistrar settleCommand("settle", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return ScriptArgs::usage(ctx, "settle");
  if (ctx.runUntil(isBoardIdle, kSettleLimit)) return 0;
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  const std::string pending = logic->describePending() + (KernelGame::getInstance()->getIsCanTouch()
                                                              ? ", touch on"
                                                              : ", touch off");
  ctx.printJson("{\"settle\":\"timeout\",\"pending\":" + jsonQuote(pending) + "}");
  ctx.report("settle: the board is not idle after 120 s: " + pending);
  return kNotSettled;
});

ScriptCommandRegistrar soundsCommand("sounds", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return ScriptArgs::usage(ctx, "sounds");
  std::string line = "[";
  bool first = true;
  for (const std::string& name : fz::Audio::getInstance()->takePlayedEffects()) {
    if (!first) line += ",";
    line += jsonQuote(name);
    first = false;
  }
  ctx.printJson(line + "]");
  return 0;
});

const StateFieldRegistrar cycleField("cycle", [] {
  EliminateLogic* logic = KernelGame::getInstance()->getEliminateLogic();
  GameMap* map = GameMap::getGameMap();
  GameInfo* info = GameInfo::getGameInfo();
  if (!map) return std::string("null");
  const CycleWait& wait = logic->getCycleWait();
  return "{\"state\":" + std::to_string(logic->getEliminateState()) +
         ",\"running\":" + jsonBool(logic->isCycleRunning()) +
         ",\"touch\":" + jsonBool(KernelGame::getInstance()->getIsCanTouch()) +
         ",\"removals\":" + std::to_string(wait.pending(CycleWait::What::kRemoval)) +
         ",\"falls\":" + std::to_string(wait.pending(CycleWait::What::kFall)) +
         ",\"linked\":" + std::to_string(wait.pending(CycleWait::What::kLinkedPop)) +
         ",\"watchdog\":" + std::to_string(logic->getWatchdogCount()) +
         ",\"unplanned\":" + std::to_string(logic->getUnplannedSteps()) +
         ",\"moves\":" + (info ? std::to_string(info->getMoves()) : std::string("null")) +
         ",\"fault\":" + jsonQuote(findBoardFault(map)) + "}";
});

}  // namespace
