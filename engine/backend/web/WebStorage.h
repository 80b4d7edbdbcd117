// The player's files in the browser: the writable folder is an IndexedDB-backed file system
// (IDBFS). Files live in memory while the game runs; persist() copies them to the browser's
// storage. It runs after every completed atomic write (FileUtils' written hook) and when the page
// is hidden or closed. The copy itself is asynchronous, so each write is also put, synchronously,
// into a small journal in localStorage until a copy has taken it: a tab closed right after a win
// keeps the win, and the next start replays the journal over what IndexedDB held.
// One tab at a time owns the folder (page.js): the folder is mounted only once this tab holds the
// store's Web Lock, and a tab that lost it to another writes nothing more, to IndexedDB or to the
// journal, so its older copy never lands over the newer one.
#pragma once
#include <functional>
#include <string>

namespace fz {

class WebStorage {
 public:
  /// Once this tab owns the store, mounts the folder and loads what the browser kept; `ready`
  /// runs once that is done (also when the browser has no storage: the game then plays without
  /// keeping anything). While another tab owns it, the page says so and `ready` waits for the
  /// player's "Play here".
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
