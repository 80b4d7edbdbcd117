// The title screen. On the first entry of a process it shows the loading screen while the pictures
// and sprite sheets of later screens load in the background; then the sky with drifting clouds,
// the animated logo, the play button, the settings pair (music, sound) and the host's promotion.
// Play leads to the level map, or straight into level 1 for a brand-new player.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace fz {
class Button;
class Label;
class Sprite;
struct HttpResponse;
class Texture;
}  // namespace fz
class Cloud;
class ImageButton;

class MainScene : public fz::Layer {
 public:
  /// Loads expected before the title shows: the pictures, the four sheets and the backgrounds.
  static constexpr int kLoadCount = 61;

  static fz::Scene* createScene();
  static MainScene* create();
  bool init() override;
  ~MainScene() override;

  void update(float dt) override;
  void onKeyReleased(fz::KeyCode code, fz::Event* event);

  // ----- buttons
  void onPlayClicked();
  void onSettingClicked();
  void onMusicClicked();
  void onSoundClicked();
  void onPromotionClicked();

  // ----- the host's promotion
  static int getVision();
  static std::string getCacheUrl();
  static std::string getOpenUrl();
  void getTexture(const std::string& address);
  /// The downloaded picture is on disk: the button appears unless one is there already.
  void onPictureSaved();

  void showUI();

  // ----- for tests and the harness
  static MainScene* getRunning() { return myMainScene; }
  static bool isFirstEnter() { return mIsFirstEnter; }
  /// Starts the next title as if the process were new (the loading screen shows again).
  static void resetForTests();
  bool isLoadingShown() const;
  int getFinishedCount() const { return mFinishedCount; }
  float getLoadingPercent() const { return mLoadingPercent; }
  bool isSettingOpen() const { return sSettingToggle % 2 == 0; }
  ImageButton* getPromotionButton() const { return mPromotionButton; }
  fz::Sprite* getMusicOffMark() const { return mMusicOff; }
  fz::Sprite* getSoundOffMark() const { return mSoundOff; }
  fz::Button* getMusicButton() const { return mMusicButton; }
  fz::Button* getSoundButton() const { return mSoundButton; }
  /// The names loaded on the first entry, in order (pictures, sheets, backgrounds).
  static std::vector<std::string> getLoadList();
  /// The pictures the first entry shows on its first frame (sky, clouds, the loading screen),
  /// which the desktop decodes ahead while its window opens.
  static std::vector<std::string> getFirstFrameList();

 private:
  void buildLoading();
  void startLoading();
  void onLoadFinished();
  void loadingCallBack(fz::Texture* texture);
  void plistImageAsyncCallback(size_t sheet, fz::Texture* texture);
  void blinkDots();
  void setLoadingPercent(float percent);
  void buildSettings();
  void showPromotion();
  void addPromotionButton(float y);
  void goOn();

  static bool mIsFirstEnter;
  static int V;
  static std::string PIC;
  static std::string url;
  static MainScene* myMainScene;
  static const char* const pngChar[4];
  static const char* const plistChar[4];
  static int sSettingToggle;

  fz::Button* mPlayButton = nullptr;
  fz::Sprite* mLogo = nullptr;
  fz::Sprite* mHome = nullptr;
  fz::Button* mSettingButton = nullptr;
  fz::Button* mMusicButton = nullptr;
  fz::Button* mSoundButton = nullptr;
  std::vector<fz::Button*> mComfortButtonArr;  // reduced motion, quick celebrations (children of the gear)
  fz::Sprite* mMusicOff = nullptr;
  fz::Sprite* mSoundOff = nullptr;
  fz::Node* mLoadingLayer = nullptr;
  fz::Sprite* mLoadingBar = nullptr;
  fz::Size mBarSize;
  float mLoadingPercent = 0;
  fz::Sprite* mDotArr[3] = {nullptr, nullptr, nullptr};
  int mDotCounter = 0;
  std::vector<Cloud*> mCloudArr;
  ImageButton* mPromotionButton = nullptr;
  int mFinishedCount = 0;
  int mExpectedCount = kLoadCount;
  bool mPlayPressed = false;
  /// Cleared when the layer goes, so a late HTTP answer or texture finds nothing to touch.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
