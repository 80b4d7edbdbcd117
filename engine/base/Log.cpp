/*
 * Formats debug lines and sends them to the installed sink, or to stderr when there is none and
 * logging is enabled.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace fz {
namespace {
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
bool gEnabled = true;
}  // namespace

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }
void setLogEnabled(bool enabled) { gEnabled = enabled; }

void logDebug(const char* fmt, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, fmt);
  // The buffer bounds the line: text beyond 2047 characters is cut, and the result stays
  // terminated.
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (sink()) {
    sink()(buf);
  } else if (gEnabled) {
    std::fprintf(stderr, "%s\n", buf);
  }
}

void logMissingResource(const std::string& name) { logDebug("missing resource: %s", name.c_str()); }

}  // namespace fz
