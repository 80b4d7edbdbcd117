// Shared set-up of the move tests: a headless director, pictures for every name the board asks
// for (one small texture under all of them), empty sound files so played effects are recorded,
// map files written from a list of objects, a single-colour record so refills are predictable,
// and helpers that drag links through the real touch listener and let the board settle.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/BoardTestKit.h"
#include "level/BoardHost.h"
#include "values/LevelData.h"

class Box;
class GameMap;

namespace logictest {

/// One object of a map's "object" group, on a cell (row 0 at the bottom).
using MapObject = boardkit::MapObject;

using Cell = std::pair<int, int>;

class LogicTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes a map of cols x rows cells into the test's folder and opens it as the live board.
  void openMap(int cols, int rows, const std::vector<MapObject>& objects = {});
  /// The record the board draws from (set before openMap): map ids of the shown elements.
  void setShow(const std::vector<ShowElem>& show) { mRecord.setShowElements(show); }

  /// Replaces the element at (row, col) by a special element of effect 1, 2 or 3.
  Box* placeSpecial(int row, int col, int effect);
  /// Removes the element at (row, col) from the board (a hole in the model for refill tests).
  void removeBox(int row, int col);

  /// The centre of the cell's element (or of the cell), in design coordinates.
  static fz::Vec2 cellPoint(int row, int col);
  /// Finger down on the first cell, through the others (one frame each); lifted when `lift`.
  static void drag(const std::vector<Cell>& cells, bool lift = true);
  static void lift(const Cell& at);
  /// Runs frames until no cycle runs and touch is back; false after `limit` seconds.
  static bool settle(float limit = 120);
  /// Runs frames of 1/60 s.
  static void tick(float seconds);
  static GameMap* map();
  /// The element at the cell (nullptr when empty).
  static Box* box(int row, int col);
  /// Sound effects played since the last call.
  static std::vector<std::string> sounds();

  // What the board tells the test: a plain board's, with sound effects on whatever the profile
  // says. A test may give the board its own (set before openMap).
  struct Listener : BoardHost::PlainListener {
    bool soundEffectsOn() override { return true; }
  };

  LevelData mRecord;
  std::filesystem::path mDir;
  Listener mListener;
};

}  // namespace logictest
