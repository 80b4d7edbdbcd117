// Shared set-up of the booster tests on the board: a headless director over the build's generated
// resources, a fresh store and a recording host, boards read from the small text fixtures in
// tests/fixtures/props, a stand-in booster bar (a selected id the test sets, a switch for whether
// the bar lets the aim fire) and helpers that aim, drag links and let the board settle.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "values/LevelData.h"
#include "level/BoardHost.h"
#include "player/RecordingHost.h"

class Box;
class Grid;

namespace propstest {

using Cell = std::pair<int, int>;

class PropsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Opens the fixture tests/fixtures/props/<name>.board as the current level. A board file has
  /// rows of cell tokens, the top row first ('#' lines are comments); a cell is one or more parts
  /// joined by '+':
  ///   r y b g p   jelly of that colour        R5 Y2 ...  bear of that colour with its number
  ///   n           peanut                      .          nothing placed (a random element)
  ///   #           hole                        o          pass-through hole
  ///   M           monster                     K          package     C  cowhide
  ///   S1..S4      sugar with layers           J          jam         s1 s2 syrup layers
  ///   w t         single right / top wall
  /// `show` is the refill by element type (one colour keeps refills predictable; yellow jelly).
  void openFixture(const std::string& name, const std::vector<Target>& targets, int moves,
                   const std::vector<ShowElem>& show = {{19, 1}});

  /// Selects booster `id` on the stand-in bar and aims it with a touch on the cell's centre
  /// (pressed and lifted through the board layer's handlers). Cells off the board are allowed.
  void aim(int id, int row, int col);
  /// A finger through the cells' centres, one frame each, lifted on the last.
  static void drag(const std::vector<Cell>& cells);
  static void tick(float seconds);
  /// Runs frames until no cycle runs and the board takes touches; false after `limit` seconds.
  static bool settle(float limit = 60);

  /// Replaces the element at (row, col) by a special element of its colour carrying `effect`.
  static Box* placeSpecial(int row, int col, int effect);
  static Box* box(int row, int col);
  static Grid* grid(int row, int col);
  /// The board's letters row by row from the top, as in the fixtures: jelly "rygbp", bears
  /// "RYBGP", peanut 'n', '-' for no element.
  static std::vector<std::string> letters();
  static int moves();
  /// Monster cells on the board.
  static int monsterCount();
  /// Sound effects played since the last call.
  static std::vector<std::string> sounds();

  int mSelectedId = -1;
  bool mBarAllows = true;
  int mClearCount = 0;  // times the cycle cleared the selection

  // What the board hears of the stand-in bar and tutorial: the test picks the booster and says
  // whether the bar lets it fire; the cycle's clearing and the tutorial's steps are counted.
  struct Listener : BoardHost::PlainListener {
    PropsTest* test = nullptr;
    bool guide = false;
    int guideSteps = 0;
    int selectedBooster() override { return test->mSelectedId; }
    bool boosterMayFire() override { return test->mBarAllows; }
    void boosterApplied() override {
      test->mSelectedId = -1;
      ++test->mClearCount;
    }
    bool guideRunning() override { return guide; }
    void guideStepDone() override { ++guideSteps; }
  };
  Listener mListener;
  std::filesystem::path mDir;
  LevelData mRecord;
  std::optional<fztest::LogCapture> mLog;  // every test fails on a "missing resource" line in it
  RecordingHost mHost;
};

}  // namespace propstest
