// One level's record of the catalogue: where its button stands on the level map, its moves, its
// goals, the elements its board draws at random and its tutorial. Records never change once read.
#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "values/Coord.h"
#include "values/ShowElem.h"
#include "values/Target.h"

class LevelData {
 public:
  LevelData() = default;
  virtual ~LevelData() = default;

  virtual fz::Vec2 getPosition() const { return mPosition; }
  virtual void setPosition(const fz::Vec2& position) { mPosition = position; }
  virtual int getMoveNum() const { return mMoveNum; }
  virtual void setMoveNum(int moves) { mMoveNum = moves; }
  /// Goals in catalogue order (a copy).
  virtual std::vector<Target> getTargets() const { return mTargetArr; }
  virtual void setTargets(const std::vector<Target>& targets) { mTargetArr = targets; }
  /// Random elements with their weights in catalogue order (a copy).
  virtual std::vector<ShowElem> getShowElements() const { return mShowElemArr; }
  virtual void setShowElements(const std::vector<ShowElem>& elems) { mShowElemArr = elems; }
  /// One list of cells per tutorial step (a copy); empty when the level has no tutorial path.
  virtual std::vector<std::vector<Coord>> getGuidePath() const { return mGuidePathArr; }
  virtual void setGuidePath(const std::vector<std::vector<Coord>>& path) { mGuidePathArr = path; }
  virtual int getGuideType() const { return mGuideType; }
  virtual void setGuideType(int type) { mGuideType = type; }

 private:
  fz::Vec2 mPosition;
  int mMoveNum = 0;
  std::vector<Target> mTargetArr;
  std::vector<ShowElem> mShowElemArr;
  std::vector<std::vector<Coord>> mGuidePathArr;
  int mGuideType = 0;
};
