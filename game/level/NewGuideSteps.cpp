/*
 * Holds the tutorial script as one table that is built at the first lookup and not changed
 * afterwards. makeTable writes the rows by rising level and step: row fills the fields that a step
 * has to state, lower adds an element cell where one is wanted, and the rest keeps the defaults of
 * GuideStep. find and getLevels both read that table through getAll, so the order of the rows is
 * also the order in which the levels are reported.
 */
#include "level/NewGuideSteps.h"

#include <algorithm>

namespace {

using A = GuideAction;

// Fields that are not passed here keep the struct's defaults: a plain row has the
// yingdao_kuang2.png portrait, no action, no lowered cell and no timer. The text pointer is stored
// without copying the words, so it must outlive the table, as string literals do.
GuideStep row(int level, int step, const char* text, float dy, bool next, bool hideFinger) {
  GuideStep s;
  s.level = level;
  s.step = step;
  s.text = text;
  s.dy = dy;
  s.next = next;
  s.hideFinger = hideFinger;
  return s;
}

// Changes the step in place and returns the same object, so the call can sit inside push_back,
// which copies the result. lower(s, 2, 4) names row 2, column 4.
GuideStep& lower(GuideStep& s, int r, int c) {
  s.lowerRow = r;
  s.lowerCol = c;
  return s;
}

std::vector<GuideStep> makeTable() {
  std::vector<GuideStep> t;
  // Texts that more than one row uses: the jam lines serve levels 5 and 101, kChoose serves levels
  // 6, 10 and 22, and kChocolate both steps of level 3.
  const char* kChocolate = "Why there are some chocolate bars?";
  const char* kJamFirst = "Mystrious jams show up.";
  const char* kJamSecond = "Try to remove elements on the jam. \nSurprises are waiting for you. ";
  const char* kJamThird = "Surprise? Come and cover \nthe map with jam";
  const char* kChoose = "Click to choose eqpt.";

  // Level 1: the elements, a first link, the goal, the goal panel.
  {
    GuideStep s = row(1, 0, "Welcome to the magical world. Let me show you the cute elements of it!", 0, true, true);
    s.labelDx = 20;
    t.push_back(lower(s, 0, 0));
    t.push_back(row(1, 1, "Try to use your finger to match these elements. Are they cute?", 200, false, false));
    // Assigning a fresh row resets every field of s, so the label offset of 20 and the cell of
    // step 0 do not carry over. Whatever a step shares with the one before it has to be set again.
    s = row(1, 2, "Easy, right? This level needs to collect 10 red elements", 0, true, true);
    s.labelDx = 40;
    s.labelDy = -10;
    s.action = A::RaiseGoalCounters;
    t.push_back(lower(s, 0, 0));
    s = row(1, 3, "Collect defined numbers and types within limited moves.", 260, true, true);
    s.labelDx = 30;
    s.action = A::PointAtGoalPanel;
    t.push_back(lower(s, 0, 0));
  }
  // Level 2: long links make special elements.
  t.push_back(row(2, 0, "Wow so many elements. Come and match 7 or more numbers.", 250, false, false));
  t.push_back(row(2, 1, "Wow, looks like some new elements emerging.\n Come and try!", 300, false, false));
  {
    GuideStep s = row(2, 2, "Well done. You got new skill.\n Continue to challenge.", 0, true, true);
    t.push_back(lower(s, 1, 1));
  }
  // Level 3: chocolate-bar walls.
  {
    GuideStep s = row(3, 0, kChocolate, 280, true, true);
    s.picture = "yingdao_kuang4.png";
    t.push_back(s);
    // next is false because the SecondBalloon action puts the next button on the second balloon.
    s = row(3, 1, kChocolate, 300, false, true);
    s.picture = "yingdao_kuang4.png";
    s.action = A::SecondBalloon;
    s.secondText = "Elements beside the chocolate can\u2019t be removed";
    s.secondPicture = "yingdao_kuang5.png";
    t.push_back(s);
  }
  // Level 4: the Crystal Bear.
  {
    GuideStep s = row(4, 0, "Hi there. I\u2019m Crystal Bear.\nI love to eat jelly.", 280, true, true);
    s.picture = "yingdao_kuang1.png";
    t.push_back(s);
    s = row(4, 1, "Connect the same color around me.", 280, false, false);
    s.picture = "yingdao_kuang1.png";
    t.push_back(s);
    t.push_back(row(4, 2, "Finding the Crystal Bear \nneeds to match 6 red color.", 300, true, true));
  }
  // Level 5: jam.
  {
    GuideStep s = row(5, 0, kJamFirst, 280, true, true);
    s.action = A::RaiseJam33;
    // On the first showing the element at (3, 3) is not put back under the dimming; a repeat of
    // the step does put it back.
    s.lowerOnRepeatOnly = true;
    t.push_back(lower(s, 3, 3));
    t.push_back(row(5, 1, kJamSecond, 280, false, false));
    s = row(5, 2, kJamThird, 300, true, true);
    t.push_back(lower(s, 3, 3));
  }
  // Level 6: the glass jar.
  {
    // y grows upwards, so a negative dy sets the balloon below the middle: here at the screen
    // centre + (50, -100).
    GuideStep s = row(6, 0, "You get 3 glass jars,\nlet me show you\nhow to use it.", -100, true, true);
    t.push_back(lower(s, 2, 4));
    s = row(6, 1, kChoose, 150, false, true);
    t.push_back(lower(s, 2, 4));
    t.push_back(row(6, 2, kChoose, 200, false, true));
  }
  // Level 7: honey syrup.
  {
    GuideStep s = row(7, 0, "This is honey. It is the needed \nelement to make jelly.", 230, true, true);
    s.action = A::RaiseSyrup32;
    t.push_back(lower(s, 3, 2));
    s = row(7, 1, "Remove element \n on the honey \ncan collect honey.", 230, false, false);
    // Undoes the RaiseSyrup32 of step 0. Both actions name cell (3, 2), so moving one to another
    // cell means moving the other too.
    s.action = A::LowerSyrup32;
    t.push_back(s);
    s = row(7, 2, "Fantastic! Continue to collect honey to complete mission.", 230, true, true);
    t.push_back(lower(s, 3, 2));
  }
  // Level 8: cake.
  {
    GuideStep s = row(8, 0, "What should I do if the cake \ntakes up the elements?", 230, true, true);
    s.action = A::RaiseSugar5354;
    t.push_back(lower(s, 6, 4));
    s = row(8, 1, "You just need to remove elements \naround the cake.", 330, false, false);
    // Takes back the RaiseSugar5354 of step 0, for the same two cells.
    s.action = A::LowerSugar5354;
    t.push_back(s);
  }
  // Level 10: the donut.
  {
    GuideStep s = row(10, 0, "You got 3 donuts, exciting? \nTake look what it is!", -200, true, true);
    t.push_back(lower(s, 3, 4));
    s = row(10, 1, kChoose, 150, false, true);
    t.push_back(lower(s, 3, 4));
    t.push_back(row(10, 2, "Use it on the yellow jelly.", 200, false, true));
  }
  // Level 11: peanuts.
  {
    GuideStep s =
        row(11, 0, "If the peanut is wrapped by chocolate, \nit will form peanut candy.", 230, true, true);
    s.action = A::RaisePeanutExit3;
    t.push_back(s);
    t.push_back(row(11, 1, "Remove elements to let \npeanut fall into the last row.", 330, false, false));
  }
  // Level 22: the ice.
  {
    GuideStep s = row(22, 0, "You get 3 ice.", -200, true, true);
    t.push_back(lower(s, 2, 4));
    s = row(22, 1, kChoose, 150, false, true);
    t.push_back(lower(s, 2, 4));
    t.push_back(row(22, 2, "Put the ice on the fog", 0, false, true));
  }
  // Level 101 (also the first board of the Spring event): no portraits, two steps end by
  // themselves.
  {
    GuideStep s = row(101, 0, kJamFirst, 200, false, false);
    s.labelDx = 2;
    // The portrait must be switched off explicitly, as an untouched field would show the default
    // picture.
    s.picture = nullptr;
    // With next false, this timer is what the row itself offers to end the step, after four
    // seconds.
    s.autoNext = 4.0f;
    t.push_back(s);
    // The fresh row also clears the timer, so this middle step does not end by itself.
    s = row(101, 1, kJamSecond, 280, false, false);
    s.picture = nullptr;
    t.push_back(s);
    s = row(101, 2, kJamThird, 0, false, true);
    s.labelDx = 40;
    s.labelDy = -10;
    s.picture = nullptr;
    s.autoNext = 4.0f;
    t.push_back(lower(s, 3, 3));
  }
  return t;
}

}  // namespace

// The table is built during the first call, once even if several threads arrive together. It then
// lives until the program ends, which keeps the pointers given out by find valid.
const std::vector<GuideStep>& NewGuideSteps::getAll() {
  static const std::vector<GuideStep> kTable = makeTable();
  return kTable;
}

// Returns the first match from the top, so a second row with the same level and step would never
// be reached. The pointer leads into the shared table and is not the caller's to free. find(2, 5)
// passes every row and gives nullptr.
const GuideStep* NewGuideSteps::find(int level, int step) {
  for (const GuideStep& s : getAll())
    if (s.level == level && s.step == step) return &s;
  return nullptr;
}

// A level is added when its first row is met and skipped after that: the four rows of level 1 give
// a single 1. The result is 1 to 8, then 10, 11, 22 and 101.
std::vector<int> NewGuideSteps::getLevels() {
  std::vector<int> levels;
  for (const GuideStep& s : getAll())
    if (std::find(levels.begin(), levels.end(), s.level) == levels.end()) levels.push_back(s.level);
  return levels;
}
