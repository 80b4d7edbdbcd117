/*
 * Turns a texture or a sheet frame into one textured quad. The creation paths and setters that
 * take a picture end in setSpriteFrame(), which stores the frame and sizes the node; a bare
 * texture is first wrapped in a frame that covers it or the given rectangle. draw() then works
 * from that frame alone, placing trimmed pixels in the content box, applying flips and choosing
 * texture coordinates.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/io/TextureCache.h"

namespace fz {

Sprite* Sprite::create() { return createAuto<Sprite>(); }

bool Sprite::init() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  init();
  setSpriteFrame(frame);
  return frame != nullptr;
}

Sprite* Sprite::create(const std::string& fileName) {
  Texture* tex = TextureCache::getInstance()->addImage(fileName);
  if (!tex) return nullptr;  // the cache logged the missing name
  Sprite* s = createWithTexture(tex);
  if (s) s->mResourceName = fileName;
  return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  if (!f) {
    logMissingResource(frameName);
    return nullptr;
  }
  Sprite* s = createWithSpriteFrame(f);
  if (s) s->mResourceName = frameName;
  return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return nullptr;
  auto* s = new Sprite();
  if (!s->initWithSpriteFrame(frame)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  if (!texture) return nullptr;
  return createWithTexture(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
  if (!texture) return nullptr;
  return createWithSpriteFrame(SpriteFrame::create(texture, rect));
}

void Sprite::setTexture(Texture* texture) {
  if (!texture) {
    // Only the frame is dropped; content size and resource name stay as they were.
    mFrame.reset();
    return;
  }
  setSpriteFrame(SpriteFrame::create(
      texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()))));
  mResourceName = texture->getName();
}

bool Sprite::setTexture(const std::string& fileName) {
  Texture* tex = TextureCache::getInstance()->addImage(fileName);
  if (!tex) return false;
  setTexture(tex);
  // Must follow setTexture(tex), which has just stored the texture's own name.
  mResourceName = fileName;
  return true;
}

void Sprite::setTextureRect(const Rect& rect) {
  Texture* tex = getTexture();
  if (!tex) return;
  // The new frame is upright and untrimmed, so the rectangle also becomes the content size, and
  // any offset or rotation of the old frame is lost.
  setSpriteFrame(SpriteFrame::create(tex, rect));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  mFrame = frame;
  // The untrimmed size is used, so frames of an animation trimmed differently keep the same box
  // and anchor. The resource name is left to the callers.
  if (frame) setContentSize(frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  if (!f) {
    logMissingResource(frameName);
    return false;
  }
  setSpriteFrame(f);
  mResourceName = frameName;
  return true;
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& t) {
  if (!mFrame || mDisplayedOpacity == 0) return;
  Texture* tex = mFrame->getTexture();
  const Rect& r = mFrame->getRect();
  const Size& orig = mFrame->getOriginalSize();
  float w = r.size.width, h = r.size.height;
  // Where the picture's pixels sit inside the content box (trimmed frames are centred plus offset).
  float x0 = mFrame->getOffset().x + (orig.width - w) / 2;
  // For a 100 wide original, a 60 wide rectangle and offset 5, x runs from 5 + 20 = 25 to 85.
  float y0 = mFrame->getOffset().y + (orig.height - h) / 2;
  float x1 = x0 + w, y1 = y0 + h;
  // Mirroring the edges in the content box turns 25 and 85 into 75 and 15. As x0 is now the larger
  // while the texture coordinates stay put, the picture itself is mirrored, and its trimmed
  // margins swap sides too.
  if (mFlippedX) {
    x0 = orig.width - x0;
    x1 = orig.width - x1;
  }
  if (mFlippedY) {
    y0 = orig.height - y0;
    y1 = orig.height - y1;
  }
  float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
  // Texture coordinates of the display corners: bottom-left, bottom-right, top-left, top-right.
  float u[4], v[4];
  if (!mFrame->isRotated()) {
    float u0 = r.origin.x / tw, u1 = (r.origin.x + w) / tw;
    float v0 = r.origin.y / th, v1 = (r.origin.y + h) / th;
    // Texture v grows downwards while node y grows upwards, so the bottom corners take the larger
    // v.
    u[0] = u0; v[0] = v1;
    u[1] = u1; v[1] = v1;
    u[2] = u0; v[2] = v0;
    u[3] = u1; v[3] = v0;
  } else {
    // Packed turned a quarter clockwise: the region is h wide and w tall in the texture.
    float l = r.origin.x / tw, rt = (r.origin.x + h) / tw;
    float tp = r.origin.y / th, bt = (r.origin.y + w) / th;
    // Moving right on screen moves down the texture, and moving up on screen moves right in it. A
    // 60 by 20 frame therefore reads a region 20 wide and 60 tall, with its bottom left at the
    // region's top left.
    u[0] = l;  v[0] = tp;
    u[1] = l;  v[1] = bt;
    u[2] = rt; v[2] = tp;
    u[3] = rt; v[3] = bt;
  }
  Color4B c(mDisplayedColor, mDisplayedOpacity);
  Vec2 p0 = t.apply({x0, y0}), p1 = t.apply({x1, y0}), p2 = t.apply({x0, y1}), p3 = t.apply({x1, y1});
  Vertex q[4] = {{p0.x, p0.y, u[0], v[0], c}, {p1.x, p1.y, u[1], v[1], c},
                 {p2.x, p2.y, u[2], v[2], c}, {p3.x, p3.y, u[3], v[3], c}};
  queue.addQuad(tex, q, mGlobalZOrder, mBlend);
}

}  // namespace fz
