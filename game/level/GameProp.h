// The booster bar at the bottom of the level scene: the player's coins and the three boosters
// (glass jar 0, donut 1, ice 2), each with its picture, the owned count and a price button. A
// booster is used with two touches: one on its picture picks and arms it, the next one on the
// board aims it, and the board fires it on that touch's release. A booster owned out is paid
// with coins when used; too few coins opens the coin shop instead.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace fz {
class Button;
class Label;
class Sprite;
}  // namespace fz

class GameProp : public fz::Layer {
 public:
  static constexpr int kPropCount = 3;

  static GameProp* create();
  bool init() override;
  /// While the bar is on screen the board's boosters fire through it (aim, payment, selection).
  void initUI();

  int getSelectPropId() const { return mSelectPropId; }
  void setSelectPropId(int id) { mSelectPropId = id; }
  /// The booster can be used now: never the ice in a level without a monster goal; otherwise
  /// unless none is owned and the coins are below its price.
  bool isCanUseProp(int id) const;
  /// The current level has a monster goal (type 7).
  bool isHaveMonster() const;
  /// Redraws one slot (picture, count) or all three.
  void setPropStateById(int id);
  void refreshProp();
  void refreshCoin();
  /// A price button (its tag is the price): buys one booster with coins, or opens the shop.
  void onBuyPropClicked(fz::Ref* sender);
  void onBuyCoinClicked(fz::Ref* sender);
  /// The point lies in the sprite's world rectangle (position and content size).
  static bool isTouchInProp(const fz::Sprite* sprite, const fz::Vec2& point);
  /// With a tutorial shown only its booster may be picked (none for a link tutorial).
  bool isTouchInGuideProp(const fz::Vec2& point) const;
  fz::Sprite* getPropById(int id) const;

  bool onTouchBegan(fz::Touch* touch, fz::Event* event);
  void onTouchEnded(fz::Touch* touch, fz::Event* event);

  // ----- read-outs (the board, the harness, tests)
  bool getIsPropPicked() const { return mIsPropPicked; }
  bool getIsPropArmed() const { return mIsPropArmed; }
  bool getIsPropAimed() const { return mIsPropAimed; }
  /// The stored count of booster id ("prop_bottle", "prop_donut", "prop_ice"; 3 when missing).
  static int getOwnedCount(int id);
  static int getPropPrice(int id);
  static int getPropUnlockLevel(int id);
  /// The picture the slot shows now (colour or grey name).
  std::string getPropImageName(int id) const;
  fz::Button* getPriceButton(int id) const;
  fz::Label* getCountLabel(int id) const;
  fz::Sprite* getCountFrame(int id) const;
  fz::Label* getCoinLabel() const { return mCoinLabel; }
  fz::Sprite* getMask() const { return mPropMask; }
  fz::Sprite* getHintBubble(int id) const;
  fz::Sprite* getSelectPropSprite() const { return mSelectPropSprite; }

  /// What the bar asks of a tutorial while one is shown: its booster was picked.
  static void setGuideNextStep(std::function<void()> nextStep);

 private:
  void addSelectProp(int id);
  void removeSelectProp();
  void hidePropHints();
  void showImage(int id, const std::string& name);
  int getCurLevel() const;

  int mSelectPropId = -1;
  int mPropPrice[kPropCount] = {80, 70, 90};
  int mPropUnlockLevel[kPropCount] = {6, 10, 22};
  bool mIsPropPicked = false;
  bool mIsPropArmed = false;
  bool mIsPropAimed = false;
  std::array<fz::Sprite*, kPropCount> mPropIconArr{};
  std::array<fz::Label*, kPropCount> mPropNumLabelArr{};
  std::array<fz::Sprite*, kPropCount> mPropNumFrameArr{};
  std::array<fz::Button*, kPropCount> mPriceButtonArr{};
  std::array<std::string, kPropCount> mPropImageArr;
  fz::Label* mCoinLabel = nullptr;
  fz::Sprite* mSelectPropSprite = nullptr;
  fz::Sprite* mPropMask = nullptr;
  std::array<fz::Sprite*, kPropCount> mPropWordArr{};
};
