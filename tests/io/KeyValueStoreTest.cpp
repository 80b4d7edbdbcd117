#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "tests/io/IoTestSupport.h"

using fz::KeyValueStore;
using fztest::LogCapture;
using fztest::TempDir;

namespace {
// The result of readFile is dropped, so a failed read shows up just as unexpected contents in the
// caller's comparison.
std::string readAll(const std::string& path) {
  std::string s;
  fz::FileUtils::readFile(path, s);
  return s;
}
// The stream is a temporary, destroyed at the end of the statement, so the data is written out
// before the function returns. An existing file is truncated, and binary mode keeps the bytes as
// given.
void writeRaw(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// Teardown runs before the members are destroyed, so the store is closed while its directory still
// exists.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { store->closeForTests(); }
  KeyValueStore* store = KeyValueStore::getInstance();
  TempDir dir;
};
}  // namespace

TEST_F(KeyValueStoreTest, ValuesSurviveARestartExactly) {
  const std::string path = dir.file("store.kv");
  ASSERT_TRUE(store->open(path));
  // Gathers bytes a line-based text format could mangle: line breaks, quotes, a backslash, UTF-8,
  // 0xFF (not valid in UTF-8) and trailing spaces. The NUL is added as a one-character string
  // because a NUL inside a literal would end the text there.
  const std::string awkward = std::string("line one\nline \"two\"\r\n\ttab \\ back ") + "\xC3\xA9\xFF" +
                              std::string(1, '\0') + "end  ";
  store->setString("text", awkward);
  store->setString("empty", "");
  store->setString("key with spaces\n", "v");
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int, so its
  // negation would have a wider type.
  store->setInt("neg", -2147483647 - 1);
  store->setInt("max", 2147483647);
  store->setInt("zero", 0);
  store->setBool("on", true);
  store->setBool("off", false);
  ASSERT_TRUE(store->flush());

  store->closeForTests();
  // Proves that closing emptied the memory; otherwise the checks below could pass without the file
  // being read.
  EXPECT_FALSE(store->hasKey("text"));
  ASSERT_TRUE(store->open(path));
  EXPECT_EQ(store->getString("text"), awkward);
  EXPECT_TRUE(store->hasKey("empty"));
  // The default differs from the stored value here and for "zero" and "off", so a lost key cannot
  // pass for an empty, 0 or false value.
  EXPECT_EQ(store->getString("empty", "def"), "");
  EXPECT_EQ(store->getString("key with spaces\n"), "v");
  EXPECT_EQ(store->getInt("neg"), -2147483647 - 1);
  EXPECT_EQ(store->getInt("max"), 2147483647);
  EXPECT_TRUE(store->hasKey("zero"));
  EXPECT_EQ(store->getInt("zero", 7), 0);
  EXPECT_TRUE(store->getBool("on"));
  EXPECT_FALSE(store->getBool("off", true));
  EXPECT_EQ(store->getInt("missing", 42), 42);
}

TEST_F(KeyValueStoreTest, SettersDoNotWriteUntilFlush) {
  const std::string path = dir.file("store.kv");
  store->open(path);
  store->setInt("coins", 5);
  // Neither opening nor setting creates the file.
  EXPECT_FALSE(std::filesystem::exists(path));
  store->flush();
  // The flush stored 5. The change to 6 and the removal stay in memory and are lost at the close,
  // so the reopened store answers 5 again.
  store->setInt("coins", 6);
  store->removeKey("coins");
  store->closeForTests();
  store->open(path);
  EXPECT_EQ(store->getInt("coins"), 5);
}

TEST_F(KeyValueStoreTest, ConversionsBetweenTypes) {
  store->open(dir.file("s.kv"));
  store->setString("num", "12");
  store->setString("word", "abc");
  store->setString("yes", "true");
  store->setInt("i", 3);
  store->setBool("b", true);
  EXPECT_EQ(store->getInt("num"), 12);
  // Text that is no number yields the caller's default, here -1, and not 0.
  EXPECT_EQ(store->getInt("word", -1), -1);
  EXPECT_TRUE(store->getBool("yes"));
  EXPECT_TRUE(store->getBool("i"));
  EXPECT_EQ(store->getInt("b"), 1);
  EXPECT_EQ(store->getString("i"), "3");
  EXPECT_EQ(store->getString("b"), "true");
}

TEST_F(KeyValueStoreTest, FileIsOwnerOnlyAndNoTempFileIsLeft) {
  const std::string path = dir.file("store.kv");
  store->open(path);
  store->setInt("a", 1);
  ASSERT_TRUE(store->flush());
  store->setInt("a", 2);
  ASSERT_TRUE(store->flush());
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"store.kv", "store.kv.prev"}));
}

// A write that fails half-way (file size limit, a full disk behaves the same) must leave the old
// file as it was and no temp file behind.
TEST_F(KeyValueStoreTest, FailedFlushKeepsThePreviousFile) {
  const std::string path = dir.file("store.kv");
  store->open(path);
  store->setInt("a", 1);
  ASSERT_TRUE(store->flush());
  const std::string before = readAll(path);
  store->setString("big", std::string(4096, 'x'));

  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 1024;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok;
  size_t lines;
  {
    LogCapture log;
    ok = store->flush();
    lines = log.count();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(lines, 1u);
  EXPECT_EQ(readAll(path), before);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"store.kv", "store.kv.prev"}));
}

TEST_F(KeyValueStoreTest, FlushIntoAReadOnlyDirectoryFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  const std::string path = dir.file("store.kv");
  store->open(path);
  store->setInt("a", 1);
  ASSERT_TRUE(store->flush());
  const std::string before = readAll(path);
  store->setInt("a", 2);
  // Without the write bit no file can be created or renamed in the directory, while the existing
  // store stays readable for the comparison.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  LogCapture log;
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(log.count(), 1u);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(readAll(path), before);
}

TEST_F(KeyValueStoreTest, FlushUnderAFileFails) {
  // A regular file used as a path component makes creation fail whatever the user's rights, so
  // this case also works for root, unlike the read-only directory.
  const std::string blocker = dir.file("notadir");
  writeRaw(blocker, "x");
  store->open(blocker + "/store.kv");
  store->setInt("a", 1);
  LogCapture log;
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(log.count(), 1u);
  EXPECT_EQ(readAll(blocker), "x");
}

// Held flushes: nothing reaches the file until the last hold closes, which writes once with every
// change; a hold with no flush asked for writes nothing; a failed held write is reported then.
TEST_F(KeyValueStoreTest, HeldFlushesAreWrittenOnceWhenTheLastHoldCloses) {
  const std::string path = dir.file("store.kv");
  store->open(path);
  store->holdFlushes();
  store->holdFlushes();
  store->setInt("coins", 5);
  // A held flush reports true although nothing has been written; the real outcome comes from the
  // release that closes the last hold.
  EXPECT_TRUE(store->flush());
  store->setBool("music", false);
  EXPECT_TRUE(store->flush());
  // Two holds are open, so this release goes from two to one and must not write. The next one
  // reaches zero and does.
  EXPECT_TRUE(store->releaseFlushes());
  EXPECT_FALSE(std::filesystem::exists(path)) << "an inner release wrote the file";
  EXPECT_TRUE(store->releaseFlushes());
  store->closeForTests();
  store->open(path);
  EXPECT_EQ(store->getInt("coins"), 5);
  EXPECT_FALSE(store->getBool("music", true));

  const std::string before = readAll(path);
  store->holdFlushes();
  store->setInt("coins", 6);  // changed but never flushed: stays in memory only, as without a hold
  EXPECT_TRUE(store->releaseFlushes());
  EXPECT_EQ(readAll(path), before);
  EXPECT_TRUE(store->releaseFlushes());  // an unmatched release is nothing
  store->flush();  // flushes write at once again
  EXPECT_NE(readAll(path), before);

  const std::string blocker = dir.file("notadir");
  writeRaw(blocker, "x");
  // Opens another path without closing first, so the store moves from the good file to one that
  // cannot be written.
  store->open(blocker + "/store.kv");
  store->holdFlushes();
  store->setInt("a", 1);
  EXPECT_TRUE(store->flush());
  // Capture starts after the held flush, so both counted lines come from the release.
  LogCapture log;
  EXPECT_FALSE(store->releaseFlushes());
  EXPECT_EQ(log.count(), 2u);  // the write's own line and the held changes' line
}

TEST_F(KeyValueStoreTest, FlushWithoutOpenFails) {
  LogCapture log;
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(log.count(), 1u);
}

// Every kind of damage must be noticed, set aside (not overwritten later) and give an empty store.
TEST_F(KeyValueStoreTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
  const std::string path = dir.file("store.kv");
  store->open(path);
  store->setString("name", "value with\nnewline");
  store->setInt("coins", 100);
  store->flush();
  const std::string good = readAll(path);
  store->closeForTests();

  std::string flipped = good;
  // Turns 100 into 900, which is still a well-formed integer, so the damage can be noticed only by
  // checking the contents as a whole.
  flipped[good.find("100")] = '9';
  // Puts a well-formed entry just before the end line and leaves that line as it was, so it no
  // longer matches what precedes it.
  std::string extraLine = good.substr(0, good.find("end ")) + "i x 1\n" + good.substr(good.find("end "));
  struct Case { const char* what; std::string text; };
  const std::vector<Case> cases = {
      {"truncated in an entry", good.substr(0, good.size() / 2)},
      {"truncated before the end line", good.substr(0, good.find("end "))},
      {"end line cut", good.substr(0, good.size() - 3)},
      {"value changed", flipped},
      {"entry added without checksum", extraLine},
      {"garbage", "\x89PNG\r\n\x1a\n garbage"},
      {"empty", ""},
      {"trailing bytes", good + "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A directory per case means the listing holds just the file set aside from this case.
    TempDir d;
    const std::string p = d.file("store.kv");
    writeRaw(p, c.text);
    LogCapture log;
    // False means the old contents were not loaded; the store is nevertheless open and usable, as
    // the steps below show.
    EXPECT_FALSE(store->open(p));
    EXPECT_EQ(log.count(), 1u);
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(store->getInt("coins", -1), -1);
    auto names = d.list();
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 tests for a prefix, so whatever follows "corrupt-" is left open.
    EXPECT_EQ(names[0].rfind("store.kv.corrupt-", 0), 0u) << names[0];
    EXPECT_EQ(readAll(d.file(names[0])), c.text);
    // The store keeps working at the same path.
    store->setInt("coins", 1);
    EXPECT_TRUE(store->flush());
    store->closeForTests();
    // True this time: the flush put a valid file where the damaged one had been.
    EXPECT_TRUE(store->open(p));
    EXPECT_EQ(store->getInt("coins"), 1);
    store->closeForTests();
  }
}

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
  LogCapture log;
  // A missing file counts as success, unlike a damaged one, so a first start is not reported as a
  // loss.
  EXPECT_TRUE(store->open(dir.file("none.kv")));
  EXPECT_EQ(log.count(), 0u);
  EXPECT_FALSE(store->hasKey("x"));
}

// A FIFO at the store's path used to block the start for ever in open(); a FIFO or a folder there
// is set aside like a damaged file and the store starts empty and writable.
TEST_F(KeyValueStoreTest, AStoreThatIsNotARegularFileIsSetAside) {
  struct Case { const char* what; void (*make)(const std::string&); };
  const Case cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const std::string& p) { ASSERT_TRUE(std::filesystem::create_directory(p)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    const std::string p = d.file("store.kv");
    // A failed ASSERT inside make returns from the lambda alone, and the test goes on to the
    // checks below.
    c.make(p);
    LogCapture log;
    EXPECT_FALSE(store->open(p));
    EXPECT_EQ(log.count(), 1u);
    auto names = d.list();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("store.kv.corrupt-", 0), 0u) << names[0];
    store->setInt("coins", 1);
    EXPECT_TRUE(store->flush());
    store->closeForTests();
    EXPECT_TRUE(store->open(p));
    EXPECT_EQ(store->getInt("coins"), 1);
    store->closeForTests();
  }
}

// Temp files of killed saves are removed at the next open; those of a live process, and files that
// only look similar, are kept.
TEST_F(KeyValueStoreTest, TempFilesOfKilledSavesAreRemovedAtOpen) {
  const std::string p = dir.file("store.kv");
  store->open(p);
  store->setInt("coins", 7);
  ASSERT_TRUE(store->flush());
  store->closeForTests();
  // A pid that cannot be running: above the kernel's pid limit.
  for (int i = 0; i < 99; ++i) writeRaw(p + ".tmp-" + std::to_string(i) + "-2147483000", "half a save");
  // A leftover bearing this process's own pid is expected to go although the process is alive: it
  // is absent from the list below.
  writeRaw(p + ".tmp-3-" + std::to_string(long(getpid())), "ours");
  writeRaw(p + ".tmp-4-1", "init is alive");  // pid 1 always exists
  // The pid is as dead as those above, but the name belongs to another store file, so opening this
  // one must leave it.
  writeRaw(dir.file("other.kv.tmp-1-2147483000"), "another file's");
  writeRaw(p + ".tmp-notes", "not a temp name");
  EXPECT_TRUE(store->open(p));
  EXPECT_EQ(store->getInt("coins"), 7);
  // list() sorts the names, so the expected ones stand in sorted order.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"other.kv.tmp-1-2147483000", "store.kv", "store.kv.tmp-4-1",
                                                   "store.kv.tmp-notes"}));
}

// The store never writes what it would refuse to read: a value that would take the file over the
// reader's limit is refused when set, with one log line, and the profile around it is kept (a
// 12.7 MB value, escaped to 16.9 MB, made the next start set the whole store aside).
TEST_F(KeyValueStoreTest, AValueThatWouldMakeTheStoreUnreadableIsRefusedWhenSet) {
  const std::string path = dir.file("store.kv");
  ASSERT_TRUE(store->open(path));
  store->setInt("coin_num", 777);
  store->setString("PIC", "http://x.test/small.png");
  // Bytes below 0x21 are written as four: 5 MiB of them make 20 MiB.
  const std::string big(5u << 20, '\x01');
  {
    LogCapture log;
    store->setString("PIC", big);
    EXPECT_EQ(log.count(), 1u);
  }
  EXPECT_EQ(store->getString("PIC"), "http://x.test/small.png") << "the refused value kept the old one";
  // Values that together stay within the limit are taken; the one that would cross it is not.
  store->setString("a", std::string(8u << 20, 'a'));
  store->setString("b", std::string(8u << 20, 'b'));
  EXPECT_TRUE(store->hasKey("a"));
  EXPECT_FALSE(store->hasKey("b"));
  store->removeKey("a");
  store->setString("b", std::string(8u << 20, 'b'));
  EXPECT_TRUE(store->hasKey("b"));
  ASSERT_TRUE(store->flush());
  EXPECT_LE(readAll(path).size(), size_t(16u << 20));
  store->closeForTests();
  EXPECT_TRUE(store->open(path)) << "the store written reads back";
  EXPECT_EQ(store->getInt("coin_num"), 777);
}

// One damaged byte cost the whole profile: the file a save replaces is kept as the previous
// generation, and a store that does not read back falls back to it with one log line, so a bad
// write or a bad sector costs at most the last save. Line ends turned into CRLF lose nothing.
TEST_F(KeyValueStoreTest, ADamagedStoreFallsBackToThePreviousGeneration) {
  const std::string path = dir.file("store.kv");
  auto saveTwice = [&] {
    store->closeForTests();
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".prev");
    ASSERT_TRUE(store->open(path));
    store->setInt("coin_num", 777);
    store->setInt("max_level", 50);
    ASSERT_TRUE(store->flush());
    store->setInt("coin_num", 780);  // the last save
    ASSERT_TRUE(store->flush());
    store->closeForTests();
  };
  struct Case { const char* what; std::function<std::string(std::string)> damage; int coins; };
  const Case cases[] = {
      {"one flipped bit", [](std::string t) { t[t.size() / 2] ^= 0x04; return t; }, 777},
      {"cut short", [](std::string t) { return t.substr(0, t.size() - 5); }, 777},
      {"CRLF line ends", [](std::string t) {
         std::string out;
         for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return out;
       }, 780},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saveTwice();
    writeRaw(path, c.damage(readAll(path)));
    LogCapture log;
    store->open(path);
    EXPECT_LE(log.count(), 1u);
    EXPECT_EQ(store->getInt("coin_num"), c.coins);
    EXPECT_EQ(store->getInt("max_level"), 50) << "the profile was lost";
  }
  // Both generations damaged: set aside, an empty store, one line.
  saveTwice();
  writeRaw(path, "garbage");
  writeRaw(path + ".prev", "garbage too");
  LogCapture log;
  EXPECT_FALSE(store->open(path));
  EXPECT_EQ(log.count(), 1u);
  EXPECT_FALSE(store->hasKey("max_level"));
}
