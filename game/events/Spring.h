// The Spring event screen: the plays left today with the play button, the jam banked by event
// levels and the exchange panel where it is spent. Opening it puts the game in event mode (the
// next level played from here is an event level); closing it leaves event mode.
#pragma once
#include "level/BaseDialog.h"

namespace fz {
class Button;
class Label;
class Sprite;
}  // namespace fz

class SpringExchange;

class Spring : public BaseDialog {
 public:
  static constexpr uint8_t kDimAlpha = 150;
  static constexpr int kShareZOrder = 100;
  /// Above the panel and below the plays panel (kShareZOrder).
  static constexpr int kExchangeZOrder = 11;

  /// The open event screen, or nullptr.
  static Spring* mRanking;

  static Spring* create();
  bool init() override;
  /// The back key closes this window, as its close button does, and goes no further.
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;
  ~Spring() override;
  void initUI();

  /// Starts an event play (a play must be left; with none the plays panel opens instead).
  void onClickPlay(fz::Ref* sender);
  /// Opens the plays panel.
  void onClickDH(fz::Ref* sender);
  /// Leaves event mode and removes the screen.
  void onClickClose(fz::Ref* sender);
  /// Shows the plays left on the badge.
  void changeCountNmuber();
  /// Shows the banked jam (after an exchange spent some).
  void refreshJamNumber();

  // ----- read-outs for tests and the harness
  fz::Sprite* getPanel() const { return mPanel; }
  fz::Button* getPlayButton() const { return mPlayButton; }
  fz::Sprite* getBadge() const { return mBadge; }
  fz::Label* getJamLabel() const { return mJamLabel; }
  SpringExchange* getExchange() const { return mExchange; }

 private:
  void onPlayButton(fz::Ref* sender);
  void addDecoration();

  fz::Sprite* mPanel = nullptr;
  fz::Button* mPlayButton = nullptr;
  fz::Sprite* mBadge = nullptr;
  fz::Label* mJamLabel = nullptr;
  SpringExchange* mExchange = nullptr;
  bool mIsLeaving = false;
};
