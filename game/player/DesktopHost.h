// The host of the desktop build: it logs every call, answers purchases and rewarded videos itself
// after a short delay (approved unless told to decline; without --store a purchase is first put
// to the player as a test purchase that charges nothing), reads the extra data from a file, opens
// only http and https links in the desktop's browser and ends the program on gameEnd.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "player/Host.h"

class DesktopHost : public Host {
 public:
  struct Options {
    bool approvePurchases = true;  // false: every purchase and video reports failure
    bool autoAnswer = true;        // false: callbacks come only from outside (the harness)
    float answerDelay = 0.5f;      // seconds of game time before the answer
    std::string extraDataFile;     // "" for no extra data
    /// When set (the desktop build without --store), a purchase is first put to the player: the
    /// function shows the question for purchase `id` and later calls `answer` once; it returns
    /// false when it cannot ask, and the purchase is then answered as without it.
    std::function<bool(int id, std::function<void(bool approved)> answer)> confirmPurchase;
  };
  /// Opens a link: the argument vector of the program to run (never a shell line).
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  explicit DesktopHost(Options options);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  bool call(const HostMethod& method, const std::vector<HostValue>& args, std::string* textResult) override;

  /// What gameEnd does (the entry sets it); by default the director is asked to end.
  void setGameEndHandler(std::function<void()> handler) { mGameEnd = std::move(handler); }
  /// Replaces how links are opened (tests); by default xdg-open in a detached process.
  void setLauncher(Launcher launcher) { mLauncher = std::move(launcher); }
  const Options& getOptions() const { return mOptions; }

  /// True for an absolute http or https link without spaces or control characters.
  static bool isWebLink(const std::string& link);
  /// Runs argv[0] (searched on PATH) detached from this process; false when it cannot be started.
  static bool spawnDetached(const std::vector<std::string>& argv);
  /// The extra data file's text: "" when missing, unreadable or larger than kMaxExtraDataBytes.
  static std::string readExtraData(const std::string& path);
  static constexpr size_t kMaxExtraDataBytes = 64 * 1024;
  static constexpr size_t kMaxLinkLength = 2048;

 private:
  void answerLater(bool purchase, int value);

  Options mOptions;
  std::function<void()> mGameEnd;
  Launcher mLauncher;
  unsigned mAnswerSerial = 0;
};
