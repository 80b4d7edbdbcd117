// Where the engine finds its resources and keeps per-user files. Names are resolved through the
// search folders in order, then the resource root; the writable directory holds the player's data,
// which is only ever replaced whole (writeFileAtomic) so a crash never leaves half a file.
#pragma once
#include <functional>
#include <mutex>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fz {

class FileUtils {
 public:
  static FileUtils* getInstance();

  /// The folder the search folders are relative to (e.g. build/res).
  void setResourceRoot(const std::string& dir);
  /// Folders under the root, searched in order before the root itself.
  void setSearchPaths(const std::vector<std::string>& folders);
  std::vector<std::string> getSearchPaths() const;
  std::string getResourceRoot() const;

  /// Full path of a resource, or "" when no search folder holds it. An absolute path, or a
  /// relative path that exists from the working directory and is not a resource, is used as it is.
  /// What the search folders hold is remembered per name, misses included (the game asks for the
  /// same few hundred names every move); changing the root or the folders forgets it all.
  std::string fullPathForFilename(const std::string& name) const;
  /// Forgets every remembered lookup; for callers that add or remove files under the resource
  /// root while running (tests building fixtures, a tool writing its output there).
  void purgeCachedEntries();
  bool isFileExist(const std::string& name) const;
  /// Reads the whole resolved file (at most 64 MiB); false when missing or unreadable.
  bool getContents(const std::string& name, std::string& out) const;

  /// The per-user directory, with a trailing '/'. Defaults to $XDG_DATA_HOME/fizzlemoor, else
  /// ~/.local/share/fizzlemoor (created 0700 on first use).
  std::string getWritablePath() const;
  /// Sets the per-user directory, creating it (owner-only) when missing.
  void setWritablePath(const std::string& dir);

  /// Replaces `path` with `data` all at once: temp file beside it, fsync, rename over, fsync of
  /// the directory. On any failure the old file is untouched and the temp file removed.
  static bool writeFileAtomic(const std::string& path, const std::string& data, int mode = 0600);
  /// Called after every completed writeFileAtomic with its path, before the writer goes on (the
  /// browser copies the file into its persistent storage here). One hook; empty for none.
  static void setWrittenHook(std::function<void(const std::string& path)> hook);
  /// For files named from outside (a script's screenshot path): `path` may only name a regular
  /// file, or nothing yet, in a folder that exists. False with the reason otherwise; a symbolic
  /// link, device, FIFO or folder at `path` is never replaced and no folder is created.
  static bool checkRegularFileTarget(const std::string& path, std::string& error);
  /// writeFileAtomic for such paths: the checks above are made again on the opened folder just
  /// before the rename, so a link or device put there meanwhile is still refused.
  static bool writeRegularFileAtomic(const std::string& path, const std::string& data, int mode,
                                     std::string& error);
  /// Reads a plain path (no resolving); false when missing, unreadable or over maxBytes.
  /// Only a regular file (a FIFO, a device or a folder is refused at once, never waited on).
  static bool readFile(const std::string& path, std::string& out, size_t maxBytes = 64u << 20);
  /// While set, readFile answers from `source` instead of the disk (false: no such file). The fuzz
  /// targets give the readers their files this way; nullptr goes back to the disk.
  static void setFileSource(std::function<bool(const std::string& path, std::string& out)> source);
  /// Creates a directory and its parents; the last one gets owner-only permissions.
  static bool createDirectories(const std::string& dir);

 private:
  FileUtils() = default;
  static bool isRegularFile(const std::string& path);
  static bool replaceFile(const std::string& path, const std::string& data, int mode);

  void dropCacheLocked() const;

  // Bounds the remembered names: a script or a file can ask for any number of different names.
  static constexpr size_t kPathCacheLimit = 8192;

  mutable std::mutex mMutex;  // the texture loader resolves names on its worker thread
  // Name -> path under the resource root, "" when no search folder holds it. Only resource
  // lookups are kept: the working-directory fallback and absolute paths are checked every time,
  // since those files (screenshots, downloads, the player's data) come and go while we run.
  mutable std::unordered_map<std::string, std::string> mPathCache;
  mutable uint64_t mCacheGeneration = 0;
  std::string mResourceRoot;
  std::vector<std::string> mSearchPathArr;
  mutable std::string mWritablePath;
};

}  // namespace fz
