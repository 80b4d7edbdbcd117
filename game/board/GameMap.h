// The board layer of one level: the two 9 x 9 arrays of cells and elements, the board node that
// draws everything of the board, the current link and the tutorial's path, and the geometry that
// maps cells to points. It is made from the level's map file, which fixes its rows and columns.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "board/Box.h"
#include "board/Grid.h"
#include "board/model/BoardRules.h"
#include "engine/core/Event.h"
#include "engine/io/TmxReader.h"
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
  /// The map file as read once when the board was made (its size, tile layers and objects).
  const fz::TmxMapInfo& getMapInfo() const { return mMapInfo; }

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

  /// Every cell that is not a hole of either kind holds jam (the model's rule on the board's state).
  bool isWin() const;

  void pushBackMonster(Grid* grid);
  void removeMonster(Grid* grid);
  /// Releases every cell of the map and empties both arrays.
  void clearGrid();
  /// Puts the peanut exit marker under the lowest cell of every column that has one.
  void addHuaSheng();

  // ----- linking by touch (GameMapTouch.cpp)
  // The finger is one way in: its handlers find the cell under the point and call the intents
  // below, which any other input may call the same way. Every rule the link needs (where it may
  // start, whether it may grow into a cell, whether releasing it is a move, what it fires) is
  // asked of the board model, on the board's state read once when the gesture starts.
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
  /// The first cell, rows then columns from 0, whose element's touch rectangle holds the point
  /// and that the rules let a link start on; false when none.
  bool findLinkStartAt(const fz::Vec2& point, int& row, int& col);
  /// The neighbour of the link's last cell whose element's touch rectangle holds the point; false
  /// when none (or no link).
  bool findNeighbourAt(const fz::Vec2& point, int& row, int& col) const;

  // ----- the link's intents (cells, row 0 at the bottom)
  /// Starts a link on the cell when the rules allow one there and no link is drawn: the tutorial's
  /// finger hides, the element pulses, the preview shows. The board's state is read here (unless
  /// the gesture read it) and held until the link is released or cancelled. Answers whether it
  /// started.
  bool startLinkAt(int row, int col);
  /// The finger (or another input) reaches the cell from the link's last one: back onto the
  /// last-but-one cell takes the last cell back; a cell the rules let the link grow into joins it.
  /// Answers whether the cell is a step the rules allow from the last cell (the preview is then
  /// refreshed, even when the cell was already linked).
  bool growLinkInto(int row, int col);
  /// Takes the link's last cell back (nothing on an empty link).
  void takeBackLastCell();
  /// Lets the link go: a move when the rules take it (and the tutorial's path allows it), which
  /// starts the elimination cycle and spends a move; otherwise the link is dropped. Answers
  /// whether it was played.
  bool releaseLink();
  /// Drops the link without a move (the previews and counts go back to rest).
  void cancelLink();
  /// The cells of the link drawn now, first to last.
  model::Link currentLink() const;
  /// The board's state the link's rules are asked on: the one read when the gesture started, or,
  /// outside a gesture, the board as it stands now.
  const model::BoardState& linkState();
  /// Reads the board's state for a gesture that starts now; held until the gesture ends.
  void holdLinkState();
  /// The gesture has ended: the next rule reads the board again.
  void dropLinkState() { mLinkStateHeld = false; }
  bool isLinkStateHeld() const { return mLinkStateHeld; }

  // ----- the link's looks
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
  /// Shows on the link's last element the effect the link fires (as the rules combine it) and its
  /// preview icon.
  void adjustEffect();
  /// Every element shows its own icon and effect again, with bomb strength 1.
  void showBoxArrSpecialIcon();
  void hideLinkBoxArrSpecialIcon();
  /// Drops the link's elements and lines (a cancelled gesture).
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
  fz::TmxMapInfo mMapInfo;
  std::array<Grid*, kMaxRows * kMaxCols> mGridArr{};  // one reference each
  std::array<Box*, kMaxRows * kMaxCols> mBoxArr{};    // children of mMapNode
  std::vector<Box*> mLinkBoxArr;
  std::vector<Box*> mEffectsBoxArr;
  std::vector<Box*> mTempEffectsBoxArr;
  fz::RefVector<Grid> mMonsterArr;
  std::vector<Coord> mGuidePath;
  fz::RefVector<fz::Sprite> mLinkLineArr;
  model::BoardState mLinkState;  // what the link's rules are asked on (see linkState)
  bool mLinkStateHeld = false;
};
