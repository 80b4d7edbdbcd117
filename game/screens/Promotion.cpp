/*
 * Reads the host's JSON into an offer, vets web addresses, and stores a downloaded picture only
 * after checks that run from cheap to costly: size, leading signature bytes, then a full decode.
 * The decoded image is thrown away; the original bytes go to disk in one atomic write. The
 * blocking and asynchronous saves share the size limits and differ in reporting: one returns the
 * outcome, the other hands it to a callback.
 */
#include "screens/Promotion.h"

#include <rapidjson/document.h>

#include <cctype>
#include <memory>

#include "engine/io/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/io/Image.h"

namespace {
// Looks at the signature only, so true does not mean the picture decodes. The casts matter where
// char is signed: there a byte 0xFF reads as -1 and would never equal 0xFF.
bool isPictureFormat(const std::string& bytes) {
  static const char kPng[] = "\x89PNG\r\n\x1a\n";
  bool png = bytes.size() > 8 && bytes.compare(0, 8, kPng, 8) == 0;
  bool jpeg = bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
              static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
  return png || jpeg;
}
}  // namespace

PromotionOffer Promotion::parse(const std::string& extraDataJson) {
  PromotionOffer offer;
  rapidjson::Document doc;
  doc.Parse(extraDataJson.c_str(), extraDataJson.size());
  // FindMember needs an object, so this test comes before the lookup, as does the one on the inner
  // value.
  if (doc.HasParseError() || !doc.IsObject()) return offer;
  auto it = doc.FindMember("promotion");
  if (it == doc.MemberEnd() || !it->value.IsObject()) return offer;
  const rapidjson::Value& promo = it->value;
  auto v = promo.FindMember("v");
  // Each field stands alone: a "v" of 3 beside an "img" of 7 gives version 3 and an empty img. A
  // "v" of 3.5 is not an int and keeps -1.
  if (v != promo.MemberEnd() && v->value.IsInt()) offer.version = v->value.GetInt();
  auto img = promo.FindMember("img");
  if (img != promo.MemberEnd() && img->value.IsString()) offer.img = img->value.GetString();
  auto url = promo.FindMember("url");
  if (url != promo.MemberEnd() && url->value.IsString()) offer.url = url->value.GetString();
  return offer;
}

bool Promotion::isWebAddress(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  size_t rest = 0;
  if (lower.rfind("http://", 0) == 0) rest = 7;
  else if (lower.rfind("https://", 0) == 0) rest = 8;
  else return false;
  if (address.size() <= rest) return false;
  // No control characters or spaces: they have no place in an address and could split a command.
  for (char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  // Bidirectional marks, embeddings, overrides and isolates (U+200E-200F, U+202A-202E,
  // U+2066-2069) make an address display as something else than it opens.
  for (size_t i = 0; i + 2 < address.size(); ++i) {
    auto b0 = static_cast<unsigned char>(address[i]), b1 = static_cast<unsigned char>(address[i + 1]),
         b2 = static_cast<unsigned char>(address[i + 2]);
    if (b0 != 0xE2) continue;
    // In UTF-8 these marks are three bytes: U+202E is E2 80 AE, U+2066 is E2 81 A6.
    if ((b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) || (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9))
      return false;
  }
  char first = address[rest];
  if (first == '/' || first == '?' || first == '#') return false;
  // "user:password@" before the host hides the real host behind a familiar-looking name.
  size_t authorityEnd = address.find_first_of("/?#", rest);
  // Only the part before the first /, ? or # is searched, so an @ in a path or query is allowed.
  std::string authority = address.substr(rest, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - rest);
  return authority.find('@') == std::string::npos;
}

bool Promotion::isPicture(const std::string& bytes, std::string* whyNot) {
  if (!isPictureFormat(bytes)) {
    if (whyNot) *whyNot = "not a PNG or JPEG picture";
    return false;
  }
  // Downloaded bytes never reach the decoder of our own resources.
  fz::Image image;
  return fz::decodeUntrustedImage(bytes, kMaxPictureSide, image, whyNot);
}

std::string Promotion::getPicturePath() { return fz::FileUtils::getInstance()->getWritablePath() + kPictureFile; }

void Promotion::savePictureAsync(std::string bytes, std::function<void(bool, const std::string&)> done) {
  auto refuse = [&done](const std::string& why) {
    // The posted lambda copies done, because the parameter may be gone by the time it runs.
    fz::MainQueue::getInstance().post([done, why] { done(false, why); });
  };
  if (bytes.empty()) return refuse("empty body");
  if (bytes.size() > kMaxPictureBytes) return refuse("body too large");
  // Anything but a PNG or JPEG is refused here: no decoder ever sees it.
  if (!isPictureFormat(bytes)) return refuse("not a PNG or JPEG picture");
  // The callback shares ownership, so the bytes outlive this call and exactly what was checked
  // gets written.
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  fz::decodeUntrustedImageAsync(*shared, kMaxPictureSide, kDecodeBudgetSeconds,
                                [shared, done = std::move(done)](bool ok, fz::Image, const std::string& why) {
                                  if (!ok) return done(false, why);
                                  if (!fz::FileUtils::writeFileAtomic(getPicturePath(), *shared, 0644))
                                    return done(false, "cannot write the picture");
                                  done(true, "");
                                });
}

bool Promotion::savePicture(const std::string& bytes, std::string* whyNot) {
  auto refuse = [&](const char* reason) {
    if (whyNot) *whyNot = reason;
    return false;
  };
  if (bytes.empty()) return refuse("empty body");
  if (bytes.size() > kMaxPictureBytes) return refuse("body too large");
  std::string why;
  if (!isPicture(bytes, &why)) {
    if (whyNot) *whyNot = why;
    return false;
  }
  if (!fz::FileUtils::writeFileAtomic(getPicturePath(), bytes, 0644)) return refuse("cannot write the picture");
  return true;
}
