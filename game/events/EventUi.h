// Small building blocks the event windows share: pictures that may be missing, bitmap-font texts
// and the host's coin and booster refresh after a grant. A missing picture is logged by the engine
// and leaves a gap; the windows never depend on one for their logic.
#pragma once
#include <string>

#include "engine/base/Geometry.h"

namespace fz {
class Label;
class Node;
class Sprite;
}  // namespace fz

class EventUi {
 public:
  /// The picture (sheet frame or file), or an empty sprite of `fallback` size when it is missing,
  /// so the window built on it keeps its layout and its buttons.
  static fz::Sprite* createFrame(const std::string& picture, const fz::Size& fallback);
  /// A picture added to parent at (x, y); nullptr when the picture is missing.
  static fz::Sprite* addPicture(fz::Node* parent, const std::string& picture, const fz::Vec2& position, int z = 0);
  /// A bitmap-font text added to parent at (x, y); nullptr when the font is missing.
  static fz::Label* addText(fz::Node* parent, const std::string& font, const std::string& text,
                            const fz::Vec2& position, int z = 0);
  /// The centre of a node's content in its own space.
  static fz::Vec2 centreOf(const fz::Node* node);

  /// Coins changed outside a shop: whichever screen shows a coin counter refreshes it (the map
  /// hears "refreshLevelCoin", a running level's booster bar "refreshGameCoin").
  static void refreshCoinCounters();
  /// Booster stock changed: a running level's booster bar redraws its counts.
  static void refreshPropCounters();
};
