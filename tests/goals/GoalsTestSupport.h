// Shared set-up of the goal, shuffle and creature tests: a headless director over the build's
// generated resources, a fresh store, a recording host, and boards written from a few lines of
// cell tokens so that each test states its board where it is used.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "values/LevelData.h"
#include "player/RecordingHost.h"

class Box;

namespace goalstest {

/// Collects the engine's log lines while alive.
using LogCapture = fztest::LogCapture;

class GoalsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes a map from rows of cell tokens, the top row first, and answers its path. A cell is
  /// one or more parts joined by '+':
  ///   r y b g p   jelly of that colour        R5 Y2 ...  bear of that colour with its number
  ///   n           peanut                      .          nothing placed (a random element)
  ///   #           hole                        o          pass-through hole
  ///   M           monster                     K          package     C  cowhide
  ///   S1..S4      sugar with layers           J          jam         s1 s2 syrup layers
  ///   w W         single / double right wall  t T        single / double top wall
  std::string writeBoard(const std::string& name, const std::vector<std::string>& rows);
  /// Opens the map as the current level with these goals, moves and shown elements.
  void openBoard(const std::string& path, const std::vector<Target>& targets, int moves,
                 const std::vector<ShowElem>& show = {{18, 1}});
  /// Runs frames of 1/60 s.
  static void tick(float seconds);
  /// A finger through the cells' centres, a frame after each step, lifted on the last unless
  /// `lift` is false.
  static void drag(const std::vector<std::pair<int, int>>& cells, bool lift = true);
  /// Runs frames until no cycle runs and the board takes touches; false after `limit` seconds.
  static bool settle(float limit = 60);
  /// Custom events of that name sent since the test began (a listener counts them).
  int eventCount(const std::string& name) const;
  void countEvent(const std::string& name);

  /// The types on the board, row by row from the top: "r" etc. as in writeBoard, "-" for none.
  static std::vector<std::string> boardLetters();
  static char letterOf(const Box* box);

  std::filesystem::path mDir;
  LevelData mRecord;
  std::vector<std::string> mMissingArr;  // "missing resource" log lines: every test fails on one
  RecordingHost mHost;
  std::map<std::string, int> mEventCount;
};

}  // namespace goalstest
