// A play in the real window under an X server, driven with the mouse and recorded with --record
// (tests/backend/record_under_xvfb.sh: level 12, three links, the donut booster, the pause dialog
// opened and closed), replays headless from an empty data folder to the board and state the
// window ended on, which the recording keeps at its end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BackendTestSupport.h"

namespace {

using backendtest::haveTool;
using backendtest::quote;


/// The last line of `text` that starts with `prefix`, without the prefix; "" when none.
std::string lastLine(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string line, found;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
  return found;
}

}  // namespace

TEST(RecordUnderXvfbTest, AWindowPlayRecordedWithTheMouseReplaysHeadless) {
  if (!haveTool("xvfb-run") || !haveTool("xdotool"))
    GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup installs them)";
  ASSERT_EQ(access(backendtest::programPath().c_str(), X_OK), 0) << "build the fizzlemoor target first";
  backendtest::TempDir dir;
  std::string script = std::string(FZ_SOURCE_DIR) + "/tests/backend/record_under_xvfb.sh";
  auto played = backendtest::runShell("xvfb-run -a -s '-screen 0 1280x1024x24' sh " + quote(script) + " " +
                                          quote(backendtest::programPath()) + " " + quote(dir.path()),
                                      dir);
  std::string programErr, record;
  fz::FileUtils::readFile(dir.file("program.err"), programErr);
  ASSERT_EQ(played.exitCode, 0) << played.out << played.err << "\nprogram:\n" << programErr;
  EXPECT_NE(played.out.find("exit 0"), std::string::npos) << played.out << programErr;
  ASSERT_TRUE(fz::FileUtils::readFile(dir.file("play.replay"), record));

  // What the window ended on, as the recording keeps it.
  const std::string board = lastLine(record, "# {\"rows\":"), state = lastLine(record, "# {\"canTouch\":");
  ASSERT_NE(board, "") << record;
  ASSERT_NE(state, "") << record;
  // The window's frames are real and uneven: they are kept as they were.
  EXPECT_NE(record.find("\nframe 0."), std::string::npos);
  EXPECT_NE(record.find("\nstart level 12\n"), std::string::npos);
  // Three moves made (from what the level gives) and one donut spent.
  auto movesOf = [](const std::string& s) {
    size_t at = s.find(",\"moves\":");
    return at == std::string::npos ? -1 : std::atoi(s.c_str() + at + 9);
  };
  auto opening = backendtest::runScript("start level 12\nwait 0.1\nstate\nquit\n", dir);
  ASSERT_EQ(opening.exitCode, 0) << opening.err;
  EXPECT_EQ(movesOf(state), movesOf(opening.out) - 3) << state;
  EXPECT_NE(state.find("\"props\":[3,2,3]"), std::string::npos) << state;

  auto replayed = backendtest::runShell("env -u DISPLAY " + quote(backendtest::programPath()) +
                                            " --headless --script " + quote(dir.file("play.replay")) +
                                            " --data-dir " + quote(dir.file("replay-data")),
                                        dir);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(lastLine(replayed.out, "{\"rows\":"), board);
  EXPECT_EQ(lastLine(replayed.out, "{\"canTouch\":"), state);
}
