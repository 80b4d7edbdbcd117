// The one factory of buttons, and the screens' way to the numbered frame animations of the
// catalogue (art/Animations.h: the board names a number for each element and cover, the screens
// for their stars, halos and boosters). The factory keeps no state.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Animation.h"
#include "engine/scene/Node.h"

namespace fz {
class Button;
}

class UIManager {
 public:
  static UIManager* getInstance();

  /// A button showing `image`, not growing when pressed, calling onClick on a click.
  fz::Button* createButton(const std::string& image, std::function<void(fz::Ref*)> onClick);
  fz::Button* createButton(const std::string& normal, const std::string& pressed,
                           std::function<void(fz::Ref*)> onClick);
  fz::Button* createButton(const std::string& normal, const std::string& pressed,
                           const std::string& disabled, std::function<void(fz::Ref*)> onClick);

  /// Animation `type` of the catalogue with frames 1..count, each shown `delay` seconds; it puts
  /// the sprite's previous frame back when it ends. nullptr for an unknown type or when none of
  /// its frames can be found (each missing frame is logged and left out).
  fz::Animate* createAnimate(int type, int count, float delay);

  /// The frame names animation `type` plays for `count`, in order; empty for unknown types.
  static std::vector<std::string> getAnimateFrameNames(int type, int count);
  /// Whether animation `type` takes its frames from image files (else from the loaded sheets).
  static bool isAnimateFromFile(int type);

  /// Decodes, while a level opens, the pictures a move shows that live in image files rather
  /// than in the loaded sheets (link lines, row and column flashes, the bomb's blast, the special
  /// icons, thawing ice), so the first chain of a level opens no file in the middle of a move.
  /// Names the build does not ship are skipped here; the move logs them when it asks.
  static void preloadMovePictures();
  /// The names preloadMovePictures decodes.
  static std::vector<std::string> getMovePictureNames();

 private:
  UIManager() = default;
};
