// The engine's log: debug lines only, one line per call, to stderr (and to any test sink).
// Missing resources are logged as "missing resource: NAME" so that flow tests can fail on them.
#pragma once
#include <functional>
#include <string>

namespace fz {

/// printf-style debug line; a newline is added.
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// One line naming a resource the game asked for and the search paths did not hold.
void logMissingResource(const std::string& name);

/// Replaces where lines go (tests capture them); pass nullptr to restore stderr.
void setLogSink(std::function<void(const std::string&)> sink);

/// When false, lines are dropped (stderr only; a sink still hears them). Default true.
void setLogEnabled(bool enabled);

}  // namespace fz
