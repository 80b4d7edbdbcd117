/*
 * Builds frames over textures and keeps a shared cache of them by name, filled from sheet plists.
 * Both file loaders read the plist, then the texture, and pass them to
 * addSpriteFramesWithDictionary(), which normalises the key layouts of formats 0 to 3 into one
 * rectangle, offset, original size and rotation. A file name is recorded as loaded only after that
 * call succeeds. Frames hold a reference to their texture, and the cache holds a reference to its
 * frames.
 */
#include "engine/scene/SpriteFrame.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/TextureCache.h"

namespace fz {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
  // Passing the rectangle's size as the original size marks the picture as untrimmed.
  return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  auto* f = new SpriteFrame();
  if (!f->init(texture, rect, rotated, offset, originalSize)) {
    delete f;
    return nullptr;
  }
  f->autorelease();
  return f;
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
  if (!texture) return false;
  mTexture = texture;
  mRect = rect;
  mRotated = rotated;
  mOffset = offset;
  mOriginalSize = originalSize;
  return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache* cache = new SpriteFrameCache();
  // The instance is never deleted, so the frames and textures it holds are not released by static
  // destructors at exit.
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
  PlistValue sheet;
  if (!loadPlistFile(plistName, sheet)) {
    logMissingResource(plistName);
    return false;
  }
  std::string textureName;
  if (const PlistValue* meta = sheet.find("metadata")) {
    if (const PlistValue* t = meta->find("textureFileName")) textureName = t->asString();
  }
  if (textureName.empty()) {
    // Sheets without metadata name their picture after themselves.
    textureName = plistName.substr(0, plistName.rfind('.')) + ".png";
  }
  // The picture lives beside its plist when the plist was found in a folder.
  std::string full = FileUtils::getInstance()->fullPathForFilename(plistName);
  // "res/ui/hero.plist" gives "res/ui/". Without a slash, npos + 1 wraps to 0 and the folder is
  // empty, which skips the lookup beside the plist.
  std::string dir = full.substr(0, full.find_last_of('/') + 1);
  std::string beside = dir + textureName;
  if (!dir.empty() && FileUtils::getInstance()->isFileExist(beside)) textureName = beside;
  Texture* tex = TextureCache::getInstance()->addImage(textureName);
  if (!tex) return false;
  if (!addSpriteFramesWithDictionary(sheet, tex, plistName)) return false;
  mLoadedFiles.insert(plistName);
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName) {
  PlistValue sheet;
  if (!loadPlistFile(plistName, sheet)) {
    logMissingResource(plistName);
    return false;
  }
  Texture* tex = TextureCache::getInstance()->addImage(textureName);
  if (!tex) return false;
  if (!addSpriteFramesWithDictionary(sheet, tex, plistName)) return false;
  mLoadedFiles.insert(plistName);
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& sheet, Texture* texture,
                                                    const std::string& sheetName) {
  const char* label = sheetName.empty() ? "(unnamed)" : sheetName.c_str();
  const PlistValue* frames = sheet.find("frames");
  if (!frames || frames->getType() != PlistValue::Type::Dict || !texture) {
    logDebug("sprite sheet %s without frames", label);
    return false;
  }
  // A sheet without metadata, or without a format in it, is read as format 0.
  int format = 0;
  if (const PlistValue* meta = sheet.find("metadata"))
    if (const PlistValue* f = meta->find("format")) format = f->asInt();
  if (format < 0 || format > 3) {
    logDebug("sprite sheet %s: format %d is not a sheet format we read (0 to 3)", label, format);
    return false;
  }
  // Frames are checked first and registered only when the sheet is one we read, so a foreign
  // sheet leaves the cache as it was.
  std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> accepted;
  size_t sizeless = 0;
  std::string firstSizeless;
  for (const auto& [name, d] : frames->asDict()) {
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    bool ok = true;
    // Formats differ only in key names and in how values are written. The rectangle is required; a
    // missing offset stays zero, a missing rotation means upright, and a missing source size is
    // filled in below.
    if (format == 3) {
      const PlistValue* r = d.find("textureRect");
      ok = r && parseRect(r->asString(), rect);
      if (const PlistValue* o = d.find("spriteOffset")) parsePoint(o->asString(), offset);
      if (const PlistValue* s = d.find("spriteSourceSize")) parseSize(s->asString(), original);
      if (const PlistValue* t = d.find("textureRotated")) rotated = t->asBool();
    } else if (format == 1 || format == 2) {
      const PlistValue* r = d.find("frame");
      ok = r && parseRect(r->asString(), rect);
      if (const PlistValue* o = d.find("offset")) parsePoint(o->asString(), offset);
      if (const PlistValue* s = d.find("sourceSize")) parseSize(s->asString(), original);
      if (const PlistValue* t = d.find("rotated")) rotated = t->asBool();
    } else {
      // Named capture: older compilers (the browser build's) cannot capture a structured binding.
      auto num = [&frame = d](const char* k) {
        const PlistValue* v = frame.find(k);
        return v ? float(v->asDouble()) : 0.0f;
      };
      // Format 0 stores plain numbers and has no rotation key. Missing keys read as 0, so a frame
      // without a width or height is caught by the size check below instead of by ok.
      rect = Rect(num("x"), num("y"), num("width"), num("height"));
      offset = Vec2(num("offsetX"), num("offsetY"));
      original = Size(num("originalWidth"), num("originalHeight"));
    }
    if (!ok) {
      logDebug("sprite sheet frame %s: unreadable rectangle; skipped", name.c_str());
      continue;
    }
    // Another packer's keys ("w", "h", a "frame" dictionary) read as no size at all here.
    if (!(rect.size.width > 0 && rect.size.height > 0)) {
      // Counted rather than logged one by one, so that a foreign sheet gives one line; the first
      // name is kept for that line.
      if (sizeless++ == 0) firstSizeless = name;
      continue;
    }
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    // The rectangle holds the upright size, so a rotated 60 by 20 frame covers 20 by 60 texture
    // pixels, and the bounds check must use the swapped values.
    float w = rotated ? rect.size.height : rect.size.width;
    float h = rotated ? rect.size.width : rect.size.height;
    // Half a pixel of slack lets rounded sizes pass. The negated form also rejects NaN, for which
    // each comparison is false.
    if (!(rect.origin.x >= 0 && rect.origin.y >= 0 && rect.origin.x + w <= texture->getPixelsWide() + 0.5f &&
          rect.origin.y + h <= texture->getPixelsHigh() + 0.5f)) {
      logDebug("sprite sheet frame %s lies outside its texture; skipped", name.c_str());
      continue;
    }
    if (SpriteFrame* f = SpriteFrame::create(texture, rect, rotated, offset, original)) accepted.emplace_back(name, f);
  }
  // Rejected only when every frame lacks a size; a sheet with some usable frames still registers
  // those. An empty frames dictionary has a count of 0 and passes as a success.
  if (sizeless > 0 && sizeless == frames->asDict().size()) {
    logDebug("sprite sheet %s: not a sheet format we read (none of its %zu frames has a width and height)", label,
             sizeless);
    return false;
  }
  if (sizeless > 0)
    logDebug("sprite sheet %s: %zu frame(s) without a width and height skipped (the first: %s)", label, sizeless,
             firstSizeless.c_str());
  // A name already in the cache is replaced, so the sheet added last wins; sprites that hold the
  // old frame keep it.
  for (auto& [name, f] : accepted) mFrames[name] = f;
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) mFrames[name] = frame;
}

// Knows only sheets added by file name. Those registered through addSpriteFramesWithDictionary()
// directly are not recorded.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistName) const {
  return mLoadedFiles.count(plistName) != 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = mFrames.find(name);
  // The pointer is borrowed from the cache; a caller that keeps it past a removal needs its own
  // reference.
  return it == mFrames.end() ? nullptr : it->second.get();
}

// The sheet stays marked as loaded, so isSpriteFramesWithFileLoaded() can be true while one of its
// frames is gone.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { mFrames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
  mFrames.clear();
  // Cleared with the frames, so that a caller asking whether a sheet is loaded sees that it must
  // be added again.
  mLoadedFiles.clear();
}

}  // namespace fz
