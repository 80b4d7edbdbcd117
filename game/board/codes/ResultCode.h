// The daily puzzle's result code: what a player shares at the end of a game, and what anyone
// checks by replaying it. Version 1 is these bytes, in URL-safe base64:
//
//   version (1) | day (2, days since 1970-01-01) | level hash (4) | seed (4) | level (1)
//   | claims (1: bit 0 practice, bit 1 won, bits 2-3 stars) | links played (1)
//   | the links, packed (0 or more) | CRC-32 of everything before it (4)
//
// Numbers are big-endian. The links are one number in mixed radix, written as few bytes as it
// needs: each link is a series of choices on the board as it stands before that move (its start
// among the cells a link may start on, then each next cell among those that may extend it, or
// "stop" once it has three cells), so reading them back needs the day's opening board and
// replays every move. A 25-move game fits in well under 160 characters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/BoardRules.h"

namespace codes {

constexpr int kResultVersion = 1;
/// Longer texts are refused unread (a game of 255 long links is far shorter).
constexpr size_t kMaxResultText = 2048;

struct ResultHeader {
  int version = kResultVersion;
  int day = 0;             // days since 1970-01-01 (UTC date of the puzzle)
  uint32_t levelHash = 0;  // levelHash() of the level's source the board was built from
  uint32_t seed = 0;       // the board's seed
  int level = 0;           // 1..255
  bool practice = false;   // a later try of the day, not the day's counted one
  bool won = false;        // the claims, checked against the replay
  int stars = 0;           // 0..3
  int movesUsed = 0;       // links played, 0..255
};

/// The code of `links` played in order from `start`, with the header's fields (its movesUsed is
/// taken from links). Empty (and `error` says why) when a field is out of range or a link is not
/// a legal move of the board it was played on.
std::string writeResult(const ResultHeader& header, const model::BoardState& start,
                        const std::vector<model::Link>& links, std::string* error = nullptr);

/// The header of a code and its packed links, not yet unpacked (that needs the board). False
/// with a reason for a text that is not a code of a version this build reads.
bool readResultHeader(const std::string& text, ResultHeader& header, std::vector<uint8_t>& packed,
                      std::string* error = nullptr);

/// What replaying a code on its opening board found.
struct Replay {
  bool ok = false;        // every link legal, the game ends exactly at the last, claims agree
  std::string reason;     // why not, when !ok
  std::vector<model::Link> links;
  bool won = false;
  int movesUsed = 0;
  int movesLeft = 0;
  int stars = 0;
  model::BoardState end;  // the board after the last link read
};

/// Unpacks the links from `packed` move by move on a copy of `start`, plays them, and checks
/// that the game ended with the last of them (won, or out of moves) and that the header's claims
/// (won, stars, links played) are what the replay gives.
Replay replayResult(const ResultHeader& header, const std::vector<uint8_t>& packed, const model::BoardState& start);

/// The stars of a finished game: none for a loss; for a win 1 with at most 3 moves left, 2 with
/// at most 6, else 3 (the win window's rule).
int starsFor(bool won, int movesLeft);

}  // namespace codes
