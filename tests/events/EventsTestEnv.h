// Shared set-up of the event window tests: a resource folder of plain generated pictures (the
// sizes that layouts depend on made to measure) with small bitmap fonts and a TrueType font, a
// fresh store in a temporary writable directory, a frozen wall clock, a recording host, and
// helpers that run frames and tap as a finger would.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "player/RecordingHost.h"

namespace fz {
class Button;
class Node;
class Scene;
}  // namespace fz

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs frames of 1/60 s for the given virtual seconds.
  void run(float seconds);
  /// A finger down and up at a design point, with a frame after each.
  void tap(const fz::Vec2& point);
  /// Taps the centre of a node (world space).
  void tapNode(fz::Node* node);
  /// Runs an empty scene and answers it, for windows that only need a parent on screen.
  fz::Scene* runEmptyScene();
  /// Runs the scene (and a frame so it enters).
  void runScene(fz::Scene* scene);
  /// Custom events sent since the last call, by name.
  std::map<std::string, int> takeEvents();
  /// Sound effects played since the last call.
  std::vector<std::string> takeEffects();
  /// Host calls since the last take, as "method(a,b,c)" strings in order.
  std::vector<std::string> takeHostCalls();
  /// Closes and reopens the store as a new process would (profile reread).
  void restartStore();
  /// Sets a plain integer / flag in the store and flushes.
  void setPlain(const std::string& key, int value);
  void setFlag(const std::string& key, bool value);

  std::string mDir;
  std::string mDataDir;
  RecordingHost mHost;
  std::map<std::string, int> mEventCount;
  static std::string sResDir;

 private:
  static void buildResources(const std::string& dir);
};
