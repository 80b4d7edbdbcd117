#include "engine/io/Image.h"

#include <climits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace fz {
namespace {
constexpr int kMaxSide = 8192;
constexpr size_t kMaxFileBytes = 64u << 20;

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}
}  // namespace

bool decodeImage(const std::string& bytes, Image& out) {
  if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return false;
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = int(bytes.size());
  int w = 0, h = 0, comp = 0;
  // Read the header first: a hostile header must not make us allocate gigabytes.
  if (!stbi_info_from_memory(data, len, &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

bool loadImageFile(const std::string& name, Image& out) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    logMissingResource(name);
    return false;
  }
  std::string bytes;
  if (!FileUtils::readFile(path, bytes, kMaxFileBytes)) {
    logDebug("image %s: unreadable", name.c_str());
    return false;
  }
  if (!decodeImage(bytes, out)) {
    logDebug("image %s: not a PNG or JPEG picture it can decode", name.c_str());
    return false;
  }
  return true;
}

bool encodePng(const Image& img, std::string& outBytes) {
  if (img.width <= 0 || img.height <= 0 || img.width > kMaxSide || img.height > kMaxSide ||
      img.rgba.size() != size_t(img.width) * size_t(img.height) * 4)
    return false;
  std::string bytes;
  if (!stbi_write_png_to_func(appendBytes, &bytes, img.width, img.height, 4, img.rgba.data(), img.width * 4))
    return false;
  outBytes = std::move(bytes);
  return true;
}

bool writePngFile(const std::string& path, const Image& img) {
  std::string bytes;
  if (!encodePng(img, bytes)) {
    logDebug("png %s: image sizes and pixels disagree", path.c_str());
    return false;
  }
  return FileUtils::writeFileAtomic(path, bytes, 0644);
}

}  // namespace fz
