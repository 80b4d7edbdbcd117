// Helpers shared by the I/O tests: a log capture and a fresh temporary directory per test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/LogCapture.h"

namespace fztest {

/// A directory under the system temp dir, removed with its contents at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fzio-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    EXPECT_NE(made, nullptr);
    mPath = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    // Restore write permission in case a test made the directory read-only.
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(mPath, ec);
  }
  const std::string& path() const { return mPath; }
  std::string file(const std::string& name) const { return mPath + "/" + name; }
  std::vector<std::string> list() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(mPath)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string mPath;
};

inline std::string fixture(const std::string& name) { return std::string(FZ_FIXTURES_DIR) + "/io/" + name; }

}  // namespace fztest
