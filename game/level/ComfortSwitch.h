// A round switch button for one of the player's comfort settings ("Reduced motion", "Quick
// celebrations", "Hints", "Tap to link", "One switch", "Battery saver"), as the title's sound
// switches look: the button's picture, with the off mark over
// it while the setting is off. A click flips the stored setting at once.
#pragma once

namespace fz {
class Button;
}

class ComfortSwitch {
 public:
  enum class Kind { ReducedMotion, QuickCelebrations, Hints, TapToLink, OneSwitch, BatterySaver };

  /// The button (its picture "btn_calm.png", "btn_quick.png", "btn_hint.png", "btn_tap.png",
  /// "btn_scan.png" or "btn_saver.png");
  /// nullptr when the picture is missing.
  static fz::Button* create(Kind kind);
  /// The switch's stored value.
  static bool isOn(Kind kind);
  /// Flips the stored value; answers the new one.
  static bool toggle(Kind kind);
};
