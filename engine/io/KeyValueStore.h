// The player's settings and progress: booleans, integers and strings in one file in the writable
// directory. Setters change memory only; flush() replaces the file atomically (owner-only) and keeps
// the file it replaces as the previous generation ("<file>.prev"). A file that cannot be read back
// exactly is set aside (".corrupt-<time>") and the previous generation is read instead, so one bad
// write or one bad sector costs at most the last save; without one the store starts empty.
#pragma once
#include <map>
#include <string>

namespace fz {

class KeyValueStore {
 public:
  static KeyValueStore* getInstance();

  /// Loads the store from filePath. Missing file: empty store, true. Unreadable or corrupt file:
  /// renamed aside, and the previous generation read when it is good (one log line either way);
  /// false with it, or with an empty store when there is none. The store is open at filePath.
  bool open(const std::string& filePath);
  const std::string& getFilePath() const { return mFilePath; }

  /// Values convert as a reader expects: ints read as bools (non-zero), bools as ints (0/1),
  /// decimal strings as ints and "true"/"false" as bools; anything else gives def.
  bool getBool(const std::string& key, bool def = false) const;
  int getInt(const std::string& key, int def = 0) const;
  /// Ints and bools as their text ("12", "true").
  std::string getString(const std::string& key, const std::string& def = "") const;
  /// A change that would make the file larger than a reader takes (kMaxFileBytes) is refused with
  /// one log line: false, and the key keeps its old value.
  bool setBool(const std::string& key, bool v);
  bool setInt(const std::string& key, int v);
  bool setString(const std::string& key, const std::string& v);
  /// The largest store file that is read back; a larger one is set aside as unreadable.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  bool hasKey(const std::string& key) const;
  void removeKey(const std::string& key);

  /// Writes the whole store atomically with 0600 permissions; false (old file intact) on failure
  /// or when no file is open.
  bool flush();
  /// While a hold is open, flush() only notes that the file is due (and answers true); the last
  /// releaseFlushes() writes it once. Start-up makes a dozen changes, each flushed on its own,
  /// before the first frame: one write holds them all, and a crash in between leaves the file
  /// as it was rather than half of them. false when that write failed.
  void holdFlushes() { ++mHolds; }
  bool releaseFlushes();
  /// Forgets contents and path (tests reopen to simulate a restart).
  void closeForTests();

  /// The file text for the given store (exposed for tests and tools).
  std::string serialize() const;
  /// Parses file text; false on any damage (truncated, wrong checksum, bad escape...). A file whose
  /// line ends became CRLF is read as the file that was written.
  bool deserialize(const std::string& text);

 private:
  struct Entry {
    char type = 's';  // 'b' bool, 'i' int, 's' string
    std::string text; // bools "0"/"1", ints decimal, strings raw bytes
  };
  KeyValueStore() = default;
  std::string setAside(const std::string& reason);
  /// The previous generation, when the file itself was refused; false (store empty) without one.
  bool readPrevious(const std::string& reason);
  std::string previousPath() const { return mFilePath + ".prev"; }
  bool put(const std::string& key, Entry entry);
  bool deserializeExactly(const std::string& text);
  void keepPreviousGeneration();
  void removeStaleTempFiles() const;

  std::map<std::string, Entry> mEntryMap;
  size_t mEntryBytes = 0;  // the entry lines' bytes in the file, kept with every change
  std::string mFilePath;
  int mHolds = 0;
  bool mFileGood = false;  // the file at mFilePath is one this store read or wrote whole
  bool mFlushDue = false;  // a flush was asked for while held
};

}  // namespace fz
