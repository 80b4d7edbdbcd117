// Small helpers every window of a played level shares: the event-mode flag, plain stored values
// written at once, the picture a goal is drawn with, and the way back to the level map.
#pragma once
#include <string>

#include <vector>

#include "values/Target.h"

namespace fz {
class Node;
class Sprite;
}

class LevelCommon {
 public:
  /// True while a Spring event level is played (stored flag "isNewYearLayer").
  static bool isEventMode();
  static int getStoredInt(const std::string& key, int def);
  static bool getStoredBool(const std::string& key, bool def);
  /// Writes a plain stored value and flushes it at once.
  static void setStoredInt(const std::string& key, int value);
  /// Adds to a stored counter, kept within 0 and INT_MAX whatever the store held (a stored INT_MAX
  /// plus one would overflow), and flushes.
  static void addStoredInt(const std::string& key, int delta);
  static void setStoredBool(const std::string& key, bool value);

  /// The sheet frame a goal of `type` is drawn with: the element's picture, the linked picture for
  /// the peanut (23) and "target_syrup.png" for syrup (4). "" for types without a picture.
  static std::string getTargetImageName(int type);
  /// A sprite of that picture; nullptr (logged) when it is missing.
  static fz::Sprite* createTargetSprite(int type);

  /// One goal as the level dialogs draw it: the goal's picture anchored at its lower-left corner,
  /// a mark picture ("x.png", "ok.png" or none when `mark` is empty) at (image width + markDx,
  /// markY) anchored as `markAnchorX` says, and a bitmap-font label ("" for none) anchored
  /// middle-left at (image width + 30, markY). A package (25) is drawn at 0.7 with its mark and
  /// label kept at their size. The node's size covers the picture and the label; `image`
  /// receives the goal's sprite. nullptr when the goal has no picture.
  struct GoalNodeStyle {
    std::string mark = "x.png";
    float markDx = 10;
    float markAnchorX = 0.5f;
    float markY = 10;
    float labelScale = 0.55f;
  };
  static fz::Node* createGoalNode(int type, const std::string& label, const GoalNodeStyle& style,
                                  fz::Sprite** image = nullptr);
  /// Places up to four goal nodes in two columns 140 apart (one goal centred, a third of exactly
  /// three centred below the first two) in a group node anchored at its middle. Placed
  /// kGoalGridLeft left of a frame's middle, the goals as drawn stand centred on that middle.
  static fz::Node* createGoalGrid(const std::vector<fz::Node*>& nodes);
  static constexpr float kGoalGridLeft = 60;

  /// Replaces the running scene by the level map in `mode` inside a 1.0 s fade. While the map is
  /// not part of the program the first screen stands in for it.
  static void replaceWithLevelMap(int mode);
};
