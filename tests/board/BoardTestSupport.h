// Shared set-up of the board tests: a headless director, a resource folder made for the test with
// a small sprite sheet and picture files holding every name the board asks for (a name can be
// left out to see how the board copes), map files written from a few lines, and a current level
// record the random elements are drawn from.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../support/BoardTestKit.h"
#include "../support/LogCapture.h"
#include "values/LevelData.h"

namespace boardtest {

/// Collects the engine's log lines while alive.
using LogCapture = fztest::LogCapture;

/// One object of a map's "object" group, placed on a cell as Tiled places tile objects (its
/// bottom edge on the bottom of the cell's tile row).
using MapObject = boardkit::MapObject;

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes a map of cols x rows cells with the objects into the test's folder; returns its path.
  std::string writeMap(const std::string& name, int cols, int rows, const std::vector<MapObject>& objects,
                       bool withObjectGroup = true);
  /// Makes `record` the current level's record.
  void setRecord(const std::vector<ShowElem>& show, const std::vector<Target>& targets = {},
                 int moves = 20);
  /// Opens a board in a plain scene; ASSERTs that it opened.
  void openBoard(const std::string& mapPath);
  /// The picture names of every child of the board node that shows `name`.
  static int countBoardSprites(const std::string& name);
  /// Runs frames of 1/60 s.
  static void tick(float seconds);

  /// Names left out of the resources made by SetUp (set before calling SetUp again).
  std::set<std::string> mMissingArr;
  std::filesystem::path mDir;
  LevelData mRecord;

  void makeResources();
};

/// Every name the board's sheets hold in the test resources.
std::vector<std::string> sheetFrameNames();
/// Every name the test resources hold as its own image file.
std::vector<std::string> imageFileNames();

}  // namespace boardtest
