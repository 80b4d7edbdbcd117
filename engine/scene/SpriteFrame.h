// A rectangle of a texture to draw as one picture, as sprite sheets describe it: the rectangle in
// texture pixels, whether the packer turned it 90 degrees, and the offset and original size of a
// trimmed picture. The frame cache maps frame names to frames, loaded from sheet plists.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace fz {

class PlistValue;

class SpriteFrame : public Ref {
 public:
  /// rect in texture pixels (unturned size); originalSize defaults to the rect's size.
  static SpriteFrame* create(Texture* texture, const Rect& rect);
  static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);
  bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
  Texture* getTexture() const { return mTexture.get(); }
  const Rect& getRect() const { return mRect; }
  bool isRotated() const { return mRotated; }
  const Vec2& getOffset() const { return mOffset; }
  const Size& getOriginalSize() const { return mOriginalSize; }
  SpriteFrame* clone() const { return create(mTexture.get(), mRect, mRotated, mOffset, mOriginalSize); }

 private:
  RefPtr<Texture> mTexture;
  Rect mRect;
  bool mRotated = false;
  Vec2 mOffset;
  Size mOriginalSize;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  /// Loads a sheet plist and its texture (metadata "textureFileName", looked up beside the plist
  /// first, then through the search paths). False (and one log line) when either is missing.
  bool addSpriteFramesWithFile(const std::string& plistName);
  bool addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName);
  /// Registers the frames of an already parsed sheet over a texture already loaded (the title
  /// screen loads sheet pictures in the background and registers them when they arrive).
  /// Frames without a width and height are skipped with one log line for the sheet; a sheet of
  /// a format we do not read (an unknown metadata format, or no frame with a size) registers
  /// nothing and answers false. `sheetName` only names the sheet in those lines.
  bool addSpriteFramesWithDictionary(const PlistValue& sheet, Texture* texture, const std::string& sheetName = "");
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  bool isSpriteFramesWithFileLoaded(const std::string& plistName) const;
  /// nullptr when unknown (no log: callers decide whether it is an error).
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  size_t size() const { return mFrames.size(); }

 private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> mFrames;
  std::unordered_set<std::string> mLoadedFiles;
};

}  // namespace fz
