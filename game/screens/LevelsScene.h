// The level map: nine tall pages that scroll under the finger, the 120 level icons with their
// stars and locks, the marker on the highest level reached, the lives and coins bar and the
// buttons to the shop, the lives dialog and the events. After a level the map is opened in an
// entry mode that says whether the marker moves on and whether the play dialog opens again.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "screens/MapPages.h"

namespace fz {
class Button;
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace fz

class LevelsScene : public fz::Layer {
 public:
  static constexpr int kMapLevels = 120;
  static constexpr int kMaxLevel = 175;
  static constexpr float kMapWidth = 800;
  static constexpr float kMapHeight = 11520;
  /// A finger that moved more than this (vertically) scrolls and never opens a level.
  static constexpr float kTapSlop = 20;
  static constexpr int kBadgeTag = 100;
  static constexpr int kDialogZOrder = 69888;

  static fz::Scene* createScene(int mode);
  /// A few words the map shows once the next map has faded in (a level left unfinished says
  /// what it cost); the next map only.
  static void sayOnArrival(const std::string& words);
  static LevelsScene* create(int mode);
  bool init(int mode);
  ~LevelsScene() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  /// Chooses the level to play: current level (at most 175) and its catalogue record.
  static void setPlayerInfo(int level);
  void showPlayDialog();
  /// Refreshes the red badges of the panel buttons (the open map's, if any).
  static void refreshButtonAnimate();
  void setButtonAnimate();

  void showNormalNext();
  void showNormalAgain();
  void showUnlockNext();
  void showUnlockAgain();
  void moveTipIcon(bool showDialogAfter);
  void unlockNextLevel(bool showDialogAfter);

  void onBackClicked();
  void onKeyReleased(fz::KeyCode code, fz::Event* event);

  // ----- for tests and the harness
  static LevelsScene* getRunning() { return myLevelScene; }
  int getMarkerLevel() const { return mMarkerLevel; }
  bool isMarkerMoving() const { return mIsMarkerMoving; }
  fz::Node* getMapContainer() const { return mMap; }
  float getMapScale() const { return mMapScale; }
  const MapPages& getPages() const { return mPages; }
  fz::Sprite* getLevelIcon(int level) const;
  fz::Sprite* getMarker() const { return mMarker; }
  fz::Sprite* getLivesIcon() const { return mLivesIcon; }
  fz::Label* getLivesLabel() const { return mLivesLabel; }
  fz::Label* getCoinLabel() const { return mCoinLabel; }
  fz::Label* getTimerLabel() const { return mTimerLabel; }
  fz::Button* getSpringButton() const { return mSpringButton; }
  fz::Button* getPanelToggle() const { return mPanelToggle; }
  fz::Button* getDailyButton() const { return mDailyButton; }
  fz::Button* getGiftButton() const { return mGiftButton; }
  bool isPanelOpen() const { return mIsPanelOpen; }
  /// Lowest allowed y of the map container (the top of the map at the top of the screen).
  float getMinMapY() const;
  /// Map coordinates of the centre of a level's icon.
  fz::Vec2 getIconPosition(int level) const;
  /// Scrolls so that the level's icon stands at mid-height (within the limits).
  void scrollToLevel(int level);

 private:
  void buildMap();
  void buildIcons();
  void buildTopBar();
  void buildButtons();
  void buildBottomClouds();
  void openIcon(int level);
  void addStars(fz::Sprite* icon, int level);
  void placeMarker(int level);
  void setBadge(fz::Node* button, bool on);
  void afterUnlock(bool showDialogAfter);
  void openRateDialog();
  bool isDailyRewardOpen() const;
  void clampMap();
  /// Keeps the pages near the view in memory (now: the ones in view are read at once).
  void updatePages(bool now);
  void onTouchEnded(const fz::Vec2& location);

  static LevelsScene* myLevelScene;
  static fz::Scene* mLevelScene;

  int mMode = 0;
  float mMapScale = 1;
  fz::Node* mMap = nullptr;
  MapPages mPages;
  bool mPagesShown = false;
  std::vector<fz::Sprite*> mIconArr;
  fz::Sprite* mMarker = nullptr;
  int mMarkerLevel = 1;
  bool mIsMarkerMoving = false;
  fz::Sprite* mLivesIcon = nullptr;
  fz::Label* mLivesLabel = nullptr;
  fz::Label* mTimerLabel = nullptr;
  fz::Sprite* mFullIcon = nullptr;
  fz::Label* mCoinLabel = nullptr;
  fz::Button* mPanelToggle = nullptr;
  fz::Sprite* mPanel = nullptr;
  bool mIsPanelOpen = false;
  fz::Button* mShopButton = nullptr;
  fz::Button* mDailyButton = nullptr;
  fz::Button* mGiftButton = nullptr;
  fz::Button* mSpringButton = nullptr;
  std::vector<fz::Sprite*> mBottomCloudArr;
  fz::Vec2 mTouchStart;
  bool mIsLeaving = false;
  fz::EventListenerCustom* mCoinListener = nullptr;
  fz::EventListenerCustom* mLifeListener = nullptr;
};
