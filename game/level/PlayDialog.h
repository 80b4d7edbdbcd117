// The play dialog on the level map: the level number, the stars already won and the goals, a play
// button that starts the level when the player has a life, unlimited lives or a free-life token,
// and otherwise opens the lives dialog above it.
#pragma once
#include "level/GameBaseDialog.h"

namespace fz {
class Button;
}

class PlayDialog : public GameBaseDialog {
 public:
  static PlayDialog* create();
  bool init() override;
  void initUI();
  void showUI();
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  void onPlayClicked();
  void onCloseClicked();
  /// Into the level scene (a 1.0 s fade); the dialog leaves to the right and goes.
  void replaceScene();
  /// Back to the map: the dialog leaves upwards and goes.
  void hideUI();
  void refreshStar();
  void addTargetsNode();
  fz::Node* createTargetNode(int type, int count);

  int getLevel() const { return mLevel; }
  fz::Button* getPlayButton() const { return mPlayButton; }

 private:
  int mLevel = 0;
  fz::Button* mPlayButton = nullptr;
};
