/*
 * Decodes PNG or JPEG bytes held in memory into tightly packed RGBA rows, once
 * installSdlImageDecoder has registered the function. Data passes from the signature check to a
 * loaded surface, then an RGBA32 surface, then out, which is written only when that last surface
 * has a size and locks.
 */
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
  // The type is chosen from the signature, so only the PNG and JPEG loaders ever see the bytes.
  const char* type = nullptr;
  if (bytes.compare(0, 4, "\x89PNG", 4) == 0) type = "PNG";
  else if (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8) type = "JPG";
  if (!type) return false;
  // Takes an int length, hence the INT_MAX limit above, and reads bytes in place without copying.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return false;
  // The 1 makes SDL_image close rw, even on failure.
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  bool ok = rgba->w > 0 && rgba->h > 0 && SDL_LockSurface(rgba) == 0;
  if (ok) {
    out.width = rgba->w;
    out.height = rgba->h;
    // SDL may pad rows, so pitch can exceed this; hence the row-by-row copy.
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
  setUntrustedImageDecoder(decodeWithSdlImage);
}

}  // namespace fz
