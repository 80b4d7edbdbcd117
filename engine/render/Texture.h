// A picture in memory: straight (non-premultiplied) RGBA8 pixels, top row first. The drawing
// backend uploads it on first use and keeps its own handle; headless runs keep only the pixels.
// A texture that can read its pixels again (one made from a file) lets them go once uploaded, so
// a picture is not held twice; they are read again if another renderer needs them. Such a texture
// can also be unloaded (pixels and upload both gone, size kept) while it is off screen, and read
// again ahead of use by the texture cache's prefetch, or on the spot when it is drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace fz {

class Texture : public Ref {
 public:
  /// Autoreleased texture over the given pixels (w * h * 4 bytes); nullptr when sizes disagree.
  static Texture* createWithRgba(int width, int height, std::vector<uint8_t> pixels,
                                 const std::string& name);
  /// Autoreleased texture of the given size whose pixels are not read yet: the reload function
  /// gives them when they are first asked for (a large picture that may never be drawn).
  static Texture* createUnloaded(int width, int height, const std::string& name,
                                 std::function<bool(std::vector<uint8_t>& out)> reload);
  ~Texture() override;

  int getPixelsWide() const { return mWidth; }
  int getPixelsHigh() const { return mHeight; }
  Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }
  /// The pixels; read again through the reload function when they were released.
  const std::vector<uint8_t>& getPixels() const;
  /// How the pixels are read again after releasePixels (a texture made from a file decodes it).
  /// It must give width * height * 4 bytes; otherwise the texture reads as transparent.
  void setReload(std::function<bool(std::vector<uint8_t>& out)> reload) { mReload = std::move(reload); }
  /// Frees the pixels when they can be read again (else keeps them); backends call it once their
  /// upload holds the picture.
  void releasePixels();
  /// Whether the pixels are in memory now.
  bool hasPixels() const { return !mReleased; }
  /// Whether the file can give the pixels back (only such a texture is released or unloaded).
  bool canReload() const { return bool(mReload); }
  /// Lets go of the pixels and of the backend's upload (through the destroy hook) when the file
  /// can give them back; the texture stays valid with its size. False when it cannot.
  bool unload();
  /// Drawable without reading the file: pixels in memory or an upload in the backend.
  bool isResident() const { return !mReleased || mBackendHandle != nullptr; }
  /// Reads the pixels from the file now when the texture is not resident (a scene that is about
  /// to draw it); not counted as a late read.
  void readAgain();
  /// Takes pixels read ahead of use (the cache's prefetch) into a texture that is not resident;
  /// ignored when it is resident already or the size does not match.
  void restorePixels(std::vector<uint8_t> pixels);
  /// How many times, in this process, pixels had to be read from the file on the spot because
  /// they were asked for while released or unloaded (a draw of a texture nobody prefetched).
  static uint64_t getLateReadCount();
  /// Replaces the pixels (labels redraw their atlas); bumps the version so backends re-upload.
  void setPixels(int width, int height, std::vector<uint8_t> pixels);
  const std::string& getName() const { return mName; }
  /// Unique per texture for the life of the process (used to batch and to sort deterministically).
  uint64_t getId() const { return mId; }
  uint32_t getVersion() const { return mVersion; }
  /// Whether every pixel is fully opaque (a photo-like background), worked out from the pixels
  /// when they are in memory and kept for as long as the pixels stay the same; false when not
  /// known yet and the pixels are not in memory (a drawing backend asks before uploading).
  bool isOpaque() const;

  /// Backend-owned upload of this texture and the version it was made from.
  void* mBackendHandle = nullptr;
  uint32_t mBackendVersion = 0;

  /// Called when any texture dies or is unloaded, so the backend frees its handle.
  static void setDestroyHook(std::function<void(Texture*)> hook);

 private:
  Texture() = default;
  void readPixels() const;
  int mWidth = 0, mHeight = 0;
  mutable std::vector<uint8_t> mPixels;
  mutable bool mReleased = false;
  std::function<bool(std::vector<uint8_t>& out)> mReload;
  std::string mName;
  uint64_t mId = 0;
  uint32_t mVersion = 1;
  mutable int8_t mOpaque = -1;  // -1 not known yet, 0 no, 1 yes
};

}  // namespace fz
