// What every fuzz target shares: the libFuzzer entry point, a check that stops the run on a broken
// promise (so libFuzzer and the replay test both see it), and the inputs a target makes in code
// (reproducers too large or too binary to keep as files).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define FUZZ_CHECK(cond)                                                                   \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

/// The target's reproducers made in code; replayed with the corpus and written into it for libFuzzer.
std::vector<std::string> fuzzGeneratedInputs();

inline std::string fuzzText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
