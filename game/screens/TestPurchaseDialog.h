// The desktop build's stand-in for a store: before the desktop host approves a purchase it asks
// here, naming the pack and its price and saying that this build charges nothing, with Buy and
// Cancel. The answer goes to the callback once (Buy: true; Cancel or the back key: false).
#pragma once
#include <functional>
#include <string>

#include "level/BaseDialog.h"

namespace fz {
class Sprite;
}

class TestPurchaseDialog : public BaseDialog {
 public:
  using Answer = std::function<void(bool approved)>;
  /// What the shop sells under purchase number `id` (0-4) and its shown price; "" for another id.
  static std::string describePack(int id);
  static std::string priceOfPack(int id);

  static TestPurchaseDialog* create(int id, Answer answer);
  /// Adds a confirmation for purchase `id` to the running scene, over its dialogs; false (and
  /// nothing shown) when there is no scene to show it in.
  static bool open(int id, Answer answer);

  bool initWith(int id, Answer answer);
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;
  void answer(bool approved);

 private:
  Answer mAnswer;
  fz::Sprite* mFrame = nullptr;
};
