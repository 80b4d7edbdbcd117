/*
 * Finds resource files by name, reads whole files into strings, and replaces files by renaming a
 * finished copy over them. Name look-ups share a mutex-guarded cache but test the disk with the
 * lock released, and a generation number keeps outdated results out of the cache. Reads come from
 * an installed source when there is one, otherwise from a size-limited read of the disk. The
 * writers fill a temporary file beside the target first; the stricter one also refuses links and
 * other non-regular targets. POSIX builds work on file descriptors, others on std::filesystem and
 * streams.
 */
#include "engine/io/FileUtils.h"

#include <atomic>
#include <functional>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define FZ_HAVE_POSIX_FILES 1
#endif

namespace fz {
namespace fs = std::filesystem;

namespace {
std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute value counts; a relative or empty one falls through to HOME, where /h gives a
  // folder under /h/.local/share.
  if (xdg && *xdg == '/') return joinPath(xdg, "fizzlemoor");
  const char* home = std::getenv("HOME");
  if (home && *home) return joinPath(joinPath(home, ".local/share"), "fizzlemoor");
  // No home at all (a bare service account): keep the data beside the program rather than nowhere.
  return "fizzlemoor-data";
}
}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mMutex);
  mResourceRoot = dir;
  dropCacheLocked();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
  std::lock_guard<std::mutex> lock(mMutex);
  mSearchPathArr = folders;
  dropCacheLocked();
}

// Misses are remembered as well as hits, so call this after files are added to or removed from the
// resource folders while the program runs.
void FileUtils::purgeCachedEntries() {
  std::lock_guard<std::mutex> lock(mMutex);
  dropCacheLocked();
}

// The caller must hold mMutex. Raising the generation also tells look-ups that are busy on the
// disk not to store what they find.
void FileUtils::dropCacheLocked() const {
  mPathCache.clear();
  ++mCacheGeneration;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mSearchPathArr;
}

std::string FileUtils::getResourceRoot() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mResourceRoot;
}

bool FileUtils::isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec);
}

// Tries the cache, the search folders in order, the root itself and last the working directory.
// With root /r and folder hd, the name a.png is tried as /r/hd/a.png, /r/a.png and then a.png. An
// absolute name is only checked for existence. Neither absolute names nor working-directory hits
// are cached, so those are tested on the disk at each call.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  if (name.front() == '/') return isRegularFile(name) ? name : "";
  std::string root;
  std::vector<std::string> folders;
  uint64_t generation = 0;
  bool knownMiss = false;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mPathCache.find(name);
    if (it != mPathCache.end()) {
      if (!it->second.empty()) return it->second;
      knownMiss = true;  // not a resource: only the working-directory fallback is left
    } else {
      root = mResourceRoot;
      folders = mSearchPathArr;
      generation = mCacheGeneration;
    }
  }
  if (!knownMiss && !root.empty()) {
    std::string found;
    for (const auto& folder : folders) {
      std::string candidate = joinPath(joinPath(root, folder), name);
      if (isRegularFile(candidate)) {
        found = std::move(candidate);
        break;
      }
    }
    if (found.empty()) {
      std::string candidate = joinPath(root, name);
      if (isRegularFile(candidate)) found = std::move(candidate);
    }
    {
      std::lock_guard<std::mutex> lock(mMutex);
      // A search path changed while we looked: what we found may belong to the old one.
      if (generation == mCacheGeneration) {
        // A full cache is emptied whole rather than trimmed. An empty result is stored too: it
        // marks the name as no resource, so the next look-up skips the folders. emplace leaves
        // alone an entry that another thread stored first.
        if (mPathCache.size() >= kPathCacheLimit) mPathCache.clear();
        mPathCache.emplace(name, found);
      }
    }
    if (!found.empty()) return found;
  }
  // Tools and tests pass paths relative to the working directory; resources win over them.
  if (isRegularFile(name)) return name;
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::getContents(const std::string& name, std::string& out) const {
  std::string path = fullPathForFilename(name);
  // Here out keeps its old contents, whereas any failure inside readFile leaves it empty.
  if (path.empty()) return false;
  return readFile(path, out);
}

namespace {
std::function<bool(const std::string&, std::string&)>& fileSource() {
  static std::function<bool(const std::string&, std::string&)> source;
  return source;
}
}  // namespace

void FileUtils::setFileSource(std::function<bool(const std::string& path, std::string& out)> source) {
  fileSource() = std::move(source);
}

// An installed source replaces the disk altogether: when it fails, no file is tried. The limit is
// inclusive, so a file of exactly maxBytes is read and one byte more is refused.
bool FileUtils::readFile(const std::string& path, std::string& out, size_t maxBytes) {
  out.clear();
  if (fileSource()) {
    if (fileSource()(path, out) && out.size() <= maxBytes) return true;
    out.clear();
    return false;
  }
#ifdef FZ_HAVE_POSIX_FILES
  // Only a regular file is read. Opened without waiting (a FIFO's open blocks until a writer
  // comes, its read until one writes) and checked on the open file itself, so nothing swapped in
  // after a check by name is read either.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    return false;
  }
  // One byte more than the size, to see a file that grew while we read it: cut at the size we
  // asked for, it is refused.
  out.resize(size_t(st.st_size) + 1);
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  // A file of 10 bytes gets a buffer of 11. Unchanged, it yields 10 and then end of file, which
  // passes; grown to 12 it fills all 11, and shrunk to 7 it stops at 7, and both are refused. A
  // caller thus gets no partly read contents.
  if (got != size_t(st.st_size)) {
    out.clear();
    return false;
  }
  out.resize(got);
  return true;
#else
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  auto size = fs::file_size(fs::path(path), ec);
  if (ec || size > maxBytes) return false;
  out.resize(size_t(size));
  if (size > 0 && !in.read(out.data(), std::streamsize(size))) {
    out.clear();
    return false;
  }
  // A file that grew while we read it is still cut at the size we asked for; check for more.
  char extra;
  if (in.read(&extra, 1)) {
    out.clear();
    return false;
  }
  return true;
#endif
}

bool FileUtils::createDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  fs::path p(dir);
  // A folder that already exists keeps its permissions. Only one made here is narrowed to its
  // owner, and then just the last folder of the path, not parents created along the way.
  if (fs::is_directory(p, ec)) return true;
  bool made = fs::create_directories(p, ec);
  if (ec || !fs::is_directory(p, ec)) {
    logDebug("cannot create directory %s: %s", dir.c_str(), ec.message().c_str());
    return false;
  }
  if (made) fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(mMutex);
  // The default is worked out and created on first use, then kept. An empty string also stands for
  // "not set", so setWritablePath("") brings the default back at the next call.
  if (mWritablePath.empty()) {
    std::string dir = defaultWritablePath();
    createDirectories(dir);
    mWritablePath = withSlash(dir);
  }
  return mWritablePath;
}

void FileUtils::setWritablePath(const std::string& dir) {
  createDirectories(dir);
  std::lock_guard<std::mutex> lock(mMutex);
  mWritablePath = withSlash(dir);
}

namespace {
std::function<void(const std::string&)>& writtenHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace

void FileUtils::setWrittenHook(std::function<void(const std::string& path)> hook) { writtenHook() = std::move(hook); }

namespace {
// Splits "dir/name" for the regular-file writer: the folder ("." when none) and the last name,
// which must be a real name (not empty, "." or "..").
bool splitTarget(const std::string& path, std::string& dir, std::string& name, std::string& error) {
  size_t slash = path.rfind('/');
  // "a/b" splits into "a" and "b", "b" into "." and "b", and "/b" into "/" and "b". "a/" leaves an
  // empty name and is refused below.
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    error = "'" + path + "' does not name a file";
    return false;
  }
  return true;
}
}  // namespace

#ifdef FZ_HAVE_POSIX_FILES
namespace {
// The folder opened once, so every later look-up and the rename act on that very folder.
int openTargetFolder(const std::string& path, const std::string& dir, std::string& error) {
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) {
    if (errno == ENOENT) error = "folder '" + dir + "' of '" + path + "' does not exist";
    else if (errno == ENOTDIR) error = "'" + dir + "' of '" + path + "' is not a folder";
    else error = "cannot open folder '" + dir + "': " + std::strerror(errno);
  }
  return dfd;
}

bool targetIsReplaceable(int dfd, const std::string& path, const std::string& name, std::string& error) {
  struct stat st {};
  // Without AT_SYMLINK_NOFOLLOW the link's target would be examined, and a link to a regular file
  // would pass as one. A missing name is fine, since the write then creates it.
  if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot look at '" + path + "': " + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    error = "'" + path + "' is a symbolic link";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "'" + path + "' exists and is not a regular file";
    return false;
  }
  return true;
}
}  // namespace

// Tells whether a write would be accepted without touching the target. The answer holds only for
// that moment, so writeRegularFileAtomic makes the same tests itself.
bool FileUtils::checkRegularFileTarget(const std::string& path, std::string& error) {
  std::string dir, name;
  if (!splitTarget(path, dir, name, error)) return false;
  int dfd = openTargetFolder(path, dir, error);
  if (dfd < 0) return false;
  bool ok = targetIsReplaceable(dfd, path, name, error);
  ::close(dfd);
  return ok;
}

bool FileUtils::writeRegularFileAtomic(const std::string& path, const std::string& data, int mode,
                                       std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::string dir, name;
  if (!splitTarget(path, dir, name, error)) return false;
  int dfd = openTargetFolder(path, dir, error);
  if (dfd < 0) return false;
  bool ok = targetIsReplaceable(dfd, path, name, error);
  // The counter separates writes within this process and the process id separates processes. The
  // name has no folder part because it is resolved against dfd, which puts the file beside its
  // target, where a rename stays within one file system.
  std::string tmp = name + ".tmp-" + std::to_string(unsigned(counter++)) + "-" + std::to_string(long(getpid()));
  int fd = -1;
  if (ok) {
    fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      error = "cannot write '" + path + "': " + std::strerror(errno);
      ok = false;
    }
  }
  if (ok) {
    const char* p = data.data();
    size_t left = data.size();
    while (ok && left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else { p += n; left -= size_t(n); }
    }
    // The contents are flushed before the rename, so the final name is not given to data that is
    // still waiting to reach the disk.
    if (ok) ok = ::fchmod(fd, mode_t(mode)) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) error = "cannot write '" + path + "': " + std::strerror(errno);
    // Checked again right before the rename: whatever appeared at the path meanwhile is kept.
    if (ok) ok = targetIsReplaceable(dfd, path, name, error);
    // Both names are resolved against the folder opened at the start, so renaming or replacing
    // that folder's path meanwhile does not send the file elsewhere.
    if (ok && ::renameat(dfd, tmp.c_str(), dfd, name.c_str()) != 0) {
      error = "cannot write '" + path + "': " + std::strerror(errno);
      ok = false;
    }
    // Whichever step failed, the temporary file is removed and whatever stood at the target stays.
    if (!ok) ::unlinkat(dfd, tmp.c_str(), 0);
    else ::fsync(dfd);
  }
  ::close(dfd);
  return ok;
}
#else
bool FileUtils::checkRegularFileTarget(const std::string& path, std::string& error) {
  std::string dir, name;
  if (!splitTarget(path, dir, name, error)) return false;
  std::error_code ec;
  if (!fs::is_directory(fs::path(dir), ec)) {
    error = "folder '" + dir + "' of '" + path + "' does not exist";
    return false;
  }
  // symlink_status looks at the link itself, so a symbolic link counts as not regular and is
  // refused, as in the POSIX branch.
  auto st = fs::symlink_status(fs::path(path), ec);
  if (!ec && fs::exists(st) && !fs::is_regular_file(st)) {
    error = "'" + path + "' exists and is not a regular file";
    return false;
  }
  return true;
}

bool FileUtils::writeRegularFileAtomic(const std::string& path, const std::string& data, int mode,
                                       std::string& error) {
  if (!checkRegularFileTarget(path, error)) return false;
  if (!writeFileAtomic(path, data, mode)) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}
#endif

bool FileUtils::writeFileAtomic(const std::string& path, const std::string& data, int mode) {
  if (!replaceFile(path, data, mode)) return false;
  // The hook hears a path only after the new contents are in place, and it runs on the writing
  // thread before this call returns.
  if (writtenHook()) writtenHook()(path);
  return true;
}

// Unlike the stricter writer this one works by path and does not inspect what is there: on POSIX a
// symbolic link at the path is itself replaced, not the file it points to. The folder must already
// exist, as nothing here creates it.
bool FileUtils::replaceFile(const std::string& path, const std::string& data, int mode) {
  static std::atomic<unsigned> counter{0};
  if (path.empty() || path.back() == '/') return false;
  fs::path target(path);
  fs::path dir = target.parent_path();
  std::string tmp = path + ".tmp-" + std::to_string(unsigned(counter++));
#ifdef FZ_HAVE_POSIX_FILES
  tmp += "-" + std::to_string(long(getpid()));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    logDebug("cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const char* p = data.data();
  size_t left = data.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure too; carrying on would risk a loop that never ends.
    if (n <= 0) { ok = false; break; }
    p += n;
    left -= size_t(n);
  }
  // The mode argument of open() is cut by the umask; owner-only files must be exactly that.
  if (ok) ok = ::fchmod(fd, mode_t(mode)) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  // Saved at once because close and unlink can overwrite errno before the message is logged. A
  // failing close supplies the reason only when nothing failed earlier.
  int err = errno;
  if (::close(fd) != 0 && ok) { ok = false; err = errno; }
  // Reached with ok still true only after writing, mode, flush and close all worked; until this
  // rename the old file is untouched.
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) { ok = false; err = errno; }
  if (!ok) {
    ::unlink(tmp.c_str());
    logDebug("cannot write %s: %s", path.c_str(), std::strerror(err));
    return false;
  }
  // Without this the rename itself may be lost on power failure, bringing back the old file.
  std::string dirName = dir.empty() ? std::string(".") : dir.string();
  int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The file has been replaced by now, so a folder that cannot be opened for the flush does not
  // turn the answer into a failure.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
#else
  (void)mode;
  {
    // The enclosing block closes the stream before the rename below, since some platforms refuse
    // to rename an open file.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(data.data(), std::streamsize(data.size())) || !out.flush()) {
      std::remove(tmp.c_str());
      logDebug("cannot write %s", path.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    logDebug("cannot write %s", path.c_str());
    return false;
  }
  return true;
#endif
}

}  // namespace fz
