// Checking a daily result code against this build's levels: the day's puzzle, the level's
// files (their hash must be the one the code was made on), the board the day's seed builds, and
// the replay of the code's links on the model alone. What `fizzlemoor --verify CODE` and the
// game's "check a result" field answer.
#pragma once
#include <string>

#include "board/codes/DailyPuzzle.h"
#include "board/codes/ResultCode.h"

namespace daily {

/// The level's source and the board the day's seed builds from it, from the resource folder
/// `resDir` (its map/ and plist/ folders). False with a reason when the files cannot be read.
bool loadDailyBoard(const std::string& resDir, int level, uint32_t seed, model::BoardState& out, uint32_t& hash,
                    std::string* error = nullptr);
/// The same from the level's map file and the catalogue file themselves.
bool loadBoardFrom(const std::string& tmxPath, const std::string& plistPath, int level, uint32_t seed,
                   model::BoardState& out, uint32_t& hash, std::string* error = nullptr);

struct Verification {
  bool ok = false;
  std::string line;  // one sentence for the player: what was checked and what it scored
  codes::ResultHeader header;
  codes::Replay replay;
};

Verification verifyResultCode(const std::string& code, const std::string& resDir);

}  // namespace daily
