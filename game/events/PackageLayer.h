// The gift package: what the player holds in stock (boosters, free-life tokens, five-moves
// tokens), each owned item in one of nine slots with its count, and a bubble that explains the
// item tapped. The counts are read once when the window opens.
#pragma once
#include <vector>

#include "level/BaseDialog.h"

namespace fz {
class Button;
class Sprite;
}  // namespace fz

class PackageLayer : public BaseDialog {
 public:
  static constexpr int kSlots = 9;
  static constexpr int kItems = 5;
  static constexpr int kSlotTagBase = 300;  // slot i: 300 + i
  static constexpr int kItemTagBase = 400;  // the k-th shown item's button: 400 + k
  static constexpr int kBubbleZOrder = 10;

  /// One kind of item, in display order (id 0 donut, 1 glass jar, 2 ice, 3 life, 4 five moves).
  struct Item {
    int id;
    const char* key;
    bool scrambled;  // booster stock lives in the scrambled store
    int def;
    const char* icon;
    const char* title;
    const char* description;
  };
  /// nullptr outside 0-4.
  static const Item* getItem(int id);

  static PackageLayer* create();
  bool init() override;
  /// The back key closes this window, as its close button does, and goes no further.
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;

  /// An item was tapped: its bubble replaces the previous one.
  void MenuPackageCallBack(fz::Ref* sender, int id);
  /// The close button: the window shrinks in 0.1 s and removes itself.
  void MenuCloseCallBack(fz::Ref* sender);

  // ----- read-outs for tests and the harness
  fz::Sprite* getFrame() const { return mFrame; }
  const std::vector<int>& getItemIdArr() const { return mItemIdArr; }
  const std::vector<int>& getItemCountArr() const { return mItemCountArr; }
  /// The button of the k-th shown item (nullptr when fewer are shown).
  fz::Button* getItemButton(int k) const;
  fz::Sprite* getBubble() const { return mBubble; }
  /// Title and description shown in the open bubble ("" when none is open).
  std::string getBubbleTitle() const;
  std::string getBubbleDescription() const;
  void removeBubble();

 private:
  void initPackage();

  fz::Sprite* mFrame = nullptr;
  fz::Sprite* mBubble = nullptr;
  std::vector<int> mItemIdArr;
  std::vector<int> mItemCountArr;
};
