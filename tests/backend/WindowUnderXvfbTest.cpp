// The real window in an X server without a screen: it opens with its title and size, a click
// reaches a touch listener at the design point under the mouse (before and after a resize), Escape
// and Backspace reach the back-key listener, the keys that play without a finger reach it as
// the engine's keys, losing the focus sends the game to the background
// (where clicks go unheard) and regaining it brings it back, and what the window shows is not blank.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "BackendTestSupport.h"

namespace {

using backendtest::haveTool;
using backendtest::quote;


TEST(WindowUnderXvfbTest, ClicksKeysAndPicture) {
  if (!haveTool("xvfb-run") || !haveTool("xdotool"))
    GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup installs them)";
  ASSERT_EQ(access(backendtest::programPath().c_str(), X_OK), 0) << "build the fizzlemoor target first";
  backendtest::TempDir dir;
  std::string script = std::string(FZ_SOURCE_DIR) + "/tests/backend/window_under_xvfb.sh";
  auto r = backendtest::runShell("xvfb-run -a -s '-screen 0 1280x1024x24' sh " + quote(script) + " " +
                                     quote(backendtest::programPath()) + " " + quote(dir.path()),
                                 dir);
  std::string probe, programErr;
  fz::FileUtils::readFile(dir.file("probe.log"), probe);
  fz::FileUtils::readFile(dir.file("program.err"), programErr);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err << "\nprobe:\n" << probe << "\nprogram:\n" << programErr;

  // Expected design points: the window shows the full design height, so a window point (x, y)
  // is (x, height - y) * 1280 / height.
  std::vector<std::pair<float, float>> expected;
  std::istringstream steps(r.out);
  std::string word;
  float width = 0, height = 0;
  bool firstGeometry = true;
  while (steps >> word) {
    if (word == "geometry") {
      steps >> width >> height;
      if (firstGeometry) {
        EXPECT_EQ(width, 477);
        EXPECT_EQ(height, 848);
        firstGeometry = false;
      } else {
        // Dragged to 400 x 640, the window takes the design's 9:16 shape again.
        EXPECT_EQ(width, 360);
        EXPECT_EQ(height, 640);
      }
    } else if (word == "click") {
      float x = 0, y = 0;
      steps >> x >> y;
      ASSERT_GT(height, 0);
      expected.emplace_back(x * 1280 / height, (height - y) * 1280 / height);
    }
  }
  ASSERT_EQ(expected.size(), 3u) << r.out;

  std::vector<std::pair<float, float>> began;
  std::istringstream lines(probe);
  std::string line;
  int backPressed = 0;
  std::string transitions;  // "b" background, "f" foreground, "t" touch began, in order
  while (std::getline(lines, line)) {
    float x = 0, y = 0;
    if (std::sscanf(line.c_str(), "probe touch began %f %f", &x, &y) == 2) {
      began.emplace_back(x, y);
      transitions += 't';
    }
    if (line == "probe key 6 pressed") ++backPressed;
    if (line == "probe background") transitions += 'b';
    if (line == "probe foreground") transitions += 'f';
  }
  EXPECT_EQ(transitions, "ttbft") << "the click in the background must go unheard\n" << probe;
  ASSERT_EQ(began.size(), 3u) << probe;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(began[i].first, expected[i].first, 0.6f) << "click " << i;
    EXPECT_NEAR(began[i].second, expected[i].second, 0.6f) << "click " << i;
  }
  EXPECT_EQ(backPressed, 2) << "Escape and Backspace are the back key\n" << probe;
  // Right, Space, keypad 7, Tab and Delete as the engine's keys, each pressed and released.
  for (int code : {102, 59, 126, 100, 105}) {
    const std::string key = "probe key " + std::to_string(code);
    EXPECT_NE(probe.find(key + " pressed\n"), std::string::npos) << key << "\n" << probe;
    EXPECT_NE(probe.find(key + " released\n"), std::string::npos) << key << "\n" << probe;
  }

  fz::Image shot;
  ASSERT_TRUE(backendtest::readPng(dir.file("window.png"), shot));
  EXPECT_EQ(shot.width, 477);
  EXPECT_EQ(shot.height, 848);
  EXPECT_GT(backendtest::countColours(shot), 10u) << "the window shows a blank picture";
}

}  // namespace
