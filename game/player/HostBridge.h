// Every call from the game into the host application, and the host's two callbacks (a purchase or
// a rewarded video ended). Calls go through the one table of host methods to whichever Host is
// installed; with none, or when the host cannot find a method, a call does nothing.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "player/Host.h"

class HostBridge {
 public:
  // Message numbers of DialogTount.
  static constexpr int kMsgTitleLoaded = 256;
  static constexpr int kMsgMapBack = 257;
  static constexpr int kMsgPlayDialog = 258;
  static constexpr int kMsgLevelWon = 259;
  static constexpr int kMsgLevelLost = 260;
  static constexpr int kMsgPauseMenu = 262;
  static constexpr int kMsgLastBottle = 264;  // + booster id: 265 donut, 266 ice
  static constexpr int kMsgLastLife = 267;
  static constexpr int kMsgCompleteDialog = 268;
  static constexpr int kMsgFailDialog = 269;
  static constexpr int kMsgPauseDialog = 270;

  /// A purchase pack and what it grants.
  struct Pack {
    int id;               // purchase number (-1 for the rewarded video's grant)
    const char* name;
    int coins;
    int lives;            // through PlayerInfo::addLife
    int propArr[3];       // glass jars, donuts, ice added to the stored counts
    bool unlimitedLives;  // starts two hours of unlimited lives
    bool badge;           // the map's gift badge ("dayLoadIconCanJump")
  };

  /// A call as the game made it (the harness prints these).
  struct CallRecord {
    std::string method;
    std::vector<HostValue> args;
  };

  /// The host that receives the calls (not owned; nullptr for none). It must outlive its use.
  static void setHost(Host* host);
  static Host* getHost();

  /// Class paths of the two host classes ("com/mossgig/GameJni" and the activity).
  static const char* getClassPath(HostClass hostClass);
  /// Every host method the game calls.
  static const std::vector<HostMethod>& getHostCallTable();
  /// nullptr when `name` is not a host method of the table.
  static const HostMethod* findHostMethod(const std::string& name);

  // Game-service class.
  static void DialogTount(int message);
  static void gameLevelStart(int level);
  static void gameLevelEnd(int level, bool won);
  static void gamePause();
  static void gameShare();
  /// Also asks the activity for showBanner(4) afterwards, whatever `show` is.
  static void showGameBanner(bool show);
  static void GameUserGold(int type, int coins);
  static void GameAllUserConsume(int type, int coins);
  static void GameExtraBonus(int source, int kind, int amount);
  // Host activity class.
  static void showBanner(int position);
  static void closeBanner();
  static void showNative(const std::string& name, int position);
  static void hideNative(const std::string& name);
  static void showFullAd(const std::string& name);
  static void doBilling(int purchase);
  static void showRewardVideo(int value);
  /// The host's extra data (JSON text); "" when the host has none or cannot be asked.
  /// The host's extra data (JSON); "" when it is longer than kMaxExtraDataBytes.
  static std::string getExtraData();
  static constexpr size_t kMaxExtraDataBytes = 64 * 1024;
  static void openUrl(const std::string& link);
  static void gameEnd();
  static void showRate();

  /// Callbacks, on the main thread: a purchase of pack `id` ended; a rewarded video ended.
  static void onNativePayCallback(bool success, int id);
  static void onReceiveRewardCallback(bool success, int value);

  /// Packs 0-7 by purchase number, then the video's "gold10".
  static const std::vector<Pack>& getPackTable();
  /// The pack of that name in the table, or nullptr.
  static const Pack* findPack(const std::string& name);
  /// Grants the pack of that name to the profile; false (nothing granted) for an unknown name.
  static bool grantPack(const std::string& name);
  /// Called after every grant with the pack's name (the shop shows its success animation and the
  /// map refreshes its badges); empty for none.
  static void setGrantListener(std::function<void(const std::string& packName)> listener);

  /// The calls made since the previous take (at most the last kJournalLimit).
  static std::vector<CallRecord> takeCallJournal();
  static constexpr size_t kJournalLimit = 4096;

 private:
  static void invoke(const char* method, std::vector<HostValue> args, std::string* textResult = nullptr);
};
