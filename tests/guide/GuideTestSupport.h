// Shared set-up of the tutorial tests: a headless director over the build's generated resources,
// a fresh store and a recording host, the real level scene opened on a real tutorial level, and
// input sent through the director as a finger would (so the booster bar and the board both hear
// it).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "engine/base/Geometry.h"
#include "player/RecordingHost.h"

class NewGuide;
class Box;
namespace fz {
class EventListenerCustom;
class Node;
}  // namespace fz

namespace guidetest {

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Opens level n in the level scene (without its intro, as the harness does); false when the
  /// level cannot be built.
  bool openLevel(int n);
  /// The goals dialog's signal: the level scene makes the overlay. Answers the live overlay.
  NewGuide* showGuide();
  static void tick(float seconds);
  /// The middle of a cell's element (the cell's centre when it has none), on the screen.
  static fz::Vec2 cellPoint(int row, int col);
  /// A finger through the cells, a frame after each step, lifted on the last unless `lift` is false.
  static void drag(const std::vector<std::pair<int, int>>& cells, bool lift = true);
  static void tapAt(const fz::Vec2& point);
  /// The centre of a node on the screen.
  static fz::Vec2 centreOf(const fz::Node* node);
  /// Taps the overlay's next button; false when none is shown.
  static bool pressNext();
  /// Runs frames until no cycle runs and the board takes touches; false after `limit` seconds.
  static bool settle(float limit = 60);
  static NewGuide* guide();
  /// The words on the balloon ("" when none is shown).
  static std::string shownText();
  static Box* boxAt(int row, int col);
  int clearCount() const { return mClearCount; }

  /// Every test fails on a "missing resource" log line; the capture ends here.
  void failOnMissingResources();

  std::filesystem::path mDir;
  std::optional<fztest::LogCapture> mLog;  // the log lines of the running test
  RecordingHost mHost;
  int mClearCount = 0;
  fz::EventListenerCustom* mClearListener = nullptr;
};

}  // namespace guidetest
