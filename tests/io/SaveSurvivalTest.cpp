// Saves survive a kill: a child process flushes the store in a loop and is killed with SIGKILL at
// random moments; after each kill the store opens cleanly and holds the last value the child saw
// saved, or the one it was saving. Nothing is set aside and no temp file stays behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/io/KeyValueStore.h"
#include "tests/io/IoTestSupport.h"

using fz::KeyValueStore;

namespace {
[[noreturn]] void saveForever(const std::string& path, int reportFd) {
  KeyValueStore* store = KeyValueStore::getInstance();
  store->open(path);
  int n = store->getInt("n", 0);
  std::string padding(2000, 'p');  // a file of a few KB, so a kill can land mid-write
  while (true) {
    ++n;
    store->setInt("n", n);
    store->setString("padding", padding + std::to_string(n));
    if (!store->flush()) _exit(3);
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
  }
}
}  // namespace

TEST(SaveSurvivalTest, TwoHundredKillsDuringSavesLoseNothing) {
  fztest::TempDir dir;
  const std::string path = dir.file("store.kv");
  KeyValueStore* store = KeyValueStore::getInstance();
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> delayUs(0, 2000);
  store->closeForTests();
  store->open(path);
  store->setInt("n", 0);
  ASSERT_TRUE(store->flush());
  store->closeForTests();
  int lastSaved = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      saveForever(path, fds[1]);
    }
    close(fds[1]);
    // Once the child has saved at least once, the kill lands at a random moment of what follows.
    int first = 0;
    ASSERT_EQ(read(fds[0], &first, sizeof first), ssize_t(sizeof first));
    usleep(useconds_t(delayUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
    int reported = first, n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    close(fds[0]);
    if (reported) lastSaved = reported;

    store->closeForTests();
    ASSERT_TRUE(store->open(path)) << "the store was set aside after a kill";
    const int stored = store->getInt("n", 0);
    EXPECT_TRUE(stored == lastSaved || stored == lastSaved + 1) << stored << " after " << lastSaved;
    lastSaved = stored;
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"store.kv", "store.kv.prev"})) << "set-aside or temp files left";
    store->closeForTests();
  }
  EXPECT_GE(lastSaved, 200);
}
