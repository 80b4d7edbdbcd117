// gallery_sheet: tiles screenshots into one contact sheet, so every screen can be looked at in one
// picture. Usage: gallery OUT.png COLUMNS SHOT.png... Each shot is scaled down by the same factor
// (to 240 pixels wide) and placed left to right, top to bottom, in the order given; a shot that
// cannot be read leaves a grey tile and is reported. The index of the tiles is printed.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kTileWidth = 240;
constexpr int kGap = 8;

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

/// Box-filtered shrink of an RGB(A) picture to `w` x `h`.
Image shrink(const unsigned char* src, int sw, int sh, int channels, int w, int h) {
  Image out{w, h, std::vector<unsigned char>(size_t(w) * h * 3)};
  for (int y = 0; y < h; ++y) {
    int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
    for (int x = 0; x < w; ++x) {
      int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
      long sum[3] = {0, 0, 0}, n = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const unsigned char* p = src + (size_t(yy) * sw + xx) * channels;
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++n;
        }
      for (int c = 0; c < 3; ++c) out.rgb[(size_t(y) * w + x) * 3 + c] = (unsigned char)(sum[c] / n);
    }
  }
  return out;
}

/// The engine builds stb without its file functions: files are read and written here.
unsigned char* loadRgb(const char* path, int* w, int* h) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return nullptr;
  int channels = 0;
  return stbi_load_from_memory(bytes.data(), int(bytes.size()), w, h, &channels, 3);
}

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb) {
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(appendBytes, &png, w, h, 3, rgb.data(), w * 3)) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gallery_sheet OUT.png COLUMNS SHOT.png...\n");
    return 2;
  }
  const std::string outPath = argv[1];
  const int columns = std::atoi(argv[2]);
  if (columns < 1) {
    std::fprintf(stderr, "gallery: COLUMNS must be a positive number\n");
    return 2;
  }
  std::vector<Image> tiles;
  int tileHeight = 0, failures = 0;
  for (int i = 3; i < argc; ++i) {
    int w = 0, h = 0;
    unsigned char* data = loadRgb(argv[i], &w, &h);
    if (!data) {
      std::fprintf(stderr, "gallery: cannot read %s\n", argv[i]);
      ++failures;
      tiles.push_back(Image{});
      continue;
    }
    int th = std::max(1, h * kTileWidth / w);
    tiles.push_back(shrink(data, w, h, 3, kTileWidth, th));
    tileHeight = std::max(tileHeight, th);
    stbi_image_free(data);
    std::printf("%d %s\n", i - 2, argv[i]);
  }
  if (tileHeight == 0) tileHeight = kTileWidth * 16 / 9;
  const int rows = (int(tiles.size()) + columns - 1) / columns;
  const int sw = columns * (kTileWidth + kGap) + kGap, sh = rows * (tileHeight + kGap) + kGap;
  std::vector<unsigned char> sheet(size_t(sw) * sh * 3, 40);
  for (size_t t = 0; t < tiles.size(); ++t) {
    int ox = kGap + int(t % columns) * (kTileWidth + kGap), oy = kGap + int(t / columns) * (tileHeight + kGap);
    const Image& im = tiles[t];
    for (int y = 0; y < tileHeight; ++y)
      for (int x = 0; x < kTileWidth; ++x) {
        unsigned char* d = &sheet[(size_t(oy + y) * sw + ox + x) * 3];
        if (y < im.h && x < im.w) {
          const unsigned char* s = &im.rgb[(size_t(y) * im.w + x) * 3];
          d[0] = s[0], d[1] = s[1], d[2] = s[2];
        } else {
          d[0] = d[1] = d[2] = 90;
        }
      }
  }
  if (!writePng(outPath, sw, sh, sheet)) {
    std::fprintf(stderr, "gallery: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::printf("gallery: %zu screens in %s\n", tiles.size(), outPath.c_str());
  return failures ? 1 : 0;
}
