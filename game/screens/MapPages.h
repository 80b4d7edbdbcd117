// The map's background pages: only the pages in view and one page either side stay in memory.
// Pages further away are unloaded, and read again in the background while they are still a page
// away from the view, so a page is in memory before any of it is drawn.
#pragma once
#include <vector>

#include "engine/scene/Sprite.h"

class MapPages {
 public:
  /// A page sprite, bottom edge at y in the map's own coordinates.
  void add(fz::Sprite* page, float y);
  /// The view covers [bottom, top] of the map's coordinates. Pages near it are prefetched, pages
  /// in view are read at once when they are not in memory (`now`: the map has just been built or
  /// jumped, which is expected), pages two pages or more from it are unloaded and hidden.
  void update(float bottom, float top, bool now = false);
  /// Shows the pages in view and hides the others, reading nothing (the map is not on screen yet).
  void showOnlyInView(float bottom, float top);
  /// Whether page i (0-based) is in memory (tests and the harness).
  bool isResident(size_t i) const;
  size_t size() const { return mPageArr.size(); }
  /// Pages that came into view before their prefetch had delivered them, read on the spot.
  int getLateReads() const { return mLateReads; }

 private:
  struct Page {
    fz::Sprite* sprite;
    float y0, y1;
  };
  int mLateReads = 0;
  std::vector<Page> mPageArr;  // the sprites are children of the map; they live as long as it does
};
