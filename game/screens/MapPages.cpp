#include "MapPages.h"

#include "engine/io/TextureCache.h"
#include "engine/render/Texture.h"

namespace {
// Distance, in pages, from the view within which a page is kept or read ahead, and beyond which it
// is let go; the gap between the two keeps a page near the edge from loading and unloading in turn.
constexpr float kKeepPages = 0.5f;
constexpr float kDropPages = 1.0f;
}  // namespace

void MapPages::add(fz::Sprite* page, float y) {
  if (!page) return;
  mPageArr.push_back({page, y, y + page->getContentSize().height});
}

void MapPages::update(float bottom, float top, bool now) {
  fz::TextureCache* cache = fz::TextureCache::getInstance();
  for (const Page& p : mPageArr) {
    fz::Texture* t = p.sprite->getTexture();
    if (!t) continue;
    const float h = p.y1 - p.y0;
    const bool inView = p.y1 > bottom && p.y0 < top;
    const bool keep = p.y1 > bottom - kKeepPages * h && p.y0 < top + kKeepPages * h;
    const bool drop = p.y1 < bottom - kDropPages * h || p.y0 > top + kDropPages * h;
    if (drop) {
      t->unload();
    } else if (inView && !t->isResident()) {
      // Only a jump (or a scroll faster than a page a frame) gets here: read it before it is drawn.
      if (!now) ++mLateReads;
      t->readAgain();
    } else if (keep && !t->isResident()) {
      cache->prefetch(t->getName());
    }
    // Off screen either way; hidden while unloaded so that drawing never reads it on the spot.
    p.sprite->setVisible(t->isResident());
  }
}

void MapPages::showOnlyInView(float bottom, float top) {
  for (const Page& p : mPageArr) p.sprite->setVisible(p.y1 > bottom && p.y0 < top);
}

bool MapPages::isResident(size_t i) const {
  if (i >= mPageArr.size()) return false;
  fz::Texture* t = mPageArr[i].sprite->getTexture();
  return t && t->isResident();
}
