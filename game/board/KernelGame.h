// The board's facade: the element-type tables every rule shares (map ids, pictures, animation
// numbers, colour matching), the process-wide board flags that scenes and dialogs set, and the six
// logic objects of the board, made once and kept for the life of the process. What the screens
// ask of the board's nodes (its layer, points on it, the tutorial's and the hint's looks, the move
// rewards) is the facade's other half, board/BoardStage.h.
#pragma once
#include <memory>
#include <string>

#include "board/model/BoardIds.h"
#include "engine/base/Ref.h"

class Box;
class BoardListener;
class DropLogic;
class InitMapLogic;
class EliminateLogic;
class SpecialLogic;
class ResetLogic;
class PropLogic;

class KernelGame {
 public:
  static KernelGame* getInstance();

  /// Seeds the one random generator with the wall clock in milliseconds (once, at start-up).
  static void setSrand();
  /// Seeds it with a fixed value (scripts and tests replay a board from a seed).
  static void setSrand(long seed);

  // ----- the element catalogue
  /// Map id (as written in maps and in the catalogue) -> element type; 0 for ids not in the table.
  static int getElementTypeByTMX(int id);
  /// Animation number of the element or cover's removal, -1 when it has none.
  static int getAnimationTypeByBoxType(int type);
  /// Sprite-frame name of the type's picture, "" when it has none.
  static std::string getImageNameByType(int type);
  /// Sprite-frame name of the type's linked picture, "" when it has none.
  static std::string getImageOfBoxSelect(int type);
  static bool isBearBoxType(int type) { return model::isBear(type); }
  static bool isSodaBoxType(int type) { return model::isSoda(type); }
  static bool isJellyBoxType(int type) { return model::isJelly(type); }
  /// Types that stand in a cell's element slot: bears, soda, jelly and the peanut.
  static bool isBoxType(int type) { return model::isPiece(type); }
  /// Same colour: equal types or 5 or 10 apart (bear, soda and jelly of one colour; the peanut
  /// thereby matches red soda and red jelly). False when either is missing.
  static bool isSameTypeOfTwoBox(const Box* a, const Box* b);
  static bool isSameTypeOfTwoType(int a, int b);

  // ----- flags
  virtual bool getIsCanTouch() const { return mIsCanTouch; }
  virtual void setIsCanTouch(bool on) { mIsCanTouch = on; }
  virtual bool getIsEliminateMonster() const { return mIsEliminateMonster; }
  virtual void setIsEliminateMonster(bool on) { mIsEliminateMonster = on; }
  virtual bool getIsKeyboard() const { return mIsKeyboard; }
  virtual void setIsKeyboard(bool on) { mIsKeyboard = on; }
  virtual bool getIsHaveIce() const { return mIsHaveIce; }
  virtual void setIsHaveIce(bool on) { mIsHaveIce = on; }

  // ----- the board
  /// Attaches the elimination logic to the live board layer and builds the board from the map
  /// file; `listener` hears the board from now on (nullptr: the plain defaults). False (one log
  /// line) when there is no live board layer or the map cannot be built.
  bool initMap(const std::string& file, BoardListener* listener);
  /// Whom the board tells what happens: the one given when it opened, or one a test swaps in.
  /// The owner takes itself out (setListener(nullptr)) before it goes.
  void setListener(BoardListener* listener) { mListener = listener; }
  BoardListener* getListener() const { return mListener; }
  /// The board takes a touch and no elimination cycle runs or waits to finish.
  bool isAtRest() const;
  /// Checks the settled board for a possible link and shuffles it when there is none, when the
  /// listener asks for that (a level in play).
  void shuffleIfStuck();
  /// Resets the per-column spawn counters of the refill.
  void initDropLogic();

  // ----- a move (KernelGameLogic.cpp)
  /// The settlement after a move: every fillable cell takes an element.
  void findNeedToFill();
  /// Link feedback after the first element and after every change of the link.
  void touchBegin();
  void touchMoved();
  /// The finger lifted: previews hidden (turned icons stay when released as a move), bear labels
  /// back to their numbers.
  void touchEnd(bool released);
  void showSelectEffects();
  /// The elimination set from the current link, and the bears' preview numbers.
  void setEliminateBox();
  void startEliminate();
  void showEliminateEffects(int row, int col, int effect);

  /// Elements whose effect preview has been drawn in the current pass.
  void pushShowEffects(Box* box);
  bool isShowEffects(const Box* box) const;
  void clearShowEffects();

  DropLogic* getDropLogic() const { return mDropLogic.get(); }
  InitMapLogic* getInitMapLogic() const { return mInitMapLogic.get(); }
  EliminateLogic* getEliminateLogic() const { return mEliminateLogic.get(); }
  SpecialLogic* getSpecialLogic() const { return mSpecialLogic.get(); }
  ResetLogic* getResetLogic() const { return mResetLogic.get(); }
  PropLogic* getPropLogic() const { return mPropLogic.get(); }

 private:
  KernelGame();
  ~KernelGame();

  bool mIsCanTouch = true;
  bool mIsEliminateMonster = false;
  bool mIsKeyboard = true;
  bool mIsHaveIce = false;
  BoardListener* mListener = nullptr;
  std::unique_ptr<DropLogic> mDropLogic;
  std::unique_ptr<InitMapLogic> mInitMapLogic;
  fz::RefPtr<EliminateLogic> mEliminateLogic;  // a scene-graph node, moved under each level's board
  std::unique_ptr<SpecialLogic> mSpecialLogic;
  std::unique_ptr<ResetLogic> mResetLogic;
  std::unique_ptr<PropLogic> mPropLogic;
  fz::RefVector<Box> mShowEffectsArr;
};
