/*
 * Checks a result code by rebuilding the day's board and replaying the code's links on it. The
 * checks run in a fixed order, header, day's pick, level hash, replay, and the first that fails
 * ends with its reason. DailyRun::start builds its board through the same loadBoardFrom, so play
 * and check share one construction.
 */
#include "daily/DailyVerify.h"

#include "board/source/LevelSource.h"

namespace daily {

bool loadDailyBoard(const std::string& resDir, int level, uint32_t seed, model::BoardState& out, uint32_t& hash,
                    std::string* error) {
  return loadBoardFrom(resDir + "/map/level" + std::to_string(level) + ".tmx", resDir + "/plist/levels.plist", level, seed,
                       out, hash, error);
}

bool loadBoardFrom(const std::string& tmxPath, const std::string& plistPath, int level, uint32_t seed,
                   model::BoardState& out, uint32_t& hash, std::string* error) {
  model::BoardSource source;
  // Both readers fill the same source, the map first; the record is not read when the map fails.
  if (!model::readMapSource(tmxPath, source, error) || !model::readLevelRecord(plistPath, level, source, error)) {
    return false;
  }
  // Taken from the source before the seed comes in, so one level hashes alike on every day it is
  // used.
  hash = codes::levelHash(source);
  return model::buildBoardState(source, model::Rng48::seeded(long(seed)), out, error);
}

Verification verifyResultCode(const std::string& code, const std::string& resDir) {
  Verification v;
  std::vector<uint8_t> packed;
  std::string error;
  // Returns a copy of v with ok still false, since ok is set only after the replay succeeds; a
  // header already read stays in it.
  auto refuse = [&v](const std::string& why) {
    v.line = "refused: " + why;
    return v;
  };
  if (!codes::readResultHeader(code, v.header, packed, &error)) return refuse(error);
  const codes::ResultHeader& h = v.header;
  const std::string date = codes::formatDate(h.day);
  codes::DailyPick pick;
  if (!codes::dailyFor(h.day, pick)) return refuse("there is no daily puzzle on " + date);
  // The header only claims a level and seed. They must equal the day's pick, and the board below
  // is built from the pick.
  if (h.level != pick.level || h.seed != pick.seed) {
    return refuse("the code's board (level " + std::to_string(h.level) + ", seed " + std::to_string(h.seed) +
                  ") is not the daily puzzle of " + date + " (level " + std::to_string(pick.level) + ")");
  }
  model::BoardState start;
  uint32_t hash = 0;
  if (!loadDailyBoard(resDir, pick.level, pick.seed, start, hash, &error)) {
    return refuse("level " + std::to_string(pick.level) + " cannot be read here: " + error);
  }
  // Must come before the replay: on a changed level the links could fail or score differently, and
  // the reason given would mislead.
  if (hash != h.levelHash) {
    return refuse("the code was played on another version of level " + std::to_string(pick.level) +
                  " than this build has");
  }
  v.replay = codes::replayResult(h, packed, start);
  if (!v.replay.ok) return refuse(v.replay.reason);
  v.ok = true;
  const codes::Replay& r = v.replay;
  // Result and stars come from the replay, not the header. The total is used plus left: 12 used
  // and 8 left read "in 12 of 20 moves".
  v.line = "verified: a real play of the daily puzzle of " + date + " (level " + std::to_string(pick.level) + "): " +
           (r.won ? "won with " + std::to_string(r.stars) + (r.stars == 1 ? " star" : " stars") + " in "
                  : "lost after ") +
           std::to_string(r.movesUsed) + " of " + std::to_string(r.movesUsed + r.movesLeft) + " moves, " +
           (h.practice ? "practice" : "first try");
  return v;
}

}  // namespace daily
