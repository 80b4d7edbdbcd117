/*
 * Packs a finished game into a short text and plays such a text back on its start board. The
 * writer turns each link into choices among the model's candidates and seals them with the header
 * under a checksum. Reading has two steps: readResultHeader unseals the text without needing a
 * board, then replayResult pops the choices in order while playing them. Both sides must get the
 * same candidates in the same order on the same boards, so a change to linkCandidates or applyMove
 * makes existing codes read differently.
 */
#include "board/codes/ResultCode.h"

#include <algorithm>
#include <utility>

#include "board/codes/CodeText.h"
#include "board/codes/MixedRadix.h"

namespace codes {
namespace {

// Version 1, day 2, level hash 4, seed 4, level 1, claims 1 and link count 1.
constexpr size_t kHeaderBytes = 14;
constexpr size_t kCrcBytes = 4;

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}
// Neither reader checks a length; readResultHeader does so before calling them.
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t get32(const uint8_t* p) { return get16(p) << 16 | get16(p + 2); }

void fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}

int indexOf(const std::vector<model::Pos>& cells, model::Pos p) {
  auto it = std::find(cells.begin(), cells.end(), p);
  return it == cells.end() ? -1 : int(it - cells.begin());
}

/// The choices one link makes on `s`, as (base, digit) in reading order; false when the link is
/// not one the packing can spell (it is then not a legal move either).
bool linkDigits(const model::BoardState& s, const model::Link& link, std::vector<std::pair<uint32_t, uint32_t>>& out) {
  const std::vector<model::Pos> starts = model::linkCandidates(s, {});
  // `link` must hold at least one cell. An empty partial link asks the model for the starting
  // cells.
  const int first = indexOf(starts, link[0]);
  if (first < 0) return false;
  out.emplace_back(uint32_t(starts.size()), uint32_t(first));
  model::Link part{link[0]};
  for (size_t k = 1; k <= link.size(); ++k) {
    const std::vector<model::Pos> next = model::linkCandidates(s, part);
    // From three cells on, digit 0 means "stop here" and the candidates move up by one. With 4
    // candidates after the third cell the base is 5: 0 stops and 3 picks the candidate at index 2.
    const uint32_t stop = k >= 3 ? 1 : 0;
    const uint32_t base = uint32_t(next.size()) + stop;
    // The loop runs one pass past the last cell to write the stop. Without a candidate left its
    // base is 1, which adds nothing to the number.
    if (k == link.size()) {
      out.emplace_back(base, 0);
      break;
    }
    const int at = indexOf(next, link[k]);
    if (at < 0) return false;
    out.emplace_back(base, uint32_t(at) + stop);
    part.push_back(link[k]);
  }
  return true;
}

/// The next link spelled by `number` on `s`; false when the digits lead nowhere.
bool readLink(const model::BoardState& s, MixedRadix& number, model::Link& link) {
  link.clear();
  const std::vector<model::Pos> starts = model::linkCandidates(s, {});
  if (starts.empty()) return false;
  link.push_back(starts[number.pop(uint32_t(starts.size()))]);
  // Each pass adds a cell or returns, so no number can keep this running; a link of kMaxCells
  // cells still gets a pass to read its stop.
  while (int(link.size()) <= model::kMaxCells) {
    const std::vector<model::Pos> next = model::linkCandidates(s, link);
    const uint32_t stop = link.size() >= 3 ? 1 : 0;
    const uint32_t base = uint32_t(next.size()) + stop;
    // Fewer than three cells and nowhere to go: a dead end, and no base to pop with.
    if (base == 0) return false;
    const uint32_t d = number.pop(base);
    if (stop && d == 0) return true;
    link.push_back(next[d - stop]);
  }
  return false;
}

}  // namespace

int starsFor(bool won, int movesLeft) {
  if (!won) return 0;
  if (movesLeft <= 3) return 1;
  if (movesLeft <= 6) return 2;
  return 3;
}

std::string writeResult(const ResultHeader& h, const model::BoardState& start, const std::vector<model::Link>& links,
                        std::string* error) {
  // The comma runs fail first and then returns the empty string, which is how a caller sees
  // failure.
  if (h.day < 0 || h.day > 0xFFFF) return fail(error, "the day is out of range"), "";
  if (h.level < 1 || h.level > 255) return fail(error, "the level is out of range"), "";
  if (h.stars < 0 || h.stars > 3) return fail(error, "stars are 0 to 3"), "";
  if (links.size() > 255) return fail(error, "more than 255 links"), "";
  std::vector<std::pair<uint32_t, uint32_t>> digits;
  // Played forward on a copy, because each link's legality and candidates depend on the board the
  // earlier links left.
  model::BoardState s = start;
  for (size_t i = 0; i < links.size(); ++i) {
    if (!model::isLegalMove(s, links[i]) || !linkDigits(s, links[i], digits)) {
      return fail(error, "link " + std::to_string(i + 1) + " is not a legal move of its board"), "";
    }
    model::applyMove(s, links[i]);
  }
  MixedRadix number;
  // The number gives back its last push first, so the digits go in backwards and the first move's
  // starting cell comes out first.
  for (size_t i = digits.size(); i-- > 0;) number.push(digits[i].first, digits[i].second);

  std::vector<uint8_t> bytes;
  bytes.push_back(uint8_t(kResultVersion));
  put16(bytes, uint32_t(h.day));
  put32(bytes, h.levelHash);
  put32(bytes, h.seed);
  bytes.push_back(uint8_t(h.level));
  // Bit 0 is practice, bit 1 the win, bits 2 and 3 the stars: a first-try win with 3 stars is 2 +
  // 12 = 14.
  bytes.push_back(uint8_t((h.practice ? 1 : 0) | (h.won ? 2 : 0) | (h.stars << 2)));
  bytes.push_back(uint8_t(links.size()));
  // Zero packs to no bytes, so the links may take no space at all; the count above still tells how
  // many there are.
  const std::vector<uint8_t> packed = number.toBytes();
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  // Covers everything from the version byte on, and is computed before its own four bytes are
  // appended.
  put32(bytes, crc32(bytes.data(), bytes.size()));
  return toBase64Url(bytes);
}

bool readResultHeader(const std::string& rawText, ResultHeader& h, std::vector<uint8_t>& packed, std::string* error) {
  // Pasted codes often bring a space or a line end along; inside, nothing but the code is read.
  size_t b = 0, e = rawText.size();
  while (b < e && (rawText[b] == ' ' || rawText[b] == '\t' || rawText[b] == '\r' || rawText[b] == '\n')) ++b;
  while (e > b && (rawText[e - 1] == ' ' || rawText[e - 1] == '\t' || rawText[e - 1] == '\r' || rawText[e - 1] == '\n')) --e;
  if (e - b > kMaxResultText) return fail(error, "too long to be a result code"), false;
  const std::string text = rawText.substr(b, e - b);
  if (text.empty()) return fail(error, "the code is empty"), false;
  std::vector<uint8_t> bytes;
  if (!fromBase64Url(text, bytes)) return fail(error, "not a result code (a character is mistyped, missing or one no code holds)"), false;
  // Everything below indexes fixed positions and relies on this minimum of 18 bytes.
  if (bytes.size() < kHeaderBytes + kCrcBytes) return fail(error, "too short to be a result code"), false;
  const size_t body = bytes.size() - kCrcBytes;
  // Checked before the version, so a mistyped first character is reported as a mistake and not as
  // another version.
  if (crc32(bytes.data(), body) != get32(bytes.data() + body)) {
    return fail(error, "the code's checksum does not match: it was changed or mistyped"), false;
  }
  if (bytes[0] != kResultVersion) {
    return fail(error, "a result code of version " + std::to_string(bytes[0]) + ", which this build does not read"), false;
  }
  h.version = bytes[0];
  h.day = int(get16(&bytes[1]));
  h.levelHash = get32(&bytes[3]);
  h.seed = get32(&bytes[7]);
  h.level = bytes[11];
  // The win and the stars are only what the code says until replayResult compares them with the
  // game. `h` is filled from here on even when a later check answers false.
  const uint8_t claims = bytes[12];
  h.practice = claims & 1;
  h.won = claims & 2;
  h.stars = (claims >> 2) & 3;
  h.movesUsed = bytes[13];
  if (claims >> 4) return fail(error, "the code sets claims this version does not have"), false;
  if (h.level < 1) return fail(error, "the code names no level"), false;
  packed.assign(bytes.begin() + long(kHeaderBytes), bytes.begin() + long(body));
  // toBytes writes no leading zero byte; refusing one keeps a single spelling for each number.
  if (!packed.empty() && packed[0] == 0) return fail(error, "the code's links are not written as codes are"), false;
  return true;
}

Replay replayResult(const ResultHeader& h, const std::vector<uint8_t>& packed, const model::BoardState& start) {
  Replay r;
  r.end = start;
  // Playing directly on r.end means a refused replay still shows the board, and in r.links the
  // moves, up to where it stopped.
  model::BoardState& s = r.end;
  MixedRadix number = MixedRadix::fromBytes(packed);
  bool won = false, out = false;
  for (int i = 0; i < h.movesUsed; ++i) {
    // Tested before reading, so a move that ends the game must be the last one counted.
    if (won || out) {
      r.reason = "the game was over after move " + std::to_string(i) + ", but the code goes on";
      return r;
    }
    model::Link link;
    if (!readLink(s, number, link) || !model::isLegalMove(s, link)) {
      r.reason = "move " + std::to_string(i + 1) + " is not a link that board allows";
      return r;
    }
    model::applyMove(s, link);
    r.links.push_back(std::move(link));
    model::judgeMove(s, won, out);
  }
  // Each pop divided its digit out, so a number holding just these moves has come down to 0.
  if (!number.isZero()) {
    r.reason = "the code holds more than its " + std::to_string(h.movesUsed) + " moves";
    return r;
  }
  // The result is filled in before the last two checks, so a caller can see the outcome of the
  // moves even when `ok` stays false.
  r.won = won;
  r.movesUsed = h.movesUsed;
  r.movesLeft = s.goals.moves;
  r.stars = starsFor(won, r.movesLeft);
  if (!won && !out) {
    r.reason = "the game had not ended after its " + std::to_string(h.movesUsed) + " moves";
    return r;
  }
  // The moves decide: a claim of 3 stars on a win with 5 moves left is refused, since starsFor
  // gives 2.
  if (h.won != won || h.stars != r.stars) {
    r.reason = std::string("the code claims ") + (h.won ? "a win with " + std::to_string(h.stars) + " stars" : "a loss") +
               ", but its moves " + (won ? "win with " + std::to_string(r.stars) + " stars" : "lose");
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace codes
