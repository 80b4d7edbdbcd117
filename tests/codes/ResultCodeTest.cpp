// The result code on a board made in code: it round-trips, every single-character change of a
// real code is refused, and the replay refuses codes whose moves or claims are not a finished
// game of that board.
#include <gtest/gtest.h>

#include "../support/CodesBoard.h"
#include "board/codes/CodeText.h"
#include "board/codes/MixedRadix.h"
#include "board/codes/ResultCode.h"

namespace {

// Plays small generated boards to their end, writes each finished game as a text code, and checks
// that the code gives back that game and that altered codes are refused. playGame builds a game
// together with its code, and accepted passes a text through the same two stages the tests rely
// on: readResultHeader unpacks the header and the packed moves, then replayResult plays them on a
// board supplied by the caller. The text encoding and the number packing are checked on their own
// first, so a failure there explains later ones.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// start has to stay the board before the first link: writing the code and replaying it both begin
// from there, and the replay gets the board as an argument.
struct Game {
  codes::ResultHeader header;
  model::BoardState start;
  std::vector<model::Link> links;
  std::string code;
};

Game playGame(uint32_t seed, uint64_t pick) {
  Game g;
  g.header.day = 20458;
  g.header.levelHash = 0xC0FFEE00u + seed;
  g.header.seed = seed;
  g.header.level = 42;
  g.start = codestest::smallBoard(seed);
  // won and stars are not set above; they come from playing the game, so this has to run before
  // the header is written into the code.
  g.links = codestest::playToEnd(g.start, pick, g.header);
  std::string error;
  g.code = codes::writeResult(g.header, g.start, g.links, &error);
  // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_FALSE(g.code.empty()) << error;
  return g;
}

/// What a verifier answers on a text: read, then replayed on the game's board.
bool accepted(const Game& g, const std::string& text) {
  codes::ResultHeader h;
  std::vector<uint8_t> packed;
  if (!codes::readResultHeader(text, h, packed)) return false;
  // The replay below uses g.start whatever the header says, so a text naming another seed, level
  // or day has to be turned away here.
  if (h.seed != g.header.seed || h.levelHash != g.header.levelHash || h.day != g.header.day || h.level != g.header.level)
    return false;
  return codes::replayResult(h, packed, g.start).ok;
}

TEST(CodeText, Base64RoundTripsAndRefusesNonCanonicalText) {
  // Lengths 0 to 11 cover the empty input and each remainder of a division by three, which decides
  // how many characters the last group has.
  for (size_t n = 0; n < 12; ++n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 37 + 250);
    std::vector<uint8_t> back;
    ASSERT_TRUE(codes::fromBase64Url(codes::toBase64Url(bytes), back));
    EXPECT_EQ(back, bytes);
  }
  std::vector<uint8_t> out;
  EXPECT_FALSE(codes::fromBase64Url("A", out));      // a lone character holds no byte
  // Two characters carry 12 bits and a byte takes 8. B is 1, so the four bits left over are 0001
  // and not zero; accepting them would give one byte several spellings.
  EXPECT_FALSE(codes::fromBase64Url("AB", out));     // unused bits of the last character set
  EXPECT_TRUE(codes::fromBase64Url("AA", out));
  EXPECT_FALSE(codes::fromBase64Url("AA==", out));   // no padding
  EXPECT_FALSE(codes::fromBase64Url("A+/A", out));   // the other alphabet
  // This is the well-known check value of the standard CRC-32 for these nine digits.
  EXPECT_EQ(codes::crc32(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
}

TEST(MixedRadix, DigitsComeBackInOrderAndBytesAreMinimal) {
  // Pairs of base and digit, with each digit below its base. Base 1 has 0 as its sole digit,
  // several digits are the largest their base allows, and 70000 needs more than 16 bits.
  const std::vector<std::pair<uint32_t, uint32_t>> digits = {{81, 80}, {1, 0}, {9, 8}, {2, 1}, {255, 3}, {70000, 69999}, {3, 0}};
  codes::MixedRadix n;
  // pop returns the digit pushed last, so pushing from the end makes the digits come out in list
  // order. Testing i before lowering it lets the unsigned index stop at zero.
  for (size_t i = digits.size(); i-- > 0;) n.push(digits[i].first, digits[i].second);
  const std::vector<uint8_t> bytes = n.toBytes();
  ASSERT_FALSE(bytes.empty());
  // A leading zero byte would let the same number be written in more than one way.
  EXPECT_NE(bytes[0], 0);
  codes::MixedRadix back = codes::MixedRadix::fromBytes(bytes);
  for (const auto& [base, digit] : digits) EXPECT_EQ(back.pop(base), digit);
  EXPECT_TRUE(back.isZero());
  EXPECT_TRUE(codes::MixedRadix().toBytes().empty());
}

TEST(ResultCode, FinishedGamesRoundTripWithTheirClaims) {
  int wins = 0, losses = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const Game g = playGame(seed, seed * 31);
    codes::ResultHeader h;
    std::vector<uint8_t> packed;
    std::string error;
    // The blank and the newline stand for a code pasted with space around it; the reader has to
    // trim them.
    ASSERT_TRUE(codes::readResultHeader(" " + g.code + "\n", h, packed, &error)) << error;
    EXPECT_EQ(h.day, g.header.day);
    EXPECT_EQ(h.seed, seed);
    EXPECT_EQ(h.levelHash, g.header.levelHash);
    EXPECT_EQ(h.level, 42);
    const codes::Replay r = codes::replayResult(h, packed, g.start);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.links, g.links);
    EXPECT_EQ(r.won, g.header.won);
    EXPECT_EQ(r.stars, g.header.stars);
    (r.won ? wins : losses)++;
  }
  // Without these two checks the loop could pass on seeds that give one outcome alone.
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

TEST(ResultCode, EverySingleCharacterChangeIsRefused) {
  for (uint32_t seed : {3u, 8u}) {
    const Game g = playGame(seed, seed * 101);
    // The unchanged code has to pass first, or a verifier that refuses everything would pass the
    // loop below.
    ASSERT_TRUE(accepted(g, g.code));
    int tried = 0;
    for (size_t at = 0; at < g.code.size(); ++at) {
      for (const char c : std::string(kAlphabet) + "=+/ .") {
        if (c == g.code[at]) continue;
        std::string changed = g.code;
        changed[at] = c;
        if (at == 0 || at + 1 == g.code.size()) {
          if (c == ' ') continue;  // a blank at either end is trimmed: that is the same code
        }
        ++tried;
        ASSERT_FALSE(accepted(g, changed)) << "position " << at << " to '" << c << "': " << changed;
      }
    }
    // 64 letters and 5 extra characters make 69 candidates, less the one already there: 68 per
    // position. The two end blanks are skipped, so a 40-character code would give 40 * 68 - 2 =
    // 2718.
    EXPECT_EQ(tried, int(g.code.size()) * 68 - 2);
  }
}

TEST(ResultCode, ReplayRefusesWhatIsNotAFinishedGame) {
  const Game g = playGame(5, 77);
  // With two links or more, the shortened game below still has a move to replay.
  ASSERT_GE(g.links.size(), 2u);
  std::string error;
  // h is a copy that the reader overwrites, so the replay judges what the code says. Writing has
  // to succeed even for a false claim or an unfinished game; the refusal is expected from the
  // replay.
  auto replayOf = [&](codes::ResultHeader h, const std::vector<model::Link>& links) {
    const std::string code = codes::writeResult(h, g.start, links, &error);
    EXPECT_FALSE(code.empty()) << error;
    std::vector<uint8_t> packed;
    EXPECT_TRUE(codes::readResultHeader(code, h, packed, &error)) << error;
    return codes::replayResult(h, packed, g.start);
  };
  // Stopped before the end.
  std::vector<model::Link> fewer(g.links.begin(), g.links.end() - 1);
  codes::Replay r = replayOf(g.header, fewer);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("had not ended"), std::string::npos) << r.reason;
  // A claim the moves do not make.
  codes::ResultHeader boast = g.header;
  boast.won = !g.header.won;
  // The stars are changed along with the outcome, so the header agrees with itself and is refused
  // for the moves, not for its form.
  boast.stars = boast.won ? 3 : 0;
  r = replayOf(boast, g.links);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("claims"), std::string::npos) << r.reason;
  // The same code on another board: its moves are another board's (refused there, or not a
  // finished game of it).
  codes::ResultHeader h;
  std::vector<uint8_t> packed;
  ASSERT_TRUE(codes::readResultHeader(g.code, h, packed));
  EXPECT_FALSE(codes::replayResult(h, packed, codestest::smallBoard(6)).ok);
  // An illegal link cannot be written.
  std::vector<model::Link> bad = g.links;
  bad[0].resize(2);
  EXPECT_TRUE(codes::writeResult(g.header, g.start, bad, &error).empty());
  // The message counts links from 1, so index 0 is reported as link 1.
  EXPECT_NE(error.find("link 1"), std::string::npos);
}

TEST(ResultCode, HeaderReaderRefusesWithAReason) {
  const Game g = playGame(2, 5);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(codes::fromBase64Url(g.code, bytes));
  // Replaces the last four bytes with a fresh checksum, high byte first, so an edited code gets
  // past the checksum and reaches the check under test.
  auto reseal = [](std::vector<uint8_t> b) {
    b.resize(b.size() - 4);
    const uint32_t crc = codes::crc32(b.data(), b.size());
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(crc >> s));
    return codes::toBase64Url(b);
  };
  std::vector<uint8_t> v2 = bytes;
  v2[0] = 2;
  std::vector<uint8_t> claims = bytes;
  claims[12] |= 0x80;
  // The 3000 letters and AAAA are both well-formed text, so their length is what gets them
  // refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty"},
      {std::string(3000, 'A'), "too long"},
      {"AAAA", "too short"},
      {"hello world!", "character"},
      {reseal(v2), "version 2"},
      {reseal(claims), "claims"},
  };
  for (const auto& [text, reason] : cases) {
    codes::ResultHeader h;
    std::vector<uint8_t> packed;
    std::string error;
    EXPECT_FALSE(codes::readResultHeader(text, h, packed, &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text.substr(0, 20) << ": " << error;
  }
}

}  // namespace
