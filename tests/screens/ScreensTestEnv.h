// Shared set-up of the front-end tests: a resource folder of generated pictures and a small
// bitmap font, a fresh store and writable directory, a frozen clock, a recording host, loads and
// HTTP answered at once, and helpers that run frames and tap buttons as a finger would.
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

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs frames of 1/60 s for the given virtual seconds.
  void run(float seconds);
  /// A finger down and up at a design point, with a frame after each.
  void tap(const fz::Vec2& point);
  /// A finger going down, moving by `delta` in steps, and lifting.
  void swipe(const fz::Vec2& from, const fz::Vec2& delta);
  /// Taps the centre of a node (in world space).
  void tapNode(fz::Node* node);
  /// The topmost button of the running scene showing that picture, or nullptr.
  fz::Button* findButton(const std::string& picture);
  /// Runs a scene as the running one (and a frame so it enters).
  void runScene(fz::Scene* scene);
  /// Custom events sent since the last call, by name.
  std::map<std::string, int> takeEvents();
  /// Sound effects played since the last call.
  std::vector<std::string> takeEffects();
  /// Names of the host methods called since the last call, in order.
  std::vector<std::string> takeHostMethods();
  /// True when a host call of that method and (int) first argument was made since the last take.
  bool hostCalled(const std::vector<RecordingHost::Call>& calls, const std::string& method, int firstArg) const;
  /// Closes and reopens the store, as a new process would (profile reread).
  void restartStore();
  void buildResources();
  /// Writes a picture of the given size into the resource folder under `name`.
  void writePicture(const std::string& name, int width, int height);
  /// A PNG file's bytes of the given size.
  static std::string pngBytes(int width, int height);

  std::string mDir;
  std::string mResDir;
  std::string mDataDir;
  RecordingHost mHost;
  std::map<std::string, int> mEventCount;
};
