/*
 * Carries out the game's host calls on a desktop machine. Each call is logged and then picked by
 * method name; a name without a branch is accepted and has no further effect. Purchases and videos
 * get their reply through HostBridge's callbacks, either from a timer on the director's scheduler
 * or, for a purchase, from the confirmPurchase question. The timers are registered under this
 * object, and its destructor removes them. The link and file helpers check their input first and
 * report failure by return value and a log line.
 */
#include "player/DesktopHost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "player/HostBridge.h"

namespace {

std::string describeArgs(const std::vector<HostValue>& args) {
  std::string out;
  for (const HostValue& v : args) {
    if (!out.empty()) out += ", ";
    if (const int* i = std::get_if<int>(&v)) out += std::to_string(*i);
    else if (const bool* b = std::get_if<bool>(&v)) out += *b ? "true" : "false";
    else out += '"' + std::get<std::string>(v) + '"';
  }
  return out;
}

// A missing argument and one of another type both read as 0, so the caller cannot tell them from a
// real 0.
int intArg(const std::vector<HostValue>& args, size_t i) {
  if (i < args.size())
    if (const int* v = std::get_if<int>(&args[i])) return *v;
  return 0;
}

std::string textArg(const std::vector<HostValue>& args, size_t i) {
  if (i < args.size())
    if (const std::string* v = std::get_if<std::string>(&args[i])) return *v;
  return "";
}

// The program's path from PATH, resolved before fork so the child only has to exec.
std::string findOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The <= lets the last entry be handled like the others: for "/a:/b" start goes 0, 3, 6, and 6
  // is past the size of 5. Empty entries are skipped, not read as the current directory.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string full = dir + "/" + name;
      if (access(full.c_str(), X_OK) == 0) return full;
    }
    start = end + 1;
  }
  return "";
}

}  // namespace

DesktopHost::DesktopHost(Options options) : mOptions(std::move(options)), mLauncher(&DesktopHost::spawnDetached) {}

DesktopHost::~DesktopHost() { fz::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

bool DesktopHost::isWebLink(const std::string& link) {
  if (link.size() > kMaxLinkLength) return false;
  std::string lower;
  for (char c : link.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  size_t schemeEnd = 0;
  if (lower.rfind("https://", 0) == 0) schemeEnd = 8;
  else if (lower.rfind("http://", 0) == 0) schemeEnd = 7;
  else return false;
  if (link.size() == schemeEnd || link[schemeEnd] == '/') return false;  // no host
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool DesktopHost::spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::string program = findOnPath(argv[0]);
  if (program.empty()) {
    fz::logDebug("host: %s not found, link not opened", argv[0].c_str());
    return false;
  }
  // The pointers borrow argv's strings, and execv needs the closing null. Everything that
  // allocates is done before the fork.
  std::vector<char*> cargv;
  for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  // The close-on-exec flag drops this descriptor at exec, while the copies dup2 makes on 0 and 1
  // lack the flag and stay open.
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t child = fork();
  if (child < 0) {
    if (devNull >= 0) close(devNull);
    fz::logDebug("host: cannot start %s (fork failed)", argv[0].c_str());
    return false;
  }
  if (child == 0) {
    // A second fork leaves the browser helper to init, so no zombie waits for this process.
    pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      if (devNull >= 0) {
        dup2(devNull, 0);
        dup2(devNull, 1);
      }
      execv(program.c_str(), cargv.data());
      // Reached only when execv failed. _exit skips the exit handlers and buffered output copied
      // from the parent. The middle process does not wait for this code, so true from
      // spawnDetached means the helper was forked, not that its program ran.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  if (devNull >= 0) close(devNull);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string DesktopHost::readExtraData(const std::string& path) {
  if (path.empty()) return "";
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fz::logDebug("host: extra data file %s not readable", path.c_str());
    return "";
  }
  if (size_t(st.st_size) > kMaxExtraDataBytes) {
    fz::logDebug("host: extra data file %s larger than %zu bytes, ignored", path.c_str(), kMaxExtraDataBytes);
    return "";
  }
  // Read as a regular file only, whatever was put at the path since the check above.
  std::string text;
  if (!fz::FileUtils::readFile(path, text, kMaxExtraDataBytes)) {
    fz::logDebug("host: extra data file %s not readable", path.c_str());
    return "";
  }
  return text;
}

void DesktopHost::answerLater(bool purchase, int value) {
  if (!mOptions.autoAnswer) return;
  bool ok = mOptions.approvePurchases;
  // The serial gives each waiting answer a key of its own, so two purchases in a row are two
  // separate timers.
  std::string key = "DesktopHost::answer" + std::to_string(++mAnswerSerial);
  fz::Director::getInstance()->getScheduler()->schedule(
      [purchase, value, ok](float) {
        fz::logDebug("host: %s %d %s", purchase ? "purchase" : "video", value, ok ? "approved" : "declined");
        if (purchase) HostBridge::onNativePayCallback(ok, value);
        else HostBridge::onReceiveRewardCallback(ok, value);
      },
      this, 0.0f, 0u, mOptions.answerDelay, false, key);
}

bool DesktopHost::call(const HostMethod& method, const std::vector<HostValue>& args, std::string* textResult) {
  std::string name = method.name;
  fz::logDebug("host: %s(%s)", method.name, describeArgs(args).c_str());
  if (name == "doBilling") {
    const int id = intArg(args, 0);
    auto answer = [id](bool ok) {
      fz::logDebug("host: test purchase %d %s", id, ok ? "bought" : "cancelled");
      HostBridge::onNativePayCallback(ok, id);
    };
    // With autoAnswer off the question is never put, and answerLater returns without a timer. When
    // confirmPurchase returns true, the reply is left to answer, which holds only the id and not
    // this host.
    if (!mOptions.autoAnswer || !mOptions.confirmPurchase || !mOptions.confirmPurchase(id, answer))
      answerLater(true, id);
  } else if (name == "showRewardVideo") {
    answerLater(false, intArg(args, 0));
  } else if (name == "getExtraData") {
    if (textResult) *textResult = readExtraData(mOptions.extraDataFile);
  } else if (name == "openUrl") {
    std::string link = textArg(args, 0);
    if (!isWebLink(link)) {
      fz::logDebug("host: link refused (only http and https links are opened)");
    } else if (mLauncher) {
      mLauncher({"xdg-open", link});
    }
  } else if (name == "gameEnd") {
    if (mGameEnd) mGameEnd();
    else fz::Director::getInstance()->end();
  }
  return true;
}
