// Collecting the engine's log lines during a test, to check what was reported. Header only and
// engine only, so any test folder can include it as "../support/LogCapture.h".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace fztest {

/// Collects every log line while alive (the log's one sink: captures do not nest).
class LogCapture {
 public:
  LogCapture() { fz::setLogSink([this](const std::string& l) { mLineArr.push_back(l); }); }
  ~LogCapture() { fz::setLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return mLineArr; }
  size_t count() const { return mLineArr.size(); }
  void clear() { mLineArr.clear(); }
  /// How many lines contain `part`.
  size_t countContaining(const std::string& part) const {
    size_t n = 0;
    for (const std::string& l : mLineArr)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
  bool contains(const std::string& part) const { return countContaining(part) > 0; }

 private:
  std::vector<std::string> mLineArr;
};

}  // namespace fztest
