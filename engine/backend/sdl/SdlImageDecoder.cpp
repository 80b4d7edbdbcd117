#include "engine/backend/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/io/Image.h"

namespace fz {
namespace {

bool decodeWithSdlImage(const std::string& bytes, Image& out) {
  if (bytes.size() < 4 || bytes.size() > size_t(INT_MAX)) return false;
  // The loader is chosen from the signature and called by name: IMG_LoadTyped_RW takes its type
  // only as a hint and still asks every format's detector, so a damaged JPEG with "<svg" inside
  // reached the SVG loader. Only the PNG and JPEG loaders ever see downloaded bytes.
  const bool png = bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0;
  const bool jpeg = static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
                    static_cast<unsigned char>(bytes[2]) == 0xFF;
  if (!png && !jpeg) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return false;
  SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  bool ok = rgba->w > 0 && rgba->h > 0 && SDL_LockSurface(rgba) == 0;
  if (ok) {
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t row = size_t(rgba->w) * 4;
    out.rgba.resize(row * size_t(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
      std::memcpy(out.rgba.data() + row * size_t(y), static_cast<const uint8_t*>(rgba->pixels) + size_t(rgba->pitch) * size_t(y), row);
    }
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return ok;
}

}  // namespace

void installSdlImageDecoder() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // SDL keeps an error buffer per thread (its loaders set an error on every damaged picture) and
  // frees a thread's only when told: each decoding thread frees its own before it ends.
  setUntrustedImageDecoder(decodeWithSdlImage, SDL_TLSCleanup);
}

}  // namespace fz
