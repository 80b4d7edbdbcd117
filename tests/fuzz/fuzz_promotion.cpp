// The host's promotion text: any JSON (or not) gives an offer, and an address is only taken as a
// web address when it is one: http(s), a host, no user or password, no control or reordering
// characters.
#include <cctype>

#include "FuzzTarget.h"
#include "engine/base/Log.h"
#include "screens/Promotion.h"

std::vector<std::string> fuzzGeneratedInputs() {
  return {R"({"promotion":{"v":2147483647,"img":"http://u:p@evil.test/a.png","url":"https://x.test/\u202Egnp.exe"}})",
          R"({"promotion":{"v":-2147483648,"img":"https://a.test/","url":"http://a.test/?q=@x"}})"};
}

namespace {
void checkAddress(const std::string& address) {
  if (!Promotion::isWebAddress(address)) return;
  std::string lower;
  for (char c : address.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  size_t rest = lower.rfind("https://", 0) == 0 ? 8 : 7;
  FUZZ_CHECK(lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0);
  FUZZ_CHECK(address.size() > rest);
  size_t end = address.find_first_of("/?#", rest);
  FUZZ_CHECK(end != rest);
  FUZZ_CHECK(address.substr(rest, end == std::string::npos ? std::string::npos : end - rest).find('@') == std::string::npos);
  for (unsigned char c : address) FUZZ_CHECK(c > 0x20 && c != 0x7f);
  FUZZ_CHECK(address.find("\xE2\x80\xAE") == std::string::npos && address.find("\xE2\x81\xA6") == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fz::setLogEnabled(false), true);
  (void)quiet;
  const std::string text = fuzzText(data, size);
  PromotionOffer offer = Promotion::parse(text);
  checkAddress(offer.img);
  checkAddress(offer.url);
  checkAddress(text);
  return 0;
}
