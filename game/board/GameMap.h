// The board layer of one level: the two 9 x 9 arrays of cells and elements, the board node that
// draws everything of the board, the current link and the tutorial's path, and the geometry that
// maps cells to points. It is made from the level's map file, which fixes its rows and columns.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/Box.h"
#include "board/Grid.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "values/Coord.h"

class GameMap : public fz::Layer {
 public:
  static constexpr int kMaxRows = 9;
  static constexpr int kMaxCols = 9;
  static constexpr float kCellSize = 78;
  /// Tag of the peanut exit marker of column c is kHuaShengTag + c.
  static constexpr int kHuaShengTag = 930310;
  static constexpr int kHuaShengZOrder = 1215752191;

  /// The board layer for the map file; nullptr when the file is missing, malformed or larger than
  /// 9 x 9 cells (one log line names the file).
  static GameMap* create(const std::string& file);
  virtual bool init(const std::string& file);
  ~GameMap() override;

  /// The live board layer (set when one is initialised, cleared when it is destroyed).
  static GameMap* mGameMap;
  static GameMap* getGameMap() { return mGameMap; }

  /// (row offset, column offset) of directions 0..7: up, up-left, left, down-left, down,
  /// down-right, right, up-right.
  static const int mDirectionArr[8][2];
  /// The orthogonal directions in the order up, down, left, right.
  static const int mFourDirection[4];

  virtual int getMapRow() const { return mMapRow; }
  virtual int getMapCol() const { return mMapCol; }
  virtual fz::Node* getMapNode() const { return mMapNode; }
  virtual std::vector<Box*> getEffectsBoxArr() const { return mEffectsBoxArr; }
  virtual std::vector<Box*> getTempEffectsBoxArr() const { return mTempEffectsBoxArr; }
  virtual std::vector<Box*> getLinkBoxArr() const { return mLinkBoxArr; }
  /// A copy of the monster cells (each retained once more by the copy).
  virtual fz::RefVector<Grid> getMonsterArr() const { return mMonsterArr; }
  virtual std::vector<Coord> getGuidePath() const { return mGuidePath; }
  virtual void setGuidePath(const std::vector<Coord>& path) { mGuidePath = path; }
  /// The tile map drawn under the board (nullptr when the engine could not draw it).
  fz::Node* getTileMap() const { return mTileMap; }
  const std::string& getMapFile() const { return mMapFile; }

  bool isValidCoord(int row, int col) const;
  /// The same on a point holding (row, column) as (x, y).
  bool isValidCoord(const fz::Vec2& cell) const;
  Grid* getGrid(int row, int col) const;
  Box* getBox(int row, int col) const;
  /// Store into the slot when the coordinate is on the board; answer whether it was.
  bool setGrid(int row, int col, Grid* grid);
  bool setBox(int row, int col, Box* box);
  /// Centre of the cell in board-node coordinates.
  static fz::Vec2 getGridPoint(int row, int col);
  /// Where an element at rest in the cell stands (its bottom middle).
  static fz::Vec2 getBoxPoint(int row, int col);
  Box* getLastBox() const { return mLinkBoxArr.empty() ? nullptr : mLinkBoxArr.back(); }

  /// Whether the walls allow the step from the cell (row in x, column in y) in direction d.
  bool isCanLinkInDirection(const fz::Vec2& cell, int direction) const;
  /// The same rule over any wall lookup: hasWall(row, col, dir) for dir 0 (top) or 2 (right),
  /// false outside the board.
  static bool isCanLinkInDirection(const std::function<bool(int, int, int)>& hasWall, int row,
                                   int col, int direction);

  /// Every cell that is not a hole of either kind holds jam.
  bool isWin() const;

  void pushBackMonster(Grid* grid);
  void removeMonster(Grid* grid);
  /// Releases every cell of the map and empties both arrays.
  void clearGrid();
  /// Puts the peanut exit marker under the lowest cell of every column that has one.
  void addHuaSheng();

  // ----- linking by touch (GameMapTouch.cpp)
  /// Touch handlers (registered by init); points are taken into board-node coordinates.
  virtual bool onTouchBegan(fz::Touch* touch, fz::Event* event);
  virtual void onTouchMoved(fz::Touch* touch, fz::Event* event);
  virtual void onTouchEnded(fz::Touch* touch, fz::Event* event);
  /// The same on a point of the board node. Began answers false to refuse the whole gesture.
  bool touchBeganAt(const fz::Vec2& point);
  void touchMovedAt(const fz::Vec2& point);
  void touchEndedAt(const fz::Vec2& point);
  /// The element's touch rectangle (its cell shrunk by 4 points a side) holds the point.
  static bool isTouchInSprite(const Box* box, const fz::Vec2& point);
  /// The first linkable element (not a peanut) under the point, rows then columns from 0.
  Box* isTouchInBox(const fz::Vec2& point) const;
  /// The neighbour of the last linked element under the point, when the walls allow the step.
  Box* isTouchAroundOfLastBox(const fz::Vec2& point) const;
  bool isTouchInPenultLinkBox(const Box* box) const;
  bool isBoxAlreadyPushed(const Box* box) const;
  void pushBackFirstBox(const fz::Vec2& point);
  /// Appends to the link (nothing when already linked): pulse, line, tone, effect list.
  void pushBackBox(Box* box);
  /// Steps back: removes the last element, its line and its effect.
  void popBackBox();
  void showLinkLine();
  void hideLinkLine();
  void clearLinkLine();
  size_t getLinkLineCount() const { return mLinkLineArr.size(); }
  /// The link tone for the link's length.
  void playSoundEffect();
  /// "connect_%d.mp3": rising to 15, then falling; the lowest tone from 30 on.
  static std::string getLinkSoundName(int length);
  /// Combines the link's effects on its last element and shows the preview icon.
  void adjustEffect();
  /// The combined effect of mEffectCount.
  int getCompoundEffectsType() const;
  /// Every element shows its own icon and effect again, with bomb strength 1.
  void showBoxArrSpecialIcon();
  void hideLinkBoxArrSpecialIcon();
  /// Drops the link (a cancelled gesture).
  void clearBox();
  /// Hands the link to the elimination cycle and empties the link lists.
  void eliminateBox();
  /// The tutorial's restriction: the point is on a cell of its path (always true without one).
  bool isTouchInGuide(const fz::Vec2& point) const;
  /// The link follows the tutorial's path (always true without one).
  bool isValidLinkGuide() const;
  void clearGuide();
  void hideFinger();
  /// One move used.
  void refreshMove();

 protected:
  int mMapRow = 0;
  int mMapCol = 0;
  fz::Node* mMapNode = nullptr;  // child of this layer
  fz::Node* mTileMap = nullptr;  // child of mMapNode
  std::string mMapFile;
  std::array<Grid*, kMaxRows * kMaxCols> mGridArr{};  // one reference each
  std::array<Box*, kMaxRows * kMaxCols> mBoxArr{};    // children of mMapNode
  std::vector<Box*> mLinkBoxArr;
  std::vector<Box*> mEffectsBoxArr;
  std::vector<Box*> mTempEffectsBoxArr;
  fz::RefVector<Grid> mMonsterArr;
  std::vector<Coord> mGuidePath;
  fz::RefVector<fz::Sprite> mLinkLineArr;
  std::array<int, 4> mEffectCount{};
};
