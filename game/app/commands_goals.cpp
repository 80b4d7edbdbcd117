// The play state of the open level as fields of the `state` line: moves left, every goal with its
// count and both progress counters (the board's and the shown one), the win test, the move-rewards
// mode, the peanuts on the board, whether the board takes touches, and the end dialog the level
// asked for ("complete", "moves", "failed"; null while playing). All are null without a level.
#include <cstdio>
#include <string>

#include "ScriptRegistry.h"
#include "board/KernelGame.h"
#include "level/GameInfo.h"

namespace {

template <typename F>
std::string withInfo(F fn) {
  GameInfo* info = GameInfo::getGameInfo();
  return info ? fn(info) : std::string("null");
}

StateFieldRegistrar movesField("moves", [] {
  return withInfo([](GameInfo* info) { return std::to_string(info->getMoves()); });
});

StateFieldRegistrar targetsField("targets", [] {
  return withInfo([](GameInfo* info) {
    const std::vector<Target> targets = info->getTargetArr();
    const std::vector<int> progress = info->getTargetProgressArr();
    std::string out = "[";
    for (size_t i = 0; i < targets.size(); ++i) {
      if (i) out += ",";
      out += "{\"type\":" + std::to_string(targets[i].type) + ",\"count\":" + std::to_string(targets[i].count) +
             ",\"progress\":" + std::to_string(i < progress.size() ? progress[i] : 0) +
             ",\"shown\":" + std::to_string(info->getTargetScore(i)) + "}";
    }
    return out + "]";
  });
});

StateFieldRegistrar wonField("won", [] {
  return withInfo([](GameInfo* info) { return jsonBool(info->isAllTargetsReached()); });
});

StateFieldRegistrar rewardsField("rewards", [] {
  return withInfo([](GameInfo* info) { return jsonBool(info->getIsRewards()); });
});

StateFieldRegistrar peanutsField("peanuts", [] {
  return withInfo([](GameInfo* info) { return std::to_string(info->getHuaShengNum()); });
});

StateFieldRegistrar canTouchField("canTouch", [] {
  return jsonBool(KernelGame::getInstance()->getIsCanTouch());
});

StateFieldRegistrar outcomeField("outcome", [] {
  return withInfo([](GameInfo* info) {
    return info->getOutcome().empty() ? std::string("null") : jsonQuote(info->getOutcome());
  });
});

StateFieldRegistrar winDialogField("winDialog", [] {
  return withInfo([](GameInfo* info) { return jsonBool(info->getIsWinDialogSent()); });
});

StateFieldRegistrar starBarField("starBar", [] {
  return withInfo([](GameInfo* info) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(info->getProgressPercent()));
    return std::string(text);
  });
});

}  // namespace
