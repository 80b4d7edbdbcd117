// The script of every tutorial step: the words shown in the balloon, where the balloon and its
// label sit, whether the step has a next button or hides the pointing finger, which element it
// puts back under the dimming and the extra highlights it raises. Pure data, so the whole table
// can be checked without a screen.
#pragma once
#include <vector>

/// What a step does besides its text, lowered element and finger.
enum class GuideAction {
  None,
  RaiseGoalCounters,   // the goal counters of the goal display above the dimming
  PointAtGoalPanel,    // a pointing finger at the moves box and the whole top panel raised
  SecondBalloon,       // a second balloon below the first carries the words and the next button
  RaiseJam33,          // the jam of cell (3, 3) drawn at order 5
  RaiseSyrup32,        // the syrup of cell (3, 2) drawn at order 5
  LowerSyrup32,        // the syrup of cell (3, 2) back to order 0
  RaiseSugar5354,      // the cake of cells (5, 3) and (5, 4) drawn at order 5
  LowerSugar5354,      // the cake of cells (5, 3) and (5, 4) back to order 0
  RaisePeanutExit3,    // the peanut exit marker under column 3 drawn at order 2
};

struct GuideStep {
  int level = 0;
  int step = 0;
  const char* text = "";
  float dy = 0;                       // balloon: screen centre + (50, dy)
  float labelDx = 0, labelDy = 0;     // label: balloon point + this offset
  bool next = false;                  // a next button on the balloon
  bool hideFinger = false;            // the pointing finger is hidden during the step
  int lowerRow = -1, lowerCol = -1;   // the element put back under the dimming (-1: none)
  bool lowerOnRepeatOnly = false;     // ... only when the step is shown again
  const char* picture = "yingdao_kuang2.png";  // the portrait's picture; nullptr: no portrait
  GuideAction action = GuideAction::None;
  float autoNext = 0;                 // seconds after which the step ends by itself (0: never)
  const char* secondText = nullptr;   // the second balloon's words (SecondBalloon)
  const char* secondPicture = nullptr;
};

class NewGuideSteps {
 public:
  /// The row of `step` of `level`'s tutorial; nullptr for a step without a script.
  static const GuideStep* find(int level, int step);
  /// Every row, level by level.
  static const std::vector<GuideStep>& getAll();
  /// The levels that have a script.
  static std::vector<int> getLevels();
};
