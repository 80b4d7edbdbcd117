/*
 * Looks pictures up by name, with a sheet frame winning over an image file of the same name.
 * createBoardSprite builds on getBoardFrame, while createSheetOrFileSprite makes its own check and
 * leaves the file to Sprite::create.
 */
#include "art/Pictures.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"

fz::SpriteFrame* getBoardFrame(const std::string& name) {
  // An empty name is answered quietly, without a missing-picture log line.
  if (name.empty()) return nullptr;
  if (fz::SpriteFrame* frame = fz::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return frame;
  if (!fz::FileUtils::getInstance()->isFileExist(name)) {
    fz::logMissingResource(name);
    return nullptr;
  }
  fz::Texture* texture = fz::TextureCache::getInstance()->addImage(name);
  if (!texture) return nullptr;  // undecodable; the cache logged it
  // The frame covers the whole texture: a 64 by 32 image gives Rect(0, 0, 64, 32).
  return fz::SpriteFrame::create(
      texture, fz::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

fz::Sprite* createBoardSprite(const std::string& name) {
  fz::Sprite* sprite = fz::Sprite::createWithSpriteFrame(getBoardFrame(name));
  if (sprite) sprite->setResourceName(name);
  return sprite;
}

fz::Sprite* createSheetOrFileSprite(const std::string& name) {
  if (fz::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return fz::Sprite::createWithSpriteFrameName(name);
  fz::Sprite* sprite = fz::Sprite::create(name);
  if (sprite) sprite->setResourceName(name);
  return sprite;
}
