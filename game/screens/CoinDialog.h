// The coin shop: coin packs and a special offer bought through the host, and a free video worth
// 10 coins with a cool-down. Nothing is granted when a pack is chosen: the host's purchase callback
// grants it (possibly after the shop was closed) and then plays the shop's success animation.
#pragma once
#include <string>

#include "level/BaseDialog.h"

namespace fz {
class Button;
class Label;
}  // namespace fz

class CoinDialog : public BaseDialog {
 public:
  enum Tag {
    kTagVideo = 65552,
    kTagCoin100 = 65537,
    kTagCoin200 = 65538,
    kTagCoin500 = 65539,
    kTagCoin1000 = 65540,
    kTagOffer = 65545,
  };

  /// mode 0: opened from the map or its dialogs; 1: from the level scene.
  static CoinDialog* create(int mode);
  bool init(int mode);
  ~CoinDialog() override;
  void initUI();
  void update(float dt) override;
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  void onCloseClicked();
  /// Asks the host for purchase 0-4 (rows 100, 200, 500, 1000 coins, the special offer).
  void onBuyClicked(int purchase);
  void onVideoClicked();

  /// Grants a pack by name ("gold100" ... "mixprop4", "gold10"); unknown names grant nothing.
  /// Then the success animation of an open shop.
  static bool BuyCoinSuccessCallBack(const std::string& name);
  /// After the host bridge granted a pack: refreshes the coin labels and badges, then the success
  /// animation of an open shop.
  static void onPackGranted(const std::string& name);
  /// What a pack gives, as the note after a purchase says it ("+500 coins", "+200 coins, +2 of
  /// each booster"); "" for an unknown pack.
  static std::string describeGrant(const std::string& name);
  /// Shows that note over the running screen for a moment: the shop closes on a purchase and
  /// must not leave the player guessing what arrived.
  static void showGrantNote(const std::string& name);
  /// Shows `text` over the running screen (or on `layer`, over its windows) for two seconds,
  /// floating up and fading (the name of its label is "Note"): for a press that changes nothing,
  /// so that the player knows why.
  static void showNote(const std::string& text, fz::Node* layer = nullptr);
  /// Adds coins and tells the screen that opened the last shop.
  static void addCoin(int n);
  /// Success animation and close of the open shop; nothing when none is open.
  static void onBuySuccess();

  static CoinDialog* getOpenShop() { return mCoinDialog; }
  static int getDialogScene() { return mDialogScene; }
  fz::Button* getVideoButton() const { return mVideoButton; }
  fz::Label* getColdTimeLabel() const { return mColdLabel; }

 private:
  fz::Node* addRow(fz::Node* parent, float y, int tag, const char* icon, const char* amount, const char* price);

  static fz::Sprite* mFrame;
  static CoinDialog* mCoinDialog;
  static int mDialogScene;

  fz::Button* mVideoButton = nullptr;
  fz::Label* mColdLabel = nullptr;
};
