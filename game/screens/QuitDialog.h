// Asked on the title when the back key is pressed: the game ends only when the player says so.
// "Quit" asks the host to end the game; "Stay" or the back key again just take the question away.
#pragma once
#include "level/BaseDialog.h"

namespace fz {
class Sprite;
}

class QuitDialog : public BaseDialog {
 public:
  static QuitDialog* create();
  /// Adds the question to the running scene, unless it is already there; false when there is no
  /// scene to show it in.
  static bool open();

  bool init() override;
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;
  void onStayClicked();
  void onQuitClicked();

 private:
  fz::Sprite* mFrame = nullptr;
};
