// The idle hint: after a few seconds without a touch on a board at rest, the link the casual
// player would play is shown (its pieces pulse gently and a finger traces it, again every few
// seconds while the board stays idle; with reduced motion they wear their linked picture, still,
// and no finger moves); any touch
// takes it away and the wait starts again once the board is at rest. The choice is made on a
// copy of the board by the players' own generator, seeded from the moves left, so it never draws
// from the board's generator and a headless run repeats exactly.
#pragma once
#include <vector>

#include "board/BoardStage.h"
#include "board/model/BoardRules.h"
#include "engine/scene/Node.h"

namespace fz {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace fz

class BoardHint : public fz::Node {
 public:
  /// Seconds without a touch on a board at rest before the hint shows.
  static constexpr float kIdleSeconds = 5.0f;
  /// Seconds between the finger lifting away and its next trace while the hint stays on screen.
  static constexpr float kTracePauseSeconds = 2.5f;

  static BoardHint* create();
  bool init() override;
  ~BoardHint() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  /// The hint of the level on screen, nullptr without one.
  static BoardHint* getLive() { return sLive; }
  /// The hint is on screen.
  bool isShown() const { return !mShownLink.empty(); }
  /// The finger is on screen, tracing the link.
  bool isFingerShown() const;
  /// The link on screen, or else the one that would show now (empty when hints are off, the
  /// board is not at rest or no link can be played).
  model::Link currentLink() const;
  /// Takes the hint away and starts the wait again.
  void clear();

  /// The board may show a hint: at rest, no dialog or tutorial over it, moves left, goals open.
  static bool isBoardReady();
  /// The live board as the model's board state (cells, pieces, goals, moves, shown elements);
  /// its generator is seeded from the moves left. False when no board is open.
  static bool readBoardState(model::BoardState& out);

 private:
  static BoardHint* sLive;
  void show(const model::Link& link);
  void traceFinger();

  float mIdle = 0;
  float mSinceTrace = 0;  // seconds since the finger last started to trace the shown link
  float mTraceSeconds = 0;  // how long that trace takes
  bool mTried = false;  // this rest already asked the player (a board without a link shows none)
  model::Link mShownLink;
  boardstage::PieceMark mMark;  // the link's pieces while it shows
  fz::Sprite* mFinger = nullptr;
  fz::EventListenerTouchOneByOne* mTouchListener = nullptr;
};
