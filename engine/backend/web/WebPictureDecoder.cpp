#include "engine/backend/web/WebPictureDecoder.h"

#include <deque>
#include <utility>

namespace fz {
namespace {
// Downloads are answered and decoded one at a time in the frame that receives them; a handful
// of entries covers every picture still waiting to be taken.
constexpr size_t kKept = 4;
std::deque<std::pair<std::string, Image>>& kept() {
  static std::deque<std::pair<std::string, Image>> entries;
  return entries;
}
}  // namespace

void WebPictureDecoder::install() { setUntrustedImageDecoder(&WebPictureDecoder::decode); }

void WebPictureDecoder::remember(const std::string& bytes, Image pixels) {
  auto& entries = kept();
  entries.emplace_back(bytes, std::move(pixels));
  while (entries.size() > kKept) entries.pop_front();
}

bool WebPictureDecoder::decode(const std::string& bytes, Image& out) {
  for (const auto& [key, pixels] : kept()) {
    if (key == bytes) {
      out = pixels;
      return true;
    }
  }
  return false;
}

}  // namespace fz
