// The Spring event's plays panel, shown when today's plays are used up: one more play for 60
// coins (started at once), or a share through the host while today's share is still unused.
#pragma once
#include "level/BaseDialog.h"

namespace fz {
class Button;
class Sprite;
}  // namespace fz

class SpringShare : public BaseDialog {
 public:
  static constexpr uint8_t kDimAlpha = 150;
  static constexpr int kCoinDialogZOrder = 69888;

  /// The open plays panel, or nullptr.
  static SpringShare* mSpringShare;

  static SpringShare* create();
  bool init() override;
  /// The back key closes this window, as its close button does, and goes no further.
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;
  ~SpringShare() override;

  /// Buys one play for 60 coins and starts it; with fewer coins the coin shop opens instead.
  void onClickBuy(fz::Ref* sender);
  /// Asks the host to share; nothing comes back.
  void onClickShare(fz::Ref* sender);
  void onClickClose(fz::Ref* sender);

  fz::Sprite* getPanel() const { return mPanel; }
  fz::Button* getBuyButton() const { return mBuy; }
  fz::Button* getShareButton() const { return mShare; }

 private:
  void initUI();

  fz::Sprite* mPanel = nullptr;
  fz::Button* mBuy = nullptr;
  fz::Button* mShare = nullptr;
};
