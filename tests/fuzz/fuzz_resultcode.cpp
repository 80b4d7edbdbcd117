// A daily result code: refused, or read and replayed on a board of the fixture's seed, and then
// written again from what was read to the very same text (every code has one spelling, so a
// changed code can never read as the original). Each input is tried twice: as the text of a
// code, and as the bytes of one sealed with its checksum, so that the header's fields and the
// packed links behind the checksum see any bytes at all.
#include "FuzzTarget.h"
#include "board/codes/CodeText.h"
#include "board/codes/ResultCode.h"
#include "tests/support/CodesBoard.h"

std::vector<std::string> fuzzGeneratedInputs() {
  std::vector<std::string> out;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    codes::ResultHeader h;
    h.day = 20500 + int(seed);
    h.levelHash = 0x12345678u * seed;
    h.seed = seed;
    h.level = int(seed) * 7;
    h.practice = seed % 2;
    const model::BoardState start = codestest::smallBoard(seed);
    const std::vector<model::Link> links = codestest::playToEnd(start, seed, h);
    out.push_back(codes::writeResult(h, start, links));
  }
  return out;
}

namespace {

void checkText(const std::string& text) {
  codes::ResultHeader h;
  std::vector<uint8_t> packed;
  std::string error;
  if (!codes::readResultHeader(text, h, packed, &error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(h.version == codes::kResultVersion && h.level >= 1 && h.level <= 255 && h.stars <= 3);
  // Any seed builds the fixture board; a few stand in for all so that replays stay quick.
  const model::BoardState start = codestest::smallBoard(h.seed % 8);
  const codes::Replay r = codes::replayResult(h, packed, start);
  FUZZ_CHECK(int(r.links.size()) <= h.movesUsed);
  if (!r.ok) {
    FUZZ_CHECK(!r.reason.empty());
    return;
  }
  FUZZ_CHECK(int(r.links.size()) == h.movesUsed && r.won == h.won && r.stars == h.stars);
  const std::string again = codes::writeResult(h, start, r.links);
  size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
  FUZZ_CHECK(again == text.substr(b, e - b + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkText(fuzzText(data, size));
  if (size > 4096) return 0;
  std::vector<uint8_t> sealed(data, data + size);
  const uint32_t crc = codes::crc32(sealed.data(), sealed.size());
  for (int shift = 24; shift >= 0; shift -= 8) sealed.push_back(uint8_t(crc >> shift));
  checkText(codes::toBase64Url(sealed));
  return 0;
}
