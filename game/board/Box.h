// An element on the board: a bear, soda, jelly or the peanut, possibly carrying a special effect.
// It is a sprite anchored at its bottom middle and a child of the board node; the board's element
// array points at it. Its row and column always equal its slot in that array.
#pragma once
#include <string>
#include <vector>

#include "board/CycleWait.h"
#include "board/model/BoardIds.h"
#include "board/model/BoardRules.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

class Box : public fz::Sprite {
 public:
  /// The element type of the peanut.
  static constexpr int kPeanutType = model::kPeanut;

  /// An element of `type` at (row, col); nullptr when its picture is missing.
  static Box* create(int row, int col, int type);
  /// An element drawn from the current level's shown-elements list by weight, or a peanut while
  /// the level still takes peanuts (one draw in five). nullptr when the level has no usable list
  /// or the picture is missing.
  static Box* randomCreate(int row, int col);
  bool init(int row, int col, int type);

  virtual int getBoxType() const { return mBoxType; }
  virtual int getBoxState() const { return mBoxState; }
  virtual void setBoxState(int state) { mBoxState = state; }
  virtual int getBoxEffect() const { return mBoxEffect; }
  virtual void setBoxEffect(int effect) { mBoxEffect = effect; }
  virtual int getTempBoxEffect() const { return mTempBoxEffect; }
  virtual void setTempBoxEffect(int effect) { mTempBoxEffect = effect; }
  virtual int getBoxRow() const { return mBoxRow; }
  virtual void setBoxRow(int row) { mBoxRow = row; }
  virtual int getBoxCol() const { return mBoxCol; }
  virtual void setBoxCol(int col) { mBoxCol = col; }
  virtual int getBearNum() const { return mBearNum; }
  virtual void setBearNum(int n) { mBearNum = n; }
  virtual int getBombNum() const { return mBombNum; }
  virtual void setBombNum(int n) { mBombNum = n; }
  virtual fz::Node* getSpecialIcon() const { return mSpecialIcon; }
  virtual void setSpecialIcon(fz::Node* icon) { mSpecialIcon = icon; }

  /// The bear's label shows max(n, 0); nothing for elements without a label.
  void refreshBearLabel(int n);
  /// The bear's label shows its real number again.
  void recoverBearLabel();
  /// The label's text ("" when the element has no label).
  std::string getBearLabelText() const;
  fz::Label* getBearLabel() const { return mBearLabel; }

  void showSpecialIcon();
  void hideSpecialIcon();
  bool getIsIconTurned() const { return mIsIconTurned; }

  // ----- during a move (BoxLogic.cpp)
  /// The linked look: linked picture and a slow squash-and-stretch loop.
  void showBoxLinked();
  /// The normal look again, with a squash that settles.
  void hideBoxLinked();
  /// The preview icon of mTempBoxEffect, behind the element (none for effects without one).
  void showTempSpecialIcon();
  void hideTempSpecialIcon();
  fz::Node* getTempSpecialIcon() const { return mTempSpecialIcon; }
  /// Turns the carried icon by 90 degrees (a line turned by a crossing line), and back.
  void specialIconChange();
  void specialIconRecover();
  /// Runs the queued fall and hands `landed` back when it lands (at once with nothing queued).
  void move(const CycleWait::Token& landed);
  /// Pops the element: sound, its effect's visual, then the bear's or the element's removal,
  /// which hands `removed` back. `counts` is what the cycle's plan says the pop counts toward the
  /// goals, read when the pop was scheduled; the pop only reports it, when the display shows it.
  /// `jam`: the cycle's plan lays jam in its cell, shown when the removal ends.
  void playEliminateAnimation(bool withSound, const CycleWait::Token& removed, const model::PopGoal& counts,
                              bool jam = false);
  /// The removal of a non-bear element; its callback hands `removed` back (and lays the jam).
  void eliminateBox(const CycleWait::Token& removed, const model::PopGoal& counts, bool jam = false);
  /// The pop of a bear: it leaves (and counts) when the plan has the hit free it.
  void eliminateBear(const CycleWait::Token& removed, const model::PopGoal& counts);

  /// Queues a cell (row in x, column in y) the element will pass when it next moves.
  void addMovePoint(const fz::Vec2& cell) { mMovePoints.push_back(cell); }
  const std::vector<fz::Vec2>& getMovePoints() const { return mMovePoints; }
  void clearMovePoints() { mMovePoints.clear(); }

 protected:
  /// The end of a bear's pop.
  void finishBear(const model::PopGoal& counts);
  /// At its cell's element point when no fall is queued (after its actions were stopped).
  void standOnCell();

  int mBoxType = 0;
  int mBoxState = 0;
  int mBoxEffect = 0;
  int mTempBoxEffect = 0;
  int mBoxRow = 0;
  int mBoxCol = 0;
  int mBearNum = 0;
  int mBombNum = 1;
  fz::Node* mSpecialIcon = nullptr;      // child of this element
  fz::Node* mTempSpecialIcon = nullptr;  // child of this element
  fz::Label* mBearLabel = nullptr;       // child of this element (bears only)
  bool mIsIconTurned = false;
  std::vector<fz::Vec2> mMovePoints;
};
