// The daily puzzle through the harness: `daily DATE` opens that day's puzzle (YYYY-MM-DD, the
// level scene with the day's board) and prints {"daily":{"date":..,"level":..,"seed":..,
// "practice":..}}; `result` prints the result code and its text picture once the daily game is
// over ({"result":null} before, or without a daily game). The `state` line gains "daily".
// `coach` prints the coach's move after a lost game on any board, {"coach":{"move":N,"link":
// [[r,c],...]}} (N counts from 1), or {"coach":null} when the game is not lost or no move is good.
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "daily/DailyRun.h"
#include "daily/PlayRecord.h"

namespace {

constexpr int kRefused = 4;

std::string pickJson(const DailyRun& run) {
  return "{\"date\":" + jsonQuote(codes::formatDate(run.pick().day)) + ",\"level\":" + std::to_string(run.pick().level) +
         ",\"seed\":" + std::to_string(run.pick().seed) + ",\"practice\":" + jsonBool(run.isPractice());
}

const ScriptCommandRegistrar kDaily("daily", [](ScriptContext& ctx, const std::vector<std::string>& a) {
  int day = 0;
  if (a.size() != 2 || !codes::parseDate(a[1], day)) return ScriptArgs::usage(ctx, "daily YYYY-MM-DD");
  std::string error;
  if (!DailyRun::start(day, &error)) {
    ctx.report("daily: " + error);
    return kRefused;
  }
  ctx.printJson("{\"daily\":" + pickJson(*DailyRun::getLive()) + "}}");
  return 0;
});

const ScriptCommandRegistrar kResult("result", [](ScriptContext& ctx, const std::vector<std::string>& a) {
  if (a.size() != 1) return ScriptArgs::usage(ctx, "result");
  DailyRun* run = DailyRun::getLive();
  if (!run || run->code().empty()) {
    ctx.printJson("{\"result\":null}");
    return 0;
  }
  ctx.printJson("{\"result\":{\"code\":" + jsonQuote(run->code()) + ",\"won\":" + jsonBool(run->isWon()) +
                ",\"stars\":" + std::to_string(run->stars()) + ",\"moves\":" + std::to_string(run->linksPlayed()) +
                ",\"of\":" + std::to_string(run->movesGiven()) + ",\"practice\":" + jsonBool(run->isPractice()) +
                ",\"picture\":" + jsonQuote(run->picture()) + "}}");
  return 0;
});

const ScriptCommandRegistrar kCoach("coach", [](ScriptContext& ctx, const std::vector<std::string>& a) {
  if (a.size() != 1) return ScriptArgs::usage(ctx, "coach");
  const PlayRecord* record = PlayRecord::live();
  if (!record || !record->isLost() || !record->coach()) {
    ctx.printJson("{\"coach\":null}");
    return 0;
  }
  const solver::CoachMove& move = *record->coach();
  std::string link;
  for (const model::Pos& p : move.link)
    link += (link.empty() ? "[" : ",[") + std::to_string(p.row) + "," + std::to_string(p.col) + "]";
  ctx.printJson("{\"coach\":{\"move\":" + std::to_string(move.index + 1) + ",\"link\":[" + link + "]}}");
  return 0;
});

const StateFieldRegistrar kDailyField("daily", [] {
  DailyRun* run = DailyRun::getLive();
  if (!run) return std::string("null");
  return pickJson(*run) + ",\"played\":" + std::to_string(run->linksPlayed()) + ",\"over\":" + jsonBool(run->isOver()) + "}";
});

}  // namespace
