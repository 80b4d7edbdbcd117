/*
 * Checks how resource names become paths, how long those answers are remembered, and how files are
 * written and read back. The fixture builds a temporary root with two search folders, where one
 * name exists in both, one in the second folder and one in the root itself, so the file's contents
 * tell which place won. The file utilities are a singleton, so the old root and search paths are
 * saved and restored around each test. The write tests use full paths and look at contents,
 * permission bits and the hook that announces a finished write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/io/FileUtils.h"
#include "tests/io/IoTestSupport.h"

using fz::FileUtils;

namespace {
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot = fu->getResourceRoot();
    oldPaths = fu->getSearchPaths();
    // Folders come first because an output stream does not create missing parents; the writes
    // below would fail without an error.
    for (const char* d : {"first", "second"}) std::filesystem::create_directories(dir.file(d));
    std::ofstream(dir.file("first/a.txt")) << "first a";
    std::ofstream(dir.file("second/a.txt")) << "second a";
    std::ofstream(dir.file("second/b.txt")) << "second b";
    std::ofstream(dir.file("c.txt")) << "root c";
    // A folder with a picture's name, used to show that existing on disk is not enough to count as
    // a resource.
    std::filesystem::create_directories(dir.file("second/folder.png"));
    fu->setResourceRoot(dir.path());
    fu->setSearchPaths({"first", "second"});
  }
  void TearDown() override {
    fu->setResourceRoot(oldRoot);
    fu->setSearchPaths(oldPaths);
  }
  FileUtils* fu = FileUtils::getInstance();
  fztest::TempDir dir;
  std::string oldRoot;
  std::vector<std::string> oldPaths;
};
}  // namespace

TEST_F(FileUtilsTest, SearchFoldersInOrderThenTheRoot) {
  std::string s;
  ASSERT_TRUE(fu->getContents("a.txt", s));
  EXPECT_EQ(s, "first a");
  ASSERT_TRUE(fu->getContents("b.txt", s));
  EXPECT_EQ(s, "second b");
  ASSERT_TRUE(fu->getContents("c.txt", s));
  EXPECT_EQ(s, "root c");
  EXPECT_EQ(fu->fullPathForFilename("b.txt"), dir.file("second/b.txt"));
  // "a.txt" was already found in "first" under the old order, so this also shows that changing the
  // order drops the remembered path.
  fu->setSearchPaths({"second", "first"});
  ASSERT_TRUE(fu->getContents("a.txt", s));
  EXPECT_EQ(s, "second a");
}

TEST_F(FileUtilsTest, MissingNamesDirectoriesAndAbsolutePaths) {
  EXPECT_EQ(fu->fullPathForFilename("nothing.png"), "");
  EXPECT_EQ(fu->fullPathForFilename(""), "");
  EXPECT_FALSE(fu->isFileExist("folder.png"));  // a directory is not a resource
  std::string s = "stale";
  EXPECT_FALSE(fu->getContents("nothing.png", s));
  // An absolute path comes back unchanged if the file exists, and as an empty string if it does
  // not.
  EXPECT_EQ(fu->fullPathForFilename(dir.file("c.txt")), dir.file("c.txt"));
  EXPECT_EQ(fu->fullPathForFilename(dir.file("none.txt")), "");
  EXPECT_TRUE(fu->isFileExist("c.txt"));
}

// Lookups are remembered, misses too, so a file added under the root afterwards stays unseen until
// the search path changes or the cache is purged; the working-directory fallback is never
// remembered, since those files come and go while the game runs.
TEST_F(FileUtilsTest, LookupsAreRememberedUntilTheSearchPathChanges) {
  EXPECT_EQ(fu->fullPathForFilename("b.txt"), dir.file("second/b.txt"));
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), "");
  // This file sits in the earlier folder and would win a fresh lookup, so still getting the second
  // folder's path proves the answer was remembered.
  std::ofstream(dir.file("first/b.txt")) << "first b";
  std::ofstream(dir.file("second/late.txt")) << "late";
  EXPECT_EQ(fu->fullPathForFilename("b.txt"), dir.file("second/b.txt"));
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), "");

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"same folders set again", [&] { fu->setSearchPaths({"first", "second"}); }},
      {"root set again", [&] { fu->setResourceRoot(dir.path()); }},
      {"purge", [&] { fu->purgeCachedEntries(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Each round starts from an empty cache. The two late files are then removed and the names
    // looked up again, which stores the old hit and the miss before the files return. Without
    // that, the change under test would have nothing to forget.
    fu->setSearchPaths({"first", "second"});
    std::filesystem::remove(dir.file("first/b.txt"));
    std::filesystem::remove(dir.file("second/late.txt"));
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), dir.file("second/b.txt"));
    EXPECT_EQ(fu->fullPathForFilename("late.txt"), "");
    std::ofstream(dir.file("first/b.txt")) << "first b";
    std::ofstream(dir.file("second/late.txt")) << "late";
    c.apply();
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), dir.file("first/b.txt"));
    EXPECT_EQ(fu->fullPathForFilename("late.txt"), dir.file("second/late.txt"));
  }

  // A name that is no resource still finds a file made later beside the working directory.
  const std::string rel = std::filesystem::relative(dir.file("cwd-later.txt")).string();
  // The miss comes first on purpose: had it been remembered, the lookup after the file is made
  // would still be empty. The hit returns the relative name as given, not joined to the root.
  EXPECT_EQ(fu->fullPathForFilename(rel), "");
  std::ofstream(dir.file("cwd-later.txt")) << "later";
  EXPECT_EQ(fu->fullPathForFilename(rel), rel);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOwnerOnlyWithATrailingSlash) {
  // Neither level exists yet, so both have to be created.
  const std::string target = dir.file("data/deeper");
  fu->setWritablePath(target);
  EXPECT_EQ(fu->getWritablePath(), target + "/");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask drops the file-type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFilesWithTheGivenMode) {
  const std::string path = dir.file("out.bin");
  // The length is given because the text contains a nul, where a plain C string would end: 5 + 1 +
  // 8 = 14 bytes.
  const std::string data("bytes\0with nul", 14);
  ASSERT_TRUE(FileUtils::writeFileAtomic(path, data, 0640));
  // Leaving the mode out gives 0600, as checked below, even though the file being replaced had
  // 0640. The old file's mode is not carried over.
  ASSERT_TRUE(FileUtils::writeFileAtomic(path, data + data));
  std::string back;
  ASSERT_TRUE(FileUtils::readFile(path, back));
  EXPECT_EQ(back, data + data);
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(FileUtils::writeFileAtomic(dir.file("no/such/dir/x"), "x"));
  EXPECT_FALSE(FileUtils::readFile(path, back, 3));  // over the caller's limit
}

TEST_F(FileUtilsTest, WrittenHookHearsEveryCompletedWriteBeforeTheWriterGoesOn) {
  std::vector<std::string> heard;
  std::string seenOnDisk;
  // The hook holds references to this test's locals, so it has to be removed before they go out of
  // scope.
  FileUtils::setWrittenHook([&](const std::string& p) {
    heard.push_back(p);
    FileUtils::readFile(p, seenOnDisk);  // the file is complete when the hook runs
  });
  const std::string path = dir.file("saved.kv");
  EXPECT_TRUE(FileUtils::writeFileAtomic(path, "one"));
  // Read straight after the write returns, with no waiting, so the hook must have run inside the
  // write call.
  EXPECT_EQ(seenOnDisk, "one");
  EXPECT_FALSE(FileUtils::writeFileAtomic(dir.file("no/such/dir/x"), "x"));  // a failed write is not announced
  EXPECT_TRUE(FileUtils::writeFileAtomic(path, "two"));
  FileUtils::setWrittenHook(nullptr);
  // Written after the hook is gone: the path is not added a third time and the last contents seen
  // stay "two".
  EXPECT_TRUE(FileUtils::writeFileAtomic(path, "three"));
  EXPECT_EQ(heard, (std::vector<std::string>{path, path}));
  EXPECT_EQ(seenOnDisk, "two");
}
