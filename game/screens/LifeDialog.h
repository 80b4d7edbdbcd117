// The lives dialog: fill the lives to five for 50 coins, or two hours of unlimited lives for 200.
// Too few coins opens the shop above it and charges nothing.
#pragma once
#include "level/BaseDialog.h"

class LifeDialog : public BaseDialog {
 public:
  enum Tag { kTagFullLives = 65537, kTagTwoHours = 65538 };
  static constexpr int kFullLivesPrice = 50;
  static constexpr int kTwoHoursPrice = 200;

  static LifeDialog* create();
  bool init() override;
  ~LifeDialog() override;
  void initUI();
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  void onCloseClicked();
  void onBuyClicked(int tag);
  /// True after charging price coins; false, after opening the shop above this dialog, when the
  /// player has fewer coins.
  bool isCanBuyLives(int price);

  static LifeDialog* getOpen() { return myLifeDialog; }
  bool isBusy() const { return mIsClosing; }

 private:
  void closeWithSuccess();
  static LifeDialog* myLifeDialog;
  fz::Sprite* mFrame = nullptr;
};
