// The replay of a fuzz target's corpus as an ordinary test, in every build (no libFuzzer needed):
// every file under the folders given, then the inputs the target makes in code. A broken check
// aborts, a memory error shows under the sanitizer build, and an input that takes longer than its
// budget fails the replay (a picture that decodes for a minute is a fault even when it decodes).
// With --write-seeds DIR it writes the generated inputs as files instead, for libFuzzer's corpus.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {
// Far above what any kept input takes, even under the sanitizers on a loaded machine.
constexpr double kBudgetSeconds = 10;
int sOverBudget = 0;

void runOne(const std::string& bytes, const std::string& what) {
  const auto start = std::chrono::steady_clock::now();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (took > kBudgetSeconds) {
    std::fprintf(stderr, "replay: %s took %.1f s, over its budget of %.0f s\n", what.c_str(), took, kBudgetSeconds);
    ++sOverBudget;
  }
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
      runOne(std::string(std::istreambuf_iterator<char>(in), {}), f.string());
      ++count;
    }
  }
  const std::vector<std::string> generated = fuzzGeneratedInputs();
  for (size_t i = 0; i < generated.size(); ++i) {
    runOne(generated[i], "generated input " + std::to_string(i));
    ++count;
  }
  std::printf("replayed %zu inputs\n", count);
  return sOverBudget ? 1 : 0;
}
