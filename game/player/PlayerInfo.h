// The player's profile: current and highest level, coins, lives, booster counts, stars per level
// and the sound switches. One object for the whole process; every change is stored at once through
// SdStore, so nothing waits for a save on exit.
#pragma once
#include <string>
#include <vector>

class LevelData;

class PlayerInfo {
 public:
  static constexpr int kMaxLife = 5;
  static constexpr int kMaxLevel = 175;
  static constexpr int kMapLevelCount = 120;
  static constexpr int kPropCount = 3;

  /// The profile, created and read from the store on the first call.
  static PlayerInfo* getInstance();
  /// Reads every stored field (defaults for missing keys) and sets the booster prices and keys.
  /// Called by getInstance(); tests call it again after reopening the store.
  void init();

  virtual int getCurLevel() const { return mCurLevel; }
  /// Memory only.
  virtual void setCurLevel(int level) { mCurLevel = level; }
  virtual LevelData* getCurLevelData() const { return mCurLevelData; }
  /// Memory only; the record is owned by the level catalogue.
  virtual void setCurLevelData(LevelData* data) { mCurLevelData = data; }
  /// The sound switches: on while the level is above 0.
  virtual int getMusicEnabled() const { return mMusicVolume > 0 ? 1 : 0; }
  virtual int getEffectEnabled() const { return mEffectVolume > 0 ? 1 : 0; }
  /// The sound levels, 0-100 %.
  virtual int getMusicVolume() const { return mMusicVolume; }
  virtual int getEffectVolume() const { return mEffectVolume; }
  /// Comfort switches, both off by default: calmer pictures (no squash, fades instead of flights,
  /// no drop-ins) and celebrations a tap skips to their end. Neither changes a rule or a result.
  virtual int getReducedMotion() const { return mReducedMotion; }
  virtual int getQuickCelebrations() const { return mQuickCelebrations; }
  /// The "Hints" switch: an idle board at rest shows a link to play (on unless switched off).
  virtual int getHints() const { return mHints; }
  /// The "Tap to link" switch (off by default): links are made by tapping their cells one by
  /// one instead of dragging over them.
  virtual int getTapToLink() const { return mTapToLink; }
  /// One switch (off by default): the cursor, or on a dialog the focus ring, steps on by itself
  /// every getSwitchTenths() tenths of a second (5-100, 15 at first) and the switch acts there.
  virtual int getOneSwitch() const { return mOneSwitch; }
  virtual int getSwitchTenths() const { return mSwitchTenths; }
  /// The "Battery saver" switch: screens where only ambient animations move are drawn 20 times a
  /// second instead of 30 (off by default; the game's timing is the same either way).
  virtual int getBatterySaver() const { return mBatterySaver; }
  virtual int getMaxLevel() const { return mMaxLevel; }
  virtual int getCoinNum() const { return mCoinNum; }
  virtual int getLifeNum() const { return mLifeNum; }

  /// Stars of the map level index + 1 (index 0-119); 0 for any other index.
  int getStarNumByLevel(int index) const;
  /// Keeps the better of the stored and the given stars for the current level (1-120 only).
  void saveCurLevelStarNum(int stars);
  /// Max level = current level + 1, at most 175 (no write when that is stored already).
  void saveMaxLevel();
  /// Coins change without a lower limit; callers check the balance and refresh labels themselves.
  void addCoin(int n);
  void costCoin(int n);
  /// Lives + n within 0-5; sends "refreshLife".
  void addLife(int n);
  /// One life less (not below 0) unless unlimited lives run; host message 267 at the last life.
  void costLife();
  /// The cached count of booster id (0 glass jar, 1 donut, 2 ice); 0 for other ids.
  int getPropNumById(int id) const;
  /// Uses one booster: from stock, or paid with coins when none is left.
  void costProp(int id);
  /// Coin price of booster id (80, 70, 90); 0 for other ids.
  int getPropPrice(int id) const;
  /// Stored key of booster id ("prop_bottle", "prop_donut", "prop_ice"); "" for other ids.
  std::string getPropKey(int id) const;
  /// Off is level 0; on is the last level above 0 the player chose (100 % at first), kept in the
  /// store while the sound is off.
  void saveMusicEnabled(bool on);
  void saveEffectEnabled(bool on);
  /// Stores a level (clamped to 0-100; 0 is the switch off) and its switch, so that a build that
  /// knows only the switches reads the sound as on or off.
  void saveMusicVolume(int volume);
  void saveEffectVolume(int volume);
  void saveReducedMotion(bool on);
  void saveQuickCelebrations(bool on);
  void saveHints(bool on);
  void saveTapToLink(bool on);
  void saveOneSwitch(bool on);
  /// Clamped to 5-100.
  void saveSwitchTenths(int tenths);
  /// Stores the switch and applies it to the frame pacing at once.
  void saveBatterySaver(bool on);
  /// Frames a second drawn while only ambient animations move, for a battery saver setting.
  static int ambientFrameRate(bool batterySaver) { return batterySaver ? 20 : 30; }

 /// Reloads the cached booster counts from the store (grants change the stored counts).
  void reloadPropNums();

 private:
  PlayerInfo() = default;

  int mCurLevel = 0;
  LevelData* mCurLevelData = nullptr;
  int mMusicVolume = 100;
  int mEffectVolume = 100;
  int mMusicOnVolume = 100;  // the level while on: what switching on gives back
  int mEffectOnVolume = 100;
  int mReducedMotion = 0;
  int mQuickCelebrations = 0;
  int mHints = 1;
  int mTapToLink = 0;
  int mOneSwitch = 0;
  int mSwitchTenths = 15;
  int mBatterySaver = 0;
  int mMaxLevel = 1;
  int mCoinNum = 100;
  int mLifeNum = kMaxLife;
  int mPropNumArr[kPropCount] = {3, 3, 3};
  int mStarNumArr[kMapLevelCount] = {};
  int mPropPriceArr[kPropCount] = {80, 70, 90};
  std::vector<std::string> mPropKeyArr;
};
