// The player's files in the browser: the writable folder is an IndexedDB-backed file system
// (IDBFS). Files live in memory while the game runs; persist() copies them to the browser's
// storage. It runs after every completed atomic write (FileUtils' written hook) and when the page
// is hidden or closed. The copy itself is asynchronous, so each write is also put, synchronously,
// into a small journal in localStorage until a copy has taken it: a tab closed right after a win
// keeps the win, and the next start replays the journal over what IndexedDB held.
#pragma once
#include <functional>
#include <string>

namespace fz {

class WebStorage {
 public:
  /// Mounts the folder and loads what the browser kept; `ready` runs once that is done (also
  /// when the browser has no storage: the game then plays without keeping anything).
  static void mount(const std::string& dir, std::function<void()> ready);
  /// Starts copying the folder to the browser's storage; a call while one copy runs makes one
  /// more copy after it, so the last write always reaches the storage.
  static void persist();
  /// Copies asked for since the page opened and served by a finished copy.
  static int getPersistCount();
  /// Copies asked for and not yet finished (0: IndexedDB holds every completed write).
  static int getPendingCount();
};

}  // namespace fz
