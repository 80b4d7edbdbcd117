// The seven-day login reward: a full-screen window with the seven days of the cycle, a mark on
// every day already taken and a button that hands out today's reward. The day of the cycle is kept
// by the lives timer's calendar ("ReceiveRewardDay"); the level map opens this window by itself
// while today's reward is still waiting, and from its daily-reward button.
#pragma once
#include <string>
#include "level/BaseDialog.h"

namespace fz {
class Button;
class Sprite;
}  // namespace fz

class DayLoadLayer : public BaseDialog {
 public:
  static constexpr int kDays = 7;
  static constexpr uint8_t kDimAlpha = 150;
  static constexpr int kCellTagBase = 1000;  // cell of day d: 1000 + d
  static constexpr int kReceiveTag = 1000;
  static constexpr int kMarkTag = 2000;      // the taken mark inside a cell
  static constexpr int kTodayBeatTag = 2001;  // the beat of today's cell while its reward waits

  enum class Grant { GiveLife, Coins, Bottle, Donut, AddMove5, Ice };
  /// One day of the cycle.
  struct Reward {
    int day;
    Grant grant;
    int amount;
    const char* icon;
    int bonusKind;  // kind of the host's GameExtraBonus report; 0 for none
    bool badge;     // sets the map's gift-package badge ("dayLoadIconCanJump")
  };
  /// The reward of day 1-7; nullptr outside.
  static const Reward* getReward(int day);
  /// What the reward gives and where it went, as the note after Receive says it ("+10 coins",
  /// "+1 donut, kept in My Items").
  static std::string describeReward(const Reward& reward);

  /// The open window, or nullptr.
  static DayLoadLayer* myDayLoad;

  /// nullptr when the window cannot be built.
  static DayLoadLayer* create();
  bool init() override;
  /// The back key closes this window, as its close button does, and goes no further.
  void onKeyReleased(fz::KeyCode code, fz::Event* event) override;
  ~DayLoadLayer() override;

  /// The receive button: today's reward once, whatever the number of presses.
  void onClickReceive(fz::Ref* sender);
  /// The close button: squash, fall out of the screen, then the window removes itself.
  void onClickClose(fz::Ref* sender);

  // ----- read-outs for tests and the harness
  fz::Sprite* getFrame() const { return mFrame; }
  fz::Node* getDayCell(int day) const;
  bool isDayMarked(int day) const;
  fz::Button* getReceiveButton() const { return mReceiveButton; }
  /// Today's day of the cycle as the window read it when it opened.
  int getToday() const { return mToday; }

 private:
  void initUi();
  void addRewardNode(int day);
  void addMark(int day);

  fz::Sprite* mFrame = nullptr;
  fz::Button* mReceiveButton = nullptr;
  int mToday = 1;
};
