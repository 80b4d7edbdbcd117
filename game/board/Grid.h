// One cell of the board: what may happen in it (link, fall, refill, hole), its covers and its
// walls. The cell is a model object and is not drawn; its cover sprites are children of the
// board node and the cell keeps plain pointers to them. Walls are held with a reference each.
#pragma once
#include "board/LineBarrier.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace model {
struct Event;
}

class Grid : public fz::Ref {
 public:
  static Grid* create(int row, int col);
  bool init(int row, int col);

  virtual bool getIsCanLink() const { return mIsCanLink; }
  virtual void setIsCanLink(bool on) { mIsCanLink = on; }
  virtual bool getIsBlank() const { return mIsBlank; }
  virtual void setIsBlank(bool on) { mIsBlank = on; }
  virtual bool getIsCanPass() const { return mIsCanPass; }
  virtual void setIsCanPass(bool on) { mIsCanPass = on; }
  virtual bool getIsCanMove() const { return mIsCanMove; }
  virtual void setIsCanMove(bool on) { mIsCanMove = on; }
  virtual bool getIsCanAddBox() const { return mIsCanAddBox; }
  virtual void setIsCanAddBox(bool on) { mIsCanAddBox = on; }
  virtual fz::Sprite* getSyrup() const { return mSyrup; }
  virtual void setSyrup(fz::Sprite* s) { mSyrup = s; }
  virtual fz::Sprite* getGuoJiang() const { return mGuoJiang; }
  virtual void setGuoJiang(fz::Sprite* s) { mGuoJiang = s; }
  virtual fz::Sprite* getSugar() const { return mSugar; }
  virtual void setSugar(fz::Sprite* s) { mSugar = s; }
  virtual fz::Sprite* getPackage() const { return mPackage; }
  virtual void setPackage(fz::Sprite* s) { mPackage = s; }
  virtual fz::Sprite* getCowhide() const { return mCowhide; }
  virtual void setCowhide(fz::Sprite* s) { mCowhide = s; }
  virtual fz::Sprite* getMonster() const { return mMonster; }
  virtual void setMonster(fz::Sprite* s) { mMonster = s; }
  virtual fz::Sprite* getIce() const { return mIce; }
  virtual void setIce(fz::Sprite* s) { mIce = s; }
  virtual int getSyrupLife() const { return mSyrupLife; }
  virtual void setSyrupLife(int n) { mSyrupLife = n; }
  virtual int getSugarLife() const { return mSugarLife; }
  virtual void setSugarLife(int n) { mSugarLife = n; }
  virtual int getGridRow() const { return mGridRow; }
  virtual void setGridRow(int r) { mGridRow = r; }
  virtual int getGridCol() const { return mGridCol; }
  virtual void setGridCol(int c) { mGridCol = c; }
  /// A copy of the walls (each retained once more by the copy).
  virtual fz::RefVector<LineBarrier> getLineArr() const { return mLineArr; }

  /// Appends a wall and takes a reference on it.
  void pushBackLine(LineBarrier* line);
  int getLineArrSize() const { return int(mLineArr.size()); }

  /// Sugar with `life` layers (1 to 4): the base picture and one child per extra layer; the cell
  /// takes no link, no fall and no refill while it stands.
  void addSugar(int life);
  /// The hidden shadow an effect preview lights (not for holes), on the live board node at z 1.
  void addBoxShadow();
  fz::Sprite* getBoxShadow() const { return mBoxShadow; }
  void showBoxSelectByEffect();
  void hideBoxSelectByEffect();
  // ----- damage (GridDamage.cpp): the cycle's plan decides each hit; the cell plays it
  /// Plays a hit event of the plan (a wall's, a cover's or a caught monster's); false for an
  /// event that is no hit on a cell.
  bool playHit(const model::Event& e);
  /// The wall on `edge` (0 top, 2 right) now has `lifeLeft` lives; at 0 it is gone.
  void playWallHit(int edge, int lifeLeft);
  /// The package went; `freed`: the cell takes links and falls again (no monster under it).
  void playPackageGone(bool freed);
  /// The cowhide went; `mayMove`: the cell takes falls again (no bear stands in it).
  void playCowhideGone(bool mayMove);
  /// A sugar layer went; at 0 the sugar is gone and the cell is free.
  void playSugarHit(int layersLeft);
  /// A syrup layer went; at 0 the syrup is gone.
  void playSyrupHit(int layersLeft);
  /// The monster was caught; a frozen one's ice breaks first (`lastIce`: no ice is left).
  void playMonsterCaught(bool frozen, bool lastIce);
  void removeLine(LineBarrier* line);
  /// The monster of this cell is caught.
  void eliminateMonster();

  /// Raises the covers above the tutorial's dimmer while the cell is highlighted, and back.
  void showGuideState();
  void hideGuideState();

 private:
  bool mIsCanLink = true;
  bool mIsBlank = false;
  bool mIsCanPass = false;
  bool mIsCanMove = true;
  bool mIsCanAddBox = true;
  fz::Sprite* mSyrup = nullptr;
  fz::Sprite* mGuoJiang = nullptr;
  fz::Sprite* mSugar = nullptr;
  fz::Sprite* mPackage = nullptr;
  fz::Sprite* mCowhide = nullptr;
  fz::Sprite* mMonster = nullptr;
  fz::Sprite* mIce = nullptr;
  int mSyrupLife = 0;
  int mSugarLife = 0;
  int mGridRow = 0;
  int mGridCol = 0;
  fz::RefVector<LineBarrier> mLineArr;
  fz::Sprite* mBoxShadow = nullptr;
};
