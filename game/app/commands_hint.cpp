// The idle hint through the harness: `hint` prints the link the level shows, or would show now,
// as {"hint":[[r,c],...]} (an empty list when hints are off, the board is not at rest or no link
// can be played); the `state` line gains "hint": whether a hint is on screen, and "hintFinger":
// whether its finger is (both null without a level).
// A board opened by the line before becomes the running scene (and its hint the live one) only at
// the end of the next frame: `hint` runs that frame first, as `link` does, so that it answers for
// the board just opened.
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "board/GameMap.h"
#include "level/BoardHint.h"

namespace {

const ScriptCommandRegistrar kHint("hint", [](ScriptContext& ctx, const std::vector<std::string>& args) {
  if (args.size() != 1) return ScriptArgs::usage(ctx, "hint");
  const GameMap* map = GameMap::getGameMap();
  if (map && !map->isRunning()) ctx.advance(1.0f / 60);
  std::string out = "{\"hint\":[";
  if (BoardHint* hint = BoardHint::getLive()) {
    const model::Link link = hint->currentLink();
    for (size_t i = 0; i < link.size(); ++i) {
      if (i) out += ",";
      out += "[" + std::to_string(link[i].row) + "," + std::to_string(link[i].col) + "]";
    }
  }
  ctx.printJson(out + "]}");
  return 0;
});

const StateFieldRegistrar kHintField("hint", [] {
  BoardHint* hint = BoardHint::getLive();
  return hint ? jsonBool(hint->isShown()) : std::string("null");
});

const StateFieldRegistrar kHintFingerField("hintFinger", [] {
  BoardHint* hint = BoardHint::getLive();
  return hint ? jsonBool(hint->isFingerShown()) : std::string("null");
});

}  // namespace
