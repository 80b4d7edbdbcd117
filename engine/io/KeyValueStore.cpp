#include "engine/io/KeyValueStore.h"

#include <cerrno>
#include <cstdlib>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#if defined(__unix__) || defined(__APPLE__)
#include <signal.h>
#include <unistd.h>
#define FZ_KV_HAVE_PIDS 1
#endif

namespace fz {

// File layout (text, one entry a line, so a damaged file can be inspected by hand):
//   fzkv 1
//   <type> <escaped key> <escaped value>     type is b, i or s
//   ...
//   end <entry count> <crc32 of every byte before this line, 8 hex digits>
// Keys and values escape '\\', space, and every byte below 0x21 or 0x7f as \xHH, so newlines and
// quotes round-trip and a truncated file always lacks its end line.
namespace {
constexpr const char* kHeader = "fzkv 1\n";
// The header and the end line ("end <count> <crc>\n") with room to spare.
constexpr size_t kFrameBytes = 64;

uint32_t crc32(const char* data, size_t n) {
  static uint32_t table[256];
  static bool ready = [] {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return true;
  }();
  (void)ready;
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ uint8_t(data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void escapeInto(const std::string& in, std::string& out) {
  static const char* hex = "0123456789abcdef";
  if (in.empty()) {  // an empty field must still be a visible token
    out += "\\e";
    return;
  }
  for (unsigned char ch : in) {
    if (ch <= 0x20 || ch == 0x7f || ch == '\\') {
      out += "\\x";
      out += hex[ch >> 4];
      out += hex[ch & 15];
    } else {
      out += char(ch);
    }
  }
}

size_t escapedSize(const std::string& in) {
  if (in.empty()) return 2;
  size_t n = 0;
  for (unsigned char ch : in) n += (ch <= 0x20 || ch == 0x7f || ch == '\\') ? 4 : 1;
  return n;
}

// "<type> <key> <value>\n"
size_t lineSize(const std::string& key, const std::string& text) { return 4 + escapedSize(key) + escapedSize(text); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescape(const std::string& in, std::string& out) {
  out.clear();
  if (in == "\\e") return true;
  if (in.empty()) return false;
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char ch = in[i];
    if (ch <= 0x20 || ch == 0x7f) return false;
    if (ch != '\\') {
      out += char(ch);
      continue;
    }
    if (in.size() - i < 4 || in[i + 1] != 'x') return false;
    int hi = hexDigit(in[i + 2]), lo = hexDigit(in[i + 3]);
    if (hi < 0 || lo < 0) return false;
    out += char(hi * 16 + lo);
    i += 3;
  }
  return true;
}

bool parseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
  static KeyValueStore instance;
  return &instance;
}

// A save killed between creating its temp file and the rename leaves "<store>.tmp-N-PID" behind;
// nothing ever reads them, so they would pile up. Only files of processes that are gone (or of
// this one, which is not saving while it opens) are removed: a second process of the game using
// the same folder keeps its save in flight.
void KeyValueStore::removeStaleTempFiles() const {
  namespace fs = std::filesystem;
  fs::path file(mFilePath);
  fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  // The previous generation's second name, made and renamed within one save.
  fs::path prevTmp = dir / (file.filename().string() + ".prev.tmp");
  if (fs::is_regular_file(fs::symlink_status(prevTmp, ec))) fs::remove(prevTmp, ec);
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // "<counter>-<pid>" after the prefix; anything else is not ours.
    const std::string rest = name.substr(prefix.size());
    size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= rest.size() ||
        rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
      continue;
    bool stale = true;
#ifdef FZ_KV_HAVE_PIDS
    long pid = std::strtol(rest.c_str() + dash + 1, nullptr, 10);
    stale = pid <= 0 || pid == long(getpid()) || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
#endif
    if (!stale) continue;
    std::error_code rmEc;
    if (fs::is_regular_file(it->symlink_status(rmEc)) && fs::remove(it->path(), rmEc)) {
      logDebug("store %s: removed %s left by an interrupted save", mFilePath.c_str(), name.c_str());
    }
  }
}

bool KeyValueStore::open(const std::string& filePath) {
  mEntryMap.clear();
  mEntryBytes = 0;
  mFilePath = filePath;
  mFileGood = false;
  removeStaleTempFiles();
  std::error_code ec;
  auto status = std::filesystem::status(std::filesystem::path(filePath), ec);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  // Opening a FIFO for reading would wait for a writer for ever, and a device or folder is no
  // store either: set aside like a damaged file.
  if (!ec && status.type() != std::filesystem::file_type::regular) return readPrevious("not a regular");
  std::string text;
  if (!FileUtils::readFile(filePath, text, kMaxFileBytes)) return readPrevious("unreadable");
  if (!deserialize(text)) {
    mEntryMap.clear();
    mEntryBytes = 0;
    return readPrevious("damaged");
  }
  mFileGood = true;
  return true;
}

bool KeyValueStore::readPrevious(const std::string& reason) {
  const std::string aside = setAside(reason);
  const std::string what = aside.empty() ? " (could not be set aside)" : " set aside as " + aside;
  std::string text;
  if (FileUtils::readFile(previousPath(), text, kMaxFileBytes) && deserialize(text)) {
    logDebug("store %s: %s file%s; the previous save %s is read instead", mFilePath.c_str(), reason.c_str(),
             what.c_str(), previousPath().c_str());
    return true;
  }
  mEntryMap.clear();
  mEntryBytes = 0;
  logDebug("store %s: %s file%s; starting empty", mFilePath.c_str(), reason.c_str(), what.c_str());
  return false;
}

std::string KeyValueStore::setAside(const std::string& reason) {
  // Keep the bad file for a bug report instead of overwriting it on the next flush.
  std::string aside = mFilePath + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  for (int i = 1; std::filesystem::exists(std::filesystem::path(aside), ec) && i < 1000; ++i) {
    aside = mFilePath + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
            std::to_string(i);
  }
  (void)reason;
  return std::rename(mFilePath.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

std::string KeyValueStore::serialize() const {
  std::string out = kHeader;
  for (const auto& [key, entry] : mEntryMap) {
    out += entry.type;
    out += ' ';
    escapeInto(key, out);
    out += ' ';
    escapeInto(entry.text, out);
    out += '\n';
  }
  char tail[64];
  std::snprintf(tail, sizeof tail, "end %zu %08x\n", mEntryMap.size(), crc32(out.data(), out.size()));
  out += tail;
  return out;
}

bool KeyValueStore::deserialize(const std::string& text) {
  if (deserializeExactly(text)) return true;
  // Line ends turned into CRLF on the way (an editor, a copy through another system): no byte of
  // an entry is a raw CR, so dropping the CRs gives back the file that was written, which its
  // checksum then proves.
  if (text.find('\r') == std::string::npos) return false;
  std::string lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return deserializeExactly(lf);
}

bool KeyValueStore::deserializeExactly(const std::string& text) {
  std::map<std::string, Entry> entries;
  size_t headerLen = std::char_traits<char>::length(kHeader);
  if (text.compare(0, headerLen, kHeader) != 0) return false;
  size_t pos = headerLen;
  while (true) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) return false;  // truncated: no end line
    std::string line = text.substr(pos, nl - pos);
    if (line.compare(0, 4, "end ") == 0) {
      size_t count = 0;
      unsigned crc = 0;
      char extra;
      if (std::sscanf(line.c_str(), "end %zu %8x%c", &count, &crc, &extra) != 2) return false;
      if (line.size() != 4 + std::to_string(count).size() + 1 + 8) return false;
      if (nl + 1 != text.size()) return false;  // bytes after the end line
      if (count != entries.size() || crc != crc32(text.data(), pos)) return false;
      mEntryMap = std::move(entries);
      mEntryBytes = pos - headerLen;
      return true;
    }
    size_t s1 = line.find(' ');
    size_t s2 = s1 == std::string::npos ? s1 : line.find(' ', s1 + 1);
    if (s1 != 1 || s2 == std::string::npos || line.find(' ', s2 + 1) != std::string::npos) return false;
    Entry entry;
    entry.type = line[0];
    std::string key;
    if (!unescape(line.substr(2, s2 - 2), key) || !unescape(line.substr(s2 + 1), entry.text)) return false;
    int iv = 0;
    if (entry.type == 'b') {
      if (entry.text != "0" && entry.text != "1") return false;
    } else if (entry.type == 'i') {
      if (!parseInt(entry.text, iv)) return false;
    } else if (entry.type != 's') {
      return false;
    }
    if (!entries.emplace(std::move(key), std::move(entry)).second) return false;
    pos = nl + 1;
  }
}

bool KeyValueStore::getBool(const std::string& key, bool def) const {
  auto it = mEntryMap.find(key);
  if (it == mEntryMap.end()) return def;
  const Entry& e = it->second;
  if (e.type == 'b') return e.text == "1";
  int v = 0;
  if (e.type == 'i' && parseInt(e.text, v)) return v != 0;
  if (e.text == "true") return true;
  if (e.text == "false") return false;
  if (parseInt(e.text, v)) return v != 0;
  return def;
}

int KeyValueStore::getInt(const std::string& key, int def) const {
  auto it = mEntryMap.find(key);
  if (it == mEntryMap.end()) return def;
  const Entry& e = it->second;
  if (e.type == 'b') return e.text == "1" ? 1 : 0;
  int v = 0;
  return parseInt(e.text, v) ? v : def;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& def) const {
  auto it = mEntryMap.find(key);
  if (it == mEntryMap.end()) return def;
  const Entry& e = it->second;
  if (e.type == 'b') return e.text == "1" ? "true" : "false";
  return e.text;
}

bool KeyValueStore::put(const std::string& key, Entry entry) {
  auto it = mEntryMap.find(key);
  const size_t old = it == mEntryMap.end() ? 0 : lineSize(key, it->second.text);
  const size_t line = lineSize(key, entry.text);
  // Written, the store would be refused at the next start and the whole profile set aside.
  if (line > kMaxFileBytes || mEntryBytes - old > kMaxFileBytes - kFrameBytes - line) {
    logDebug("store: value of %.40s (%zu bytes) refused: the store would be over %zu bytes", key.c_str(),
             entry.text.size(), kMaxFileBytes);
    return false;
  }
  mEntryBytes = mEntryBytes - old + line;
  if (it == mEntryMap.end()) mEntryMap.emplace(key, std::move(entry));
  else it->second = std::move(entry);
  return true;
}

bool KeyValueStore::setBool(const std::string& key, bool v) { return put(key, Entry{'b', v ? "1" : "0"}); }
bool KeyValueStore::setInt(const std::string& key, int v) { return put(key, Entry{'i', std::to_string(v)}); }
bool KeyValueStore::setString(const std::string& key, const std::string& v) { return put(key, Entry{'s', v}); }
bool KeyValueStore::hasKey(const std::string& key) const { return mEntryMap.count(key) != 0; }
void KeyValueStore::removeKey(const std::string& key) {
  auto it = mEntryMap.find(key);
  if (it == mEntryMap.end()) return;
  mEntryBytes -= lineSize(key, it->second.text);
  mEntryMap.erase(it);
}

bool KeyValueStore::flush() {
  if (mFilePath.empty()) {
    logDebug("store: flush with no file open");
    return false;
  }
  if (mHolds > 0) {
    mFlushDue = true;
    return true;
  }
  keepPreviousGeneration();
  if (!FileUtils::writeFileAtomic(mFilePath, serialize(), 0600)) return false;
  mFileGood = true;
  return true;
}

void KeyValueStore::keepPreviousGeneration() {
  // The file about to be replaced becomes the previous generation, if it is one this store read
  // or wrote whole (a damaged one never replaces a good previous one). A second name for the same
  // file costs no write; where links are not available, it is copied.
  if (!mFileGood) return;
  const std::string prev = previousPath(), tmp = prev + ".tmp";
#ifdef FZ_KV_HAVE_PIDS
  std::remove(tmp.c_str());
  if (::link(mFilePath.c_str(), tmp.c_str()) == 0) {
    if (std::rename(tmp.c_str(), prev.c_str()) != 0) std::remove(tmp.c_str());
    return;
  }
#endif
  std::string text;
  if (FileUtils::readFile(mFilePath, text, kMaxFileBytes)) FileUtils::writeFileAtomic(prev, text, 0600);
}

bool KeyValueStore::releaseFlushes() {
  if (mHolds == 0 || --mHolds > 0 || !mFlushDue) return true;
  mFlushDue = false;
  if (flush()) return true;
  logDebug("store: the held changes could not be written");
  return false;
}

void KeyValueStore::closeForTests() {
  mFileGood = false;
  mEntryMap.clear();
  mEntryBytes = 0;
  mFilePath.clear();
  mHolds = 0;
  mFlushDue = false;
}

}  // namespace fz
