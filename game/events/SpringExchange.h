// The exchange of the Spring event: five treasure boxes priced in banked jam. A box whose price
// the bank covers is open and breathes; pressing it spends the jam, hands out its reward and plays
// the opening. The panel lets touches through to the event screen around it.
#pragma once
#include <vector>

#include "engine/scene/Scene.h"

namespace fz {
class Button;
class Sprite;
}  // namespace fz

class SpringExchange : public fz::Layer {
 public:
  static constexpr int kBoxes = 5;
  static constexpr int kFirstTag = 101;
  static constexpr int kBreathTag = 7001;  // the open box's breathing action

  /// One reward of a box: what the opening shows ("icon x amount").
  struct Shown {
    const char* icon;
    int amount;
  };
  struct Box {
    int tag;
    int price;
    const char* openImage;
    const char* closedImage;
    const char* plate;
    int frameBase;  // opening frames "Dpring_DLH_<frameBase + 1..6>.png"
    std::vector<Shown> shownArr;
  };
  /// The box with tag 101-105; nullptr for any other tag.
  static const Box* getBox(int tag);

  static SpringExchange* create();
  bool init() override;

  /// A box was pressed: the exchange of that box (sender carries the tag).
  void onClickReceive(fz::Ref* sender);
  /// Spends the box's price and hands out its reward with its reports; then the opening. False
  /// (nothing spent) when the bank does not cover the price or an opening still plays.
  bool receiveReward(int tag);
  /// Opens every box the bank covers and closes the others.
  void setReceive();

  // ----- read-outs for tests and the harness
  fz::Sprite* getPanel() const { return mPanel; }
  /// Where the panel's centre comes to rest once it has slid in (this layer's space).
  fz::Vec2 getPanelHome() const { return mPanelHome; }
  fz::Button* getBoxButton(int tag) const;
  /// Touchable with its open picture.
  bool isBoxOpen(int tag) const;
  bool isOpening() const { return mIsOpening; }

 private:
  void grant(int tag);
  void playOpening(int tag);

  fz::Sprite* mPanel = nullptr;
  fz::Button* mBoxArr[kBoxes] = {};
  fz::Vec2 mBoxPosArr[kBoxes];
  fz::Vec2 mPanelHome;
  bool mIsOpening = false;
};
