// The harness's keys and controller buttons: `key NAME` and `pad BUTTON` press and release one
// in a frame, as a player's quick press does; `state` gains the board cursor ("cursor":[r,c], row
// 0 at the bottom, null while it does not show) and the button in focus ("focus": its picture,
// null while the focus ring does not show).
#include <string>
#include <vector>

#include "KeyNames.h"
#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "board/BoardStage.h"
#include "board/GameMap.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "level/BoardInput.h"
#include "level/ButtonFocus.h"

namespace {

using Args = std::vector<std::string>;

int pressAndRelease(ScriptContext& ctx, fz::KeyCode code) {
  // A board opened by the line before becomes the running scene at the end of the next frame; as
  // with `link`, the key waits for it instead of going to the scene that is leaving.
  const GameMap* board = boardstage::liveBoard();
  if (board && !board->isRunning()) ctx.advance(1.0f / 60);
  fz::Director* d = fz::Director::getInstance();
  d->queueKey(code, true);
  d->queueKey(code, false);
  ctx.advance(1.0f / 60);
  return 0;
}

const ScriptCommandRegistrar kKey("key", [](ScriptContext& ctx, const Args& a) {
  fz::KeyCode code = fz::KeyCode::None;
  if (a.size() != 2 || !keynames::keyByName(a[1], code))
    return ScriptArgs::usage(ctx, std::string("key ") + keynames::keyList());
  return pressAndRelease(ctx, code);
});

const ScriptCommandRegistrar kPad("pad", [](ScriptContext& ctx, const Args& a) {
  fz::KeyCode code = fz::KeyCode::None;
  if (a.size() != 2 || !keynames::padByName(a[1], code))
    return ScriptArgs::usage(ctx, std::string("pad ") + keynames::padList());
  return pressAndRelease(ctx, code);
});

const StateFieldRegistrar kFocusField("focus", [] {
  const fz::Node* n = buttonfocus::focused();
  if (!n) return std::string("null");
  if (auto* b = dynamic_cast<const fz::Button*>(n)) return jsonQuote(b->getNormalImageName());
  if (auto* item = dynamic_cast<const fz::MenuItem*>(n)) return jsonQuote(item->getNormalImageName());
  if (auto* picture = dynamic_cast<const fz::Sprite*>(n)) return jsonQuote(picture->getResourceName());
  return jsonQuote("");
});

const StateFieldRegistrar kCursorField("cursor", [] {
  const BoardInput* input = BoardInput::getLive();
  const std::optional<Coord> cell = input ? input->cursor() : std::nullopt;
  if (!cell) return std::string("null");
  return "[" + std::to_string(cell->row) + "," + std::to_string(cell->col) + "]";
});

}  // namespace
