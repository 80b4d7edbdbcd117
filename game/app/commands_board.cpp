// Script commands that open boards and print them: `level N`, `map PATH`, the record overrides
// `show LIST`, `targets LIST` and `moves N` (they apply to the next board opened), and `board`.
// A board that cannot be opened stops the run with exit code 4 and the reason on stderr.
#include <string>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "level/BoardHost.h"
#include "board/BoardJson.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "level/GameData.h"
#include "player/PlayerInfo.h"

namespace {

constexpr int kRefused = 4;

// The overrides' lists read strictly, entry by entry: the catalogue's reader takes what atoi makes
// of a number, so "11:x" would be a goal of 0, "99999999999:1" an overflowed id and "999:1" an
// element that does not exist. Every ID must name an element and every count must be a whole
// number from 0.
bool checkPairList(const std::string& text, std::string& error) {
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    const std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t colon = entry.find(':');
    int id = 0, count = 0;
    if (colon == std::string::npos || !ScriptArgs::parseInt(entry.substr(0, colon), id) ||
        !ScriptArgs::parseInt(entry.substr(colon + 1), count)) {
      error = "entry '" + entry + "' is not ID:COUNT with whole numbers";
      return false;
    }
    if (KernelGame::getElementTypeByTMX(id) == 0) {
      error = "entry '" + entry + "': " + std::to_string(id) + " is no element id";
      return false;
    }
    if (count < 0) {
      error = "entry '" + entry + "' has a negative count";
      return false;
    }
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

BoardHost::Overrides& pending() {
  static BoardHost::Overrides overrides;
  return overrides;
}

ScriptCommandRegistrar levelCommand("level", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  int level = 0;
  if (args.size() != 2 || !ScriptArgs::parseInt(args[1], level)) return ScriptArgs::usage(ctx, "level N");
  // The catalogue's last record belongs to the event level, which has no level number of its own.
  if (level < 1 || level > PlayerInfo::kMaxLevel)
    return ScriptArgs::refuse(ctx, "level: " + args[1] + " is not a level number from 1 to " +
                                       std::to_string(PlayerInfo::kMaxLevel));
  std::string error;
  BoardHost::Overrides overrides = pending();
  pending() = {};
  if (!BoardHost::openLevel(level, overrides, &error)) {
    ctx.report(error);
    return kRefused;
  }
  return 0;
});

ScriptCommandRegistrar mapCommand("map", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 2) return ScriptArgs::usage(ctx, "map PATH");
  std::string error;
  BoardHost::Overrides overrides = pending();
  pending() = {};
  if (!BoardHost::openMap(args[1], overrides, &error)) {
    ctx.report(error);
    return kRefused;
  }
  return 0;
});

ScriptCommandRegistrar showCommand("show", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 2) return ScriptArgs::usage(ctx, "show ID:WEIGHT,...");
  std::vector<ShowElem> show;
  std::string error;
  if (!checkPairList(args[1], error)) return ScriptArgs::refuse(ctx, "show: " + error);
  if (!GameData::parseShowList(args[1], show, &error)) return ScriptArgs::refuse(ctx, "show: " + error);
  pending().show = show;
  return 0;
});

ScriptCommandRegistrar targetsCommand("targets", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 2) return ScriptArgs::usage(ctx, "targets ID:COUNT,...");
  std::vector<Target> targets;
  std::string error;
  if (!checkPairList(args[1], error)) return ScriptArgs::refuse(ctx, "targets: " + error);
  if (!GameData::parseTargetList(args[1], targets, &error)) return ScriptArgs::refuse(ctx, "targets: " + error);
  pending().targets = targets;
  return 0;
});

ScriptCommandRegistrar movesCommand("moves", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  int moves = 0;
  if (args.size() != 2 || !ScriptArgs::parseInt(args[1], moves) || moves < 0) return ScriptArgs::usage(ctx, "moves N");
  pending().moves = moves;
  return 0;
});

ScriptCommandRegistrar boardCommand("board", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return ScriptArgs::usage(ctx, "board");
  GameMap* map = GameMap::getGameMap();
  if (!map) {
    ctx.report("board: no board is open");
    return kRefused;
  }
  ctx.printJson(boardToJson(map));
  return 0;
});

}  // namespace
