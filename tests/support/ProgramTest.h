// What the tests that start the game program share: the program's path, the check that it and
// its generated resources are built (else the test is skipped), and a scratch folder of the
// test's own under /tmp that goes when the test ends.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace programtest {

inline std::string program() { return std::string(FZ_BIN_DIR) + "/fizzlemoor"; }

/// Why a test of the program cannot run here, or "" when it can: the program is not built, or the
/// generated file `needs` (a path inside the resource folder) is not there.
inline std::string whyNot(const std::string& needs = "/plist/levels.plist") {
  if (!std::filesystem::exists(program())) return "the program is not built";
  if (!std::filesystem::exists(std::string(FZ_RES_DIR) + needs)) return "no generated resources in " FZ_RES_DIR;
  return "";
}

/// A fresh folder /tmp/fz-TAG-XXXXXX, removed with the object; path() is "" when none was made.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) {
    std::string name = "/tmp/fz-" + tag + "-XXXXXX";
    if (mkdtemp(name.data())) mPath = name;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return mPath; }

 private:
  std::string mPath;
};

/// A fixture for tests of the program: skipped where whyNot(needs) answers, else with mDir a
/// scratch folder of its own that goes when the test ends.
template <class Base = ::testing::Test>
class ProgramFixture : public Base {
 protected:
  explicit ProgramFixture(std::string tag, std::string needs = "/plist/levels.plist")
      : mTag(std::move(tag)), mNeeds(std::move(needs)) {}
  void SetUp() override {
    const std::string why = whyNot(mNeeds);
    if (!why.empty()) GTEST_SKIP() << why;
    mScratch = std::make_unique<ScratchDir>(mTag);
    ASSERT_FALSE(mScratch->path().empty());
    mDir = mScratch->path();
  }
  std::string mDir;

 private:
  std::string mTag, mNeeds;
  std::unique_ptr<ScratchDir> mScratch;
};

}  // namespace programtest
