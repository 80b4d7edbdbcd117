// Playing a level without dragging: the keys and a game controller's buttons become the same
// board intents a finger gives (start a link at a cell, grow it into a cell, take the last cell
// back, release, cancel), aimed by a cursor over the cells. The board decides whether each
// intent is allowed, so every input obeys the finger's rules. The cursor shows from the first
// key on (that key only brings it up) and goes when a finger touches the screen. With the "Tap
// to link" switch on, taps make the same intents: a tap on a piece starts a link, on a neighbour
// adds it, on the last piece again releases it, anywhere else drops it. With "One switch" on the
// cursor steps through the cells the link may take by itself and the switch (Space, Enter or the
// controller's A) acts where it stands.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "values/Coord.h"

namespace fz {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace fz

class GameMap;

class BoardInput : public fz::Node {
 public:
  static BoardInput* create();
  bool init() override;
  ~BoardInput() override;
  void onEnter() override;
  void onExit() override;
  /// One switch: the cursor steps on to the next cell the link may take.
  void update(float dt) override;

  /// The input layer of the level on screen, nullptr without one.
  static BoardInput* getLive() { return sLive; }
  /// The cell under the cursor (row 0 at the bottom), none while the cursor does not show.
  std::optional<Coord> cursor() const;

  /// One key (or controller button) going down or up; answers whether the layer used it (then
  /// nothing else hears it).
  bool onKey(fz::KeyCode code, bool pressed);
  /// The board takes keys now: a level is on screen with its cells and no dialog over it.
  static bool boardTakesKeys();
  /// With "Tap to link" on: a finger going down (answers whether the layer takes the tap) and
  /// lifting, at world points.
  bool onTapBegan(const fz::Vec2& point);
  void onTapEnded(const fz::Vec2& point);

 private:
  static BoardInput* sLive;

  enum Arrow { kUp, kDown, kLeft, kRight, kArrowCount };

  void showCursor(GameMap* board);
  void hideCursor();
  void placeCursor(GameMap* board);
  void moveCursor(GameMap* board, int dRow, int dCol);
  void act(GameMap* board);
  void takeBack(GameMap* board);
  /// The link on the board is the one these keys started (a finger's is left alone).
  bool ownsLink(GameMap* board);
  /// One switch's stops, in reading order (top row first): without a link the cells a link may
  /// start on; with one the cells it may grow into, its last-but-one (a step back) and its last
  /// (the release).
  static std::vector<Coord> scanStops(GameMap* board);
  /// The cell whose piece's touch area holds the world point.
  static std::optional<Coord> cellAt(GameMap* board, const fz::Vec2& point);

  float mScanTime = 0;  // since the cursor last stepped by itself
  int mRow = 0, mCol = 0;
  bool mShown = false;
  bool mOwnsLink = false;
  bool mBackPressedForLink = false;  // the back key's release must not reach the level either
  bool mPadBackDown = false;         // B or Start were passed on as the back key
  bool mTapping = false;             // a key aims a picked booster by a tap of its own
  bool mHeld[kArrowCount] = {};
  // The arrow whose press moved the cursor last, and where the cursor stood before it: a second
  // arrow pressed while that one is held turns the step into a diagonal.
  int mLastArrow = -1;
  Coord mBeforeLast;
  fz::Sprite* mCursor = nullptr;
  fz::EventListenerKeyboard* mKeyListener = nullptr;
  fz::EventListenerTouchOneByOne* mTouchListener = nullptr;
};
