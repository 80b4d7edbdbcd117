// The modal window every dialog of the game stands on: a full-screen dimmed layer that takes every
// touch while it is in the tree, so nothing drawn below it can be pressed. It also carries the
// conventions all dialogs share: the closing guard, the button sound, the drop-in, the squash and
// the exit, and a registry of open dialogs that the script harness reports.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace fz {
class ActionInterval;
class Sprite;
}  // namespace fz

class BaseDialog : public fz::LayerColor {
 public:
  static constexpr uint8_t kDimAlpha = 100;
  /// The drawing order the scenes give their dialogs.
  static constexpr int kDialogZOrder = 69888;

  BaseDialog();
  ~BaseDialog() override;
  bool init() override;
  /// Every button the dialog built gets room for a finger (see TouchArea.h) as it is shown.
  void onEnter() override;

  /// Bound to the dialog's own key listener once enableKeyListener() ran; any released key.
  virtual void onKeyReleased(fz::KeyCode code, fz::Event* event);

  // ----- the closing guard
  bool isClosing() const { return mIsClosing; }
  void setClosing(bool closing) { mIsClosing = closing; }
  /// True (and the flag set) for the first press that ends the dialog; false for every later one.
  bool tryBeginClose();

  // ----- shared helpers (also used by scenes)
  /// Plays an effect only when the player's sound switch is on.
  static void playEffect(const std::string& name);
  /// "button.mp3" when effects are on: every button handler starts with it.
  static void playButtonSound();
  /// A sprite from a loaded sheet frame, else from the picture file; nullptr (logged) when neither.
  static fz::Sprite* createSprite(const std::string& name);
  /// Scales a full-screen picture (drawn for the 720-wide design) up so that it covers the whole
  /// visible screen, whose width follows the window; never shrinks it. Null is ignored.
  static void coverVisibleScreen(fz::Node* picture);
  /// The window body of the shop and lives dialogs: "win_frame.png", or a blank 660 x 900 body
  /// when the picture is missing, so the content still has a place.
  static fz::Sprite* createWindowFrame();
  /// Adds child to parent when both exist (a missing picture leaves a null child: carry on).
  static void addTo(fz::Node* parent, fz::Node* child, int z = 0);

  /// Squash: 1.2 x 0.8 in 0.2 s (sine in), back to 1 in 0.3 s (back out).
  static fz::ActionInterval* createSquash();
  /// Drop-in: the frame starts above the screen and moves to its centre in 0.3 s.
  static void runDropIn(fz::Node* frame);
  /// Exit: squash, "replace_scene.mp3", move by `offset` in 0.3 s, then `done` (may be empty).
  static void runExit(fz::Node* frame, const fz::Vec2& offset, std::function<void()> done);

  /// Switches the scene's back key off while this dialog is open.
  static void blockBackKey();
  /// Switches the scene's back key on again, unless another dialog is still open below this one
  /// (a shop opened over the lives dialog must not wake the map's back key when it closes).
  void releaseBackKey();
  /// The back key's close of a window that simply goes away: the key kept from the scene, the
  /// closing guard taken, then 0.1 s later the back key released and the window removed. A second
  /// press while it closes does nothing.
  void closeOnBackKey(fz::Event* event);

  /// Class names of the dialogs in the running scene, in drawing order (bottom first).
  static std::vector<std::string> getOpenDialogNames();
  /// The dialogs themselves, in the same order.
  static std::vector<BaseDialog*> getOpenDialogs();
  /// The dialog's class name as the harness reports it.
  std::string getDialogName() const;

 protected:
  /// Registers a keyboard listener on this dialog bound to onKeyReleased.
  void enableKeyListener();
  /// Registers the swallowing touch listener that accepts every touch (also used by SwallowLayer).
  static void addSwallowListener(fz::Node* owner);

  bool mIsClosing = false;
};
