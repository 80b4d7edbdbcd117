// The host's promotion: what its extra data offers (version, picture address, link) and the
// checks that keep outside input in its place: only web addresses are fetched or opened, and only
// a picture that really decodes is written to the writable directory, whole or not at all.
#pragma once
#include <functional>
#include <string>

struct PromotionOffer {
  int version = -1;
  std::string img;
  std::string url;
};

class Promotion {
 public:
  /// The picture is refused above this size.
  static constexpr size_t kMaxPictureBytes = 2u << 20;
  /// Neither side of the picture may be longer: a small PNG can claim gigabytes of pixels.
  static constexpr int kMaxPictureSide = 2048;
  static constexpr const char* kPictureFile = "test.png";
  /// A picture whose decode takes longer is refused: it would cost as much at every start. A
  /// 2048 x 2048 picture decodes in a tenth of that.
  static constexpr double kDecodeBudgetSeconds = 2.0;

  /// Reads "promotion"."v", "img", "url"; anything malformed or missing gives -1 and "".
  static PromotionOffer parse(const std::string& extraDataJson);
  /// True for an http:// or https:// address with a host part, no user or password before the
  /// host and no characters that reorder how the address is displayed.
  static bool isWebAddress(const std::string& address);
  /// True when the bytes are a PNG or JPEG picture of at most kMaxPictureSide a side (read from
  /// its header before decoding) that the untrusted-picture decoder decodes.
  static bool isPicture(const std::string& bytes, std::string* whyNot = nullptr);
  /// The promotion picture's path in the writable directory.
  static std::string getPicturePath();
  /// Checks and writes the picture atomically; false with the reason when refused or unwritable.
  static bool savePicture(const std::string& bytes, std::string* whyNot);
  /// savePicture with the decode on a thread of its own and within kDecodeBudgetSeconds; `done`
  /// runs on the main thread once the picture is written or refused.
  static void savePictureAsync(std::string bytes, std::function<void(bool saved, const std::string& whyNot)> done);
};
