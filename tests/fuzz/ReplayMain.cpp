// The replay of a fuzz target's corpus as an ordinary test, in every build (no libFuzzer needed):
// every file under the folders given, then the inputs the target makes in code. A broken check
// aborts, a memory error shows under the sanitizer build. With --write-seeds DIR it writes the
// generated inputs as files instead, for libFuzzer's corpus.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {
void runOne(const std::string& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--write-seeds") {
    fs::create_directories(args[1]);
    std::vector<std::string> inputs = fuzzGeneratedInputs();
    for (size_t i = 0; i < inputs.size(); ++i) {
      std::ofstream(args[1] + "/generated-" + std::to_string(i), std::ios::binary) << inputs[i];
    }
    return 0;
  }
  size_t count = 0;
  for (const std::string& dir : args) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file() && it->path().filename().string()[0] != '.') files.push_back(it->path());
    }
    if (ec) {
      std::fprintf(stderr, "replay: cannot read %s\n", dir.c_str());
      return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::ifstream in(f, std::ios::binary);
      runOne(std::string(std::istreambuf_iterator<char>(in), {}));
      ++count;
    }
  }
  for (const std::string& input : fuzzGeneratedInputs()) {
    runOne(input);
    ++count;
  }
  std::printf("replayed %zu inputs\n", count);
  return 0;
}
