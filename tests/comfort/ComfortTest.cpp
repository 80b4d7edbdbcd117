// The two comfort switches through the real program, headless: "Quick celebrations" lets a tap
// skip the goals-complete banner, the move rewards and the win dialog's stars with the same stars
// and stored values as the whole celebration; "Reduced motion" puts dialogs in place without the
// drop-in and squash. (That it changes no rule is the golden table's reduced-motion sample.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {
using flowrun::has;
using flowrun::RunResult;

class ComfortTest : public flowrun::FlowTest<> {
 public:
  ComfortTest() : FlowTest("comfort") {}
};

// Level 1 won by two red links with 23 moves left, then two taps: during the banner and during
// the move rewards' marks.
std::string winScript(bool quick, const std::string& after) {
  return std::string("setstore IsHaveGuide1 true\n") + (quick ? "setstore is_quick_celebrate 1\n" : "") +
         "wait 3\nplay 1\nwait 9\n"
         "link 0,1 1,0 2,1 1,2 1,3 2,3\nsettle\nlink 3,3 2,3 2,4 2,5 2,6 1,6\nsettle\n"
         "tap 360 300\nwait 0.1\ntap 360 300\nwait 0.1\nstate\n" +
         after + "quit\n";
}

std::vector<std::string> linesWith(const RunResult& r, const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& l : r.lines)
    if (has(l, part)) out.push_back(l);
  return out;
}

/// Boxes of the given picture in a `layout` line that are drawn larger than nothing.
int grownPictures(const std::string& layout, const std::string& picture) {
  int n = 0;
  const std::string tag = "\"picture\":\"" + picture + "\",\"box\":[";
  for (size_t at = layout.find(tag); at != std::string::npos; at = layout.find(tag, at + 1)) {
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(layout.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) == 4 && w > 1 && h > 1) ++n;
  }
  return n;
}

/// The box text of the first frame entry of `owner` in a `layout` line.
std::string frameBox(const std::string& layout, const std::string& owner) {
  size_t at = layout.find("{\"owner\":\"" + owner + "\",\"kind\":\"frame\"");
  if (at == std::string::npos) return "";
  at = layout.find("\"box\":", at);
  return layout.substr(at, layout.find(']', at) - at);
}

}  // namespace

TEST_F(ComfortTest, QuickCelebrationsReachTheWinDialogAtOnceWithTheSameResult) {
  const std::string stored = "wait 20\nstate\nstore level_star_num_0\nstore userConjianLife\nstore coin_num\n"
                             "store life_num\nstore UserGuobenciLevel\n";
  RunResult slow = runText("slow", winScript(false, stored));
  RunResult quick = runText("quick", winScript(true, stored));
  ASSERT_EQ(slow.exitCode, 0);
  ASSERT_EQ(quick.exitCode, 0);
  std::vector<std::string> slowStates = linesWith(slow, "\"dialogs\":"), quickStates = linesWith(quick, "\"dialogs\":");
  ASSERT_EQ(slowStates.size(), 2u);
  ASSERT_EQ(quickStates.size(), 2u);
  // Right after the two taps: the win dialog with the switch on, the celebration still running without.
  EXPECT_TRUE(has(quickStates[0], "\"dialogs\":[\"WinDialog\"]")) << quickStates[0].substr(0, 300);
  EXPECT_FALSE(has(slowStates[0], "WinDialog")) << slowStates[0].substr(0, 300);
  EXPECT_TRUE(has(slowStates[1], "\"dialogs\":[\"WinDialog\"]"));
  // The same stars, life, coins and stored values either way.
  EXPECT_EQ(linesWith(quick, "{\"key\":"), linesWith(slow, "{\"key\":"));
  EXPECT_TRUE(has(linesWith(quick, "level_star_num_0")[0], "\"value\":3"));
  for (const char* f : {"\"coins\":", "\"lives\":", "\"outcome\":", "\"stars\":"}) {
    auto value = [f](const std::string& s) {
      size_t at = s.find(f);
      return at == std::string::npos ? std::string() : s.substr(at, s.find(',', at) - at);
    };
    EXPECT_EQ(value(quickStates[1]), value(slowStates[1])) << f;
  }
}

TEST_F(ComfortTest, QuickCelebrationsLetATapShowEveryStarAtOnce) {
  // The two taps brought the win dialog (with the switch on); one more tap over the dim ends the stars.
  const std::string look = "tap 360 1250\nlayout\n";
  RunResult quick = runText("stars", winScript(true, look));
  ASSERT_EQ(quick.exitCode, 0);
  std::vector<std::string> layouts = linesWith(quick, "{\"layout\":");
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(grownPictures(layouts[0], "win_star.png"), 3) << layouts[0];
  // Without that tap the stars are still growing in one by one at this moment.
  RunResult waiting = runText("stars-waiting", winScript(true, "wait 0.016\nlayout\n"));
  std::vector<std::string> early = linesWith(waiting, "{\"layout\":");
  ASSERT_EQ(early.size(), 1u);
  EXPECT_LT(grownPictures(early[0], "win_star.png"), 3) << early[0];
}

TEST_F(ComfortTest, ReducedMotionPutsThePauseDialogInPlaceWithoutDropOrSquash) {
  struct Case {
    bool reduced;
    bool sameBoxes;  // the window's box at 0.1 s is its box at rest
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    const std::string script = std::string("setstore IsHaveGuide1 true\n") +
                               (c.reduced ? "setstore is_reduce_motion 1\n" : "") +
                               "level 1\nwait 9\npress btn_pause.png\nwait 0.1\nlayout\nwait 0.25\nlayout\n"
                               "wait 2\nlayout\nsettings\nquit\n";
    RunResult r = runText(c.reduced ? "reduced" : "full", script);
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> layouts = linesWith(r, "{\"layout\":");
    ASSERT_EQ(layouts.size(), 3u);
    const std::string rest = frameBox(layouts[2], "PauseDialog");
    ASSERT_NE(rest, "") << layouts[2];
    EXPECT_EQ(frameBox(layouts[0], "PauseDialog") == rest && frameBox(layouts[1], "PauseDialog") == rest,
              c.sameBoxes)
        << "reduced " << c.reduced << ": " << frameBox(layouts[0], "PauseDialog") << " / "
        << frameBox(layouts[1], "PauseDialog") << " / " << rest;
    EXPECT_TRUE(has(linesWith(r, "{\"settings\":")[0], c.reduced ? "\"reducedMotion\":true" : "\"reducedMotion\":false"));
  }
}

// The "Battery saver" switch in the pause dialog: a tap stores it and the director draws ambient
// animations 20 times a second from then on; a second tap brings 30 back.
TEST_F(ComfortTest, BatterySaverSwitchInThePauseDialogLowersTheAmbientFrameRate) {
  RunResult r = runText("saver",
                        "setstore IsHaveGuide1 true\nlevel 1\nwait 9\npress btn_pause.png\nwait 2\nsettings\n"
                        "press btn_saver.png\nwait 0.2\nsettings\nstore is_battery_saver\npress btn_saver.png\n"
                        "wait 0.2\nsettings\nquit\n");
  ASSERT_EQ(r.exitCode, 0);
  std::vector<std::string> settings = linesWith(r, "{\"settings\":");
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_TRUE(has(settings[0], "\"batterySaver\":false,\"ambientFrameRate\":30")) << settings[0];
  EXPECT_TRUE(has(settings[1], "\"batterySaver\":true,\"ambientFrameRate\":20")) << settings[1];
  EXPECT_TRUE(has(settings[2], "\"batterySaver\":false,\"ambientFrameRate\":30")) << settings[2];
}
