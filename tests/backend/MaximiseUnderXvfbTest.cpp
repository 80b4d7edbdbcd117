// The real window maximised and restored by a window manager while level 5 and its tutorial are
// open, and again with the pause dialog open: at every size the open screen stays whole in the
// window; the mouse reaches the tutorial's Next (maximised), the board (restored), the pause
// button (maximised) and the pause dialog opened maximised (restored); the back key still opens
// and closes the pause dialog. The run's recording has the window's sizes.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>
#include <string>
#include <vector>

#include "BackendTestSupport.h"

namespace {

using backendtest::haveTool;
using backendtest::quote;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
};

TEST(MaximiseUnderXvfbTest, TheLevelAndItsDialogsFollowTheWindow) {
  if (!haveTool("xvfb-run") || !haveTool("xdotool") || !haveTool("openbox"))
    GTEST_SKIP() << "xvfb-run, xdotool or openbox (the window manager that maximises) is not installed";
  ASSERT_EQ(access(backendtest::programPath().c_str(), X_OK), 0) << "build the fizzlemoor target first";
  backendtest::TempDir dir;
  std::string script = std::string(FZ_SOURCE_DIR) + "/tests/backend/maximise_under_xvfb.sh";
  auto r = backendtest::runShell("xvfb-run -a -s '-screen 0 1280x1024x24' sh " + quote(script) + " " +
                                     quote(backendtest::programPath()) + " " + quote(dir.path()),
                                 dir);
  if (r.exitCode == 77) GTEST_SKIP() << "no window manager";
  std::string programErr;
  fz::FileUtils::readFile(dir.file("program.err"), programErr);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err << "\nprogram:\n" << programErr;

  std::vector<std::pair<int, int>> sizes;
  std::vector<rapidjson::Document> states;
  int layouts = 0;
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    int w = 0, h = 0;
    if (std::sscanf(line.c_str(), "geometry %d %d", &w, &h) == 2) sizes.emplace_back(w, h);
    if (line.rfind("{\"layout\"", 0) == 0) {
      // Every window's frame and every button lies in the area the window shows.
      rapidjson::Document doc;
      doc.Parse(line.c_str());
      ASSERT_FALSE(doc.HasParseError()) << line;
      ASSERT_TRUE(doc.HasMember("screen")) << line;
      const auto& s = doc["screen"].GetArray();
      Box screen{s[0].GetFloat(), s[1].GetFloat(), s[2].GetFloat(), s[3].GetFloat()};
      EXPECT_EQ(screen.w, 720) << "the screens keep their 9:16 layout in every window";
      for (const auto& e : doc["layout"].GetArray()) {
        std::string kind = e["kind"].GetString();
        if (kind != "frame" && kind != "button") continue;
        const auto& b = e["box"].GetArray();
        Box box{b[0].GetFloat(), b[1].GetFloat(), b[2].GetFloat(), b[3].GetFloat()};
        EXPECT_TRUE(box.x >= screen.x - 1.5f && box.y >= screen.y - 1.5f && box.x + box.w <= screen.w + 1.5f &&
                    box.y + box.h <= screen.h + 1.5f)
            << "layout " << layouts << ": " << e["owner"].GetString() << " " << kind << " "
            << (e["picture"].IsString() ? e["picture"].GetString() : "") << " is off the screen";
      }
      ++layouts;
    }
    if (line.rfind("{\"canTouch\"", 0) == 0 || line.find("\"scene\":") != std::string::npos) {
      if (line.find("\"guide\":") == std::string::npos) continue;
      states.emplace_back();
      states.back().Parse(line.c_str());
      ASSERT_FALSE(states.back().HasParseError()) << line;
    }
  }
  ASSERT_EQ(sizes.size(), 4u) << r.out;
  EXPECT_GT(sizes[0].first, sizes[0].second) << "maximised on the landscape screen";
  EXPECT_EQ(sizes[1], std::make_pair(477, 848)) << "restored";
  EXPECT_GT(sizes[2].first, sizes[2].second);
  EXPECT_EQ(sizes[3], std::make_pair(477, 848));
  EXPECT_EQ(layouts, 4);
  // The run's recording changes its size where the window did, so that a replay lays the screens
  // made after each change out as the window did.
  std::string recording;
  fz::FileUtils::readFile(dir.file("run.replay"), recording);
  size_t from = 0;
  for (const auto& [w, h] : sizes) {
    const std::string line = "\nresize " + std::to_string(w) + " " + std::to_string(h) + "\n";
    size_t at = recording.find(line, from);
    EXPECT_NE(at, std::string::npos) << "no" << line << "in the recording after byte " << from;
    if (at != std::string::npos) from = at + 1;
  }

  ASSERT_EQ(states.size(), 7u) << r.out;
  auto guideStep = [](const rapidjson::Document& s) { return s["guide"].IsObject() ? s["guide"]["step"].GetInt() : -1; };
  auto dialogs = [](const rapidjson::Document& s) {
    std::string out;
    for (const auto& d : s["dialogs"].GetArray()) out += std::string(d.GetString()) + " ";
    return out;
  };
  EXPECT_EQ(guideStep(states[0]), 1) << "Next, clicked in the maximised window, moves the tutorial on";
  EXPECT_EQ(guideStep(states[1]), 2) << "the link dragged in the restored window is played";
  EXPECT_EQ(states[1]["moves"].GetInt(), states[0]["moves"].GetInt() - 1);
  EXPECT_TRUE(states[2]["guide"].IsNull()) << "the tutorial's last Next ends it";
  EXPECT_EQ(dialogs(states[3]), "PauseDialog ") << "the pause button is reached in the maximised window";
  EXPECT_EQ(dialogs(states[4]), "") << "Resume of the dialog opened maximised is reached once restored";
  EXPECT_EQ(dialogs(states[5]), "PauseDialog ") << "Escape opens the pause dialog";
  EXPECT_EQ(dialogs(states[6]), "") << "and closes it";
  EXPECT_STREQ(states[6]["scene"].GetString(), "GameScene");
}

}  // namespace
