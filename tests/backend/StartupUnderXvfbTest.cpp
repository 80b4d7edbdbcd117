// The window's start-up as the budget bench times it (--startup-times), in an X server without a
// screen: the first frame is shown before the sound device is taken into use, the title becomes
// interactive after both and the run ends by itself; the store changes the launch made (kept back
// until the first frame) are in the file afterwards. No timing is asserted, only the order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BackendTestSupport.h"

namespace {

using backendtest::quote;

TEST(StartupUnderXvfbTest, FirstFrameThenSoundThenTheTitleAndTheLaunchIsStored) {
  if (!backendtest::haveTool("xvfb-run"))
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  backendtest::TempDir dir;
  auto r = backendtest::runShell("SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                     quote(backendtest::programPath()) + " --startup-times --data-dir " +
                                     quote(dir.file("data")) + " --res " + quote(FZ_RES_DIR),
                                 dir);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> order;
  std::vector<double> at;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("startup ", 0) != 0) continue;
    size_t eq = line.find("-at=");
    ASSERT_NE(eq, std::string::npos) << line;
    order.push_back(line.substr(8, eq - 8));
    at.push_back(std::stod(line.substr(eq + 4)));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"first-frame", "audio-ready", "title-interactive"})) << r.out;
  for (size_t i = 1; i < at.size(); ++i) EXPECT_LE(at[i - 1], at[i]) << order[i];
  std::string store;
  ASSERT_TRUE(fz::FileUtils::readFile(dir.file("data/store.kv"), store)) << "the launch's changes were not written";
  for (const char* key : {"isNewYearLayer", "isOnePlayNewYear", "newYearMaxLevel"})
    EXPECT_NE(store.find(std::string(" ") + key + " "), std::string::npos) << key << " missing from\n" << store;
}

}  // namespace
