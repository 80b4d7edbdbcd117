/*
 * Runs the front of the game: a loading screen that fills the texture cache, then the title with
 * its play button, settings and promotion. The first scene of a run goes through buildLoading and
 * startLoading, and the last finished load calls showUI; later scenes call showUI straight from
 * init. The play button leads through a cloud curtain to goOn, which replaces the scene with the
 * first level or the map. The first-entry flag, the settings counter and the promotion's data are
 * static, so they outlast a scene, while callbacks from loads and downloads check mAlive before
 * touching the layer.
 */
#include "screens/MainScene.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Plist.h"
#include "engine/io/TextureCache.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "level/ComfortSwitch.h"
#include "screens/Cloud.h"
#include "screens/CloudCurtain.h"
#include "screens/FrontLinks.h"
#include "screens/ImageButton.h"
#include "daily/DailyButton.h"
#include "screens/LevelsScene.h"
#include "screens/Promotion.h"

// Static, so the loading screen is shown once per run; a title reached again later is built at
// once.
bool MainScene::mIsFirstEnter = true;
int MainScene::V = -1;
std::string MainScene::PIC;
std::string MainScene::url;
MainScene* MainScene::myMainScene = nullptr;
// Runs parallel to plistChar: plistImageAsyncCallback joins the two by index, so both must keep
// the same order.
const char* const MainScene::pngChar[4] = {"eliminate.png", "box.png", "monster.png", "newWK.png"};
const char* const MainScene::plistChar[4] = {"eliminate.plist", "box.plist", "monster.plist", "newWK.plist"};
// Counts clicks on the gear, starting at 1. An odd value means the next click opens the switches,
// an even one that it folds them.
int MainScene::sSettingToggle = 1;

namespace {
// Where the comfort switches stand when the settings are open (the gear's own coordinates).
const fz::Vec2 kComfortOpen[3] = {{9, 262}, {-124, 178}, {-150, 40}};
// Buttons, dialog frames and bars of the later screens, loaded ahead so they open without a wait.
const char* const kPreloadPictures[] = {
    "btn_play.png", "btn_setting.png", "btn_music.png", "btn_sound.png", "main_off.png",
    "btn_back1.png", "btn_back2.png", "btn_add.png", "btn_coin_close1.png", "btn_coin_close2.png",
    "btn_again1.png", "btn_again2.png", "btn_menu1.png", "btn_menu2.png", "btn_next1.png",
    "btn_next2.png", "btn_pause.png", "btn_game_play.png", "win_frame.png", "target_frame.png",
    "win_top_frame.png", "coin_frame.png", "coin_btn.png", "coin_top_frame.png", "level_coin_frame.png",
    "level_coin_frametop.png", "level_coin_icon.png", "level_lives.png", "full_icon.png",
    "unlimited_lives_icon.png", "lives_title.png", "max_lives_icon.png", "full_lives_txt.png",
    "two_hours_txt.png", "shop_tubiao.png", "dayLoadIcon.png", "Package_Icon.png", "spring_icon.png",
    "MoonkeepIcon.png", "MoonkeepIconBG.png", "RedPoint.png"};
// The array has 41 names, and 41 + 4 + 3 + 4 + 9 = 61. Adding or dropping a picture stops the
// build until kLoadCount is changed with it.
constexpr int kPreloadCount = int(sizeof(kPreloadPictures) / sizeof(kPreloadPictures[0]));
// Pictures + four sheets + home, loading background, sky, four level backgrounds, nine map pages.
static_assert(kPreloadCount + 4 + 3 + 4 + 9 == MainScene::kLoadCount, "the loading bar counts to 61");

// Both conditions must hold: the flag has not been cleared yet (a missing key counts as true) and
// the highest level is below 2. init and goOn both ask, and goOn clears the flag.
bool isBrandNewPlayer() {
  return fz::KeyValueStore::getInstance()->getBool("isnewplayerWK", true) && PlayerInfo::getInstance()->getMaxLevel() < 2;
}

fz::Size visible() { return fz::Director::getInstance()->getVisibleSize(); }

// Home, loading background, sky, the four level backgrounds and the nine map pages.
std::vector<std::string> backdropPictures() {
  // Gives 3 + 4 + 9 = 16 names. startLoading and getLoadList both take them from here, so the two
  // cannot drift apart.
  std::vector<std::string> names = {"main_home.png", "loading_bg.png", "main_sky.jpg"};
  for (int i = 1; i <= 4; ++i) names.push_back("game_bg_" + std::to_string(i) + ".jpg");
  for (int i = 1; i <= 9; ++i) names.push_back("map" + std::to_string(i) + ".jpg");
  return names;
}
}  // namespace

// Lists the names in the order startLoading requests them: 41 pictures, 4 sheets, 16 backdrops.
std::vector<std::string> MainScene::getLoadList() {
  std::vector<std::string> names(kPreloadPictures, kPreloadPictures + kPreloadCount);
  for (const char* sheet : pngChar) names.push_back(sheet);
  for (const std::string& name : backdropPictures()) names.push_back(name);
  return names;
}

std::vector<std::string> MainScene::getFirstFrameList() {
  return {"main_sky.jpg",       "main_cloud1.png",      "main_cloud2.png",      "main_cloud3.png",
          "loading_bg.png",     "main_home.png",        "main_logo.png",        "main_logo2.png",
          "loading_jingli_1.png", "loading_jingli_2.png", "load_y1.png",          "load_y2.png",
          "load_y3.png",        "main_loading.png",     "main_dot.png"};
}

fz::Scene* MainScene::createScene() {
  fz::Scene* scene = fz::Scene::create();
  MainScene* layer = MainScene::create();
  // If the layer could not be made, the caller still gets the scene, only empty, and myMainScene
  // keeps its old value.
  if (!scene || !layer) return scene;
  scene->addChild(layer);
  myMainScene = layer;
  return scene;
}

MainScene* MainScene::create() { return fz::createAuto<MainScene>(); }

// Texture and download callbacks may arrive after the layer is gone. They hold mAlive weakly and
// skip the layer once it is false or expired.
MainScene::~MainScene() {
  *mAlive = false;
  if (myMainScene == this) myMainScene = nullptr;
}

void MainScene::resetForTests() {
  mIsFirstEnter = true;
  sSettingToggle = 1;
  V = -1;
  PIC.clear();
  url.clear();
}

bool MainScene::init() {
  if (!Layer::init()) return false;
  fz::Size size = visible();
  // Level 0 stands for the newcomer's way through the title: it is started here and ended in goOn,
  // both under the same test.
  if (isBrandNewPlayer()) HostBridge::gameLevelStart(0);
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->setBool("isNewYearLayer", false);
  store->flush();

  auto* keys = fz::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](fz::KeyCode code, fz::Event* event) { onKeyReleased(code, event); };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

  fz::Audio* audio = fz::Audio::getInstance();
  // Stops whatever the previous scene was playing even when music is off; only the new track
  // depends on the setting.
  audio->stopBackgroundMusic();
  if (PlayerInfo::getInstance()->getMusicEnabled()) audio->playBackgroundMusic("main_scene.mp3", true);

  if (fz::Sprite* sky = BaseDialog::createSprite("main_sky.jpg")) {
    sky->setPosition(size.width * 0.5f, size.height * 0.5f);
    BaseDialog::coverVisibleScreen(sky);
    addChild(sky, -10);
  }
  const int cloudPictures[4] = {1, 2, 1, 3};
  const fz::Vec2 cloudPlaces[4] = {{0, size.height * 0.85f}, {size.width * 0.55f, size.height * 0.8f},
                                   {300, size.height * 0.7f}, {size.width * 0.2f, size.height * 0.6f}};
  for (int i = 0; i < 4; ++i) {
    Cloud* cloud = Cloud::create(cloudPictures[i], cloudPlaces[i].y);
    if (!cloud) continue;
    cloud->setPositionX(cloudPlaces[i].x);
    addChild(cloud, -5);
    mCloudArr.push_back(cloud);
  }
  scheduleUpdate();

  if (mIsFirstEnter) {
    mIsFirstEnter = false;
    buildLoading();
  } else {
    showUI();
  }

  // A one-time request for the opening curtain. It is cleared and flushed as soon as it is used,
  // so the next title does not play the curtain again.
  if (store->getBool("isFromLevelScene", false)) {
    CloudCurtain::runOpening(this);
    store->setBool("isFromLevelScene", false);
    store->flush();
  }
  return true;
}

void MainScene::update(float) {
  for (Cloud* cloud : mCloudArr) cloud->move();
}

void MainScene::onKeyReleased(fz::KeyCode, fz::Event*) { HostBridge::gameEnd(); }

// ---------------------------------------------------------------- loading

void MainScene::buildLoading() {
  fz::Size size = visible();
  mLoadingLayer = fz::Node::create();
  addChild(mLoadingLayer, 10);
  // Returns null when the picture cannot be made, so callers that need the sprite test the result.
  auto place = [&](const char* name, fz::Vec2 at, int z = 0) {
    fz::Sprite* s = BaseDialog::createSprite(name);
    if (s) {
      s->setPosition(at);
      mLoadingLayer->addChild(s, z);
    }
    return s;
  };
  BaseDialog::coverVisibleScreen(place("loading_bg.png", fz::Vec2(size.width * 0.5f, size.height * 0.5f), -1));
  if (fz::Sprite* home = place("main_home.png", fz::Vec2(size.width * 0.5f, 0))) home->setAnchorPoint(fz::Vec2(0.5f, 0));
  place("main_logo.png", fz::Vec2(size.width * 0.5f, size.height * 0.75f));
  place("main_logo2.png", fz::Vec2(size.width * 0.5f, size.height * 0.75f - 120));
  fz::Vec2 barPlace(size.width * 0.5f, size.height * 0.3f);
  place("loading_jingli_1.png", barPlace);
  // The bar is its picture cut to the share loaded, growing from the left edge.
  mLoadingBar = fz::Sprite::create("loading_jingli_2.png");
  if (mLoadingBar) {
    // The full size is kept because setLoadingPercent cuts the picture again and again, and each
    // cut must be worked out from the whole width.
    mBarSize = mLoadingBar->getContentSize();
    mLoadingBar->setAnchorPoint(fz::Vec2(0, 0.5f));
    // With the anchor on the left edge, moving back by half the full width centres the complete
    // bar on its track and lets it grow to the right.
    mLoadingBar->setPosition(barPlace.x - mBarSize.width * 0.5f, barPlace.y);
    mLoadingLayer->addChild(mLoadingBar, 1);
    setLoadingPercent(0);
  }
  if (fz::Sprite* runner = place("load_y1.png", barPlace + fz::Vec2(0, 70), 2)) {
    auto* anim = fz::Animation::create();
    for (int i = 1; i <= 3; ++i) anim->addSpriteFrameWithFile("load_y" + std::to_string(i) + ".png");
    anim->setDelayPerUnit(0.15f);
    runner->runAction(fz::RepeatForever::create(fz::Animate::create(anim)));
  }
  fz::Sprite* word = place("main_loading.png", barPlace + fz::Vec2(-30, -70));
  // The word is centred 30 left of the bar's middle, so its right edge is at half its width minus
  // 30. The first dot stands 20 beyond that, the others at steps of 20; 60 is used if the word's
  // picture is missing.
  float dotX = barPlace.x + (word ? word->getContentSize().width * 0.5f - 10 : 60);
  for (int i = 0; i < 3; ++i) mDotArr[i] = place("main_dot.png", fz::Vec2(dotX + 20.0f * float(i), barPlace.y - 80));
  blinkDots();
  // The key "dots" is what onLoadFinished uses to stop the blinking.
  schedule([this](float) { ++mDotCounter; blinkDots(); }, 0.5f, "dots");
  // The wait gives the loading screen time to appear before the requests start.
  scheduleOnce([this](float) { startLoading(); }, 0.8f, "startLoading");
}

// The first dot stays on. Counter 0 shows three dots, 1 shows one, 2 shows two, and 3 begins again
// with three.
void MainScene::blinkDots() {
  if (mDotArr[1]) mDotArr[1]->setVisible(mDotCounter % 3 != 1);
  if (mDotArr[2]) mDotArr[2]->setVisible(mDotCounter % 3 == 0);
}

// The share is stored before the bar is tested, so progress is still kept when the bar's picture
// is missing. At 25 percent a bar 400 wide is cut to 100.
void MainScene::setLoadingPercent(float percent) {
  mLoadingPercent = percent;
  if (!mLoadingBar) return;
  mLoadingBar->setTextureRect(fz::Rect(0, 0, mBarSize.width * percent / 100.0f, mBarSize.height));
}

bool MainScene::isLoadingShown() const { return mLoadingLayer && mLoadingLayer->isVisible(); }

// Sends 41 + 4 + 16 = 61 requests, and each callback leads to onLoadFinished while the layer
// lives. The title appears when the count reaches mExpectedCount, so a request added here must be
// counted there too.
void MainScene::startLoading() {
  fz::TextureCache* cache = fz::TextureCache::getInstance();
  std::weak_ptr<bool> alive = mAlive;
  for (int i = 0; i < kPreloadCount; ++i) {
    cache->addImageAsync(kPreloadPictures[i], [this, alive](fz::Texture* t) {
      if (auto a = alive.lock(); a && *a) loadingCallBack(t);
    });
  }
  for (size_t s = 0; s < 4; ++s) {
    // The index is captured by value, so each callback keeps its own sheet number after the loop
    // has moved on.
    cache->addImageAsync(pngChar[s], [this, alive, s](fz::Texture* t) {
      if (auto a = alive.lock(); a && *a) plistImageAsyncCallback(s, t);
    });
  }
  for (const std::string& name : backdropPictures()) {
    cache->addImageAsync(name, [this, alive](fz::Texture* t) {
      if (auto a = alive.lock(); a && *a) loadingCallBack(t);
    });
  }
}

void MainScene::plistImageAsyncCallback(size_t sheet, fz::Texture* texture) {
  if (texture) {
    // Through the sheet's file name with the picture just loaded (the cache answers it), so that a
    // level opening later finds the sheet loaded instead of reading its picture a second time.
    fz::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistChar[sheet], pngChar[sheet]);
  } else {
    fz::logDebug("front: sheet %s did not load; its frames are missing", pngChar[sheet]);
  }
  // Counted after a failure as well; otherwise one missing sheet would keep the loading screen up
  // for good.
  onLoadFinished();
}

// The texture is not looked at: a picture that failed to load counts as finished too.
void MainScene::loadingCallBack(fz::Texture*) { onLoadFinished(); }

void MainScene::onLoadFinished() {
  ++mFinishedCount;
  // After 30 of 61 loads the bar stands at about 49 percent.
  setLoadingPercent(float(mFinishedCount) / float(mExpectedCount) * 100.0f);
  // Equality lets showUI run once, on the load that completes the count.
  if (mFinishedCount != mExpectedCount) return;
  // The layer is hidden, not removed, and isLoadingShown reads that visibility.
  if (mLoadingLayer) mLoadingLayer->setVisible(false);
  unschedule("dots");
  HostBridge::DialogTount(256);
  showUI();
}

// ---------------------------------------------------------------- title

void MainScene::showUI() {
  fz::Size size = visible();
  mHome = BaseDialog::createSprite("main_home.png");
  if (mHome) {
    mHome->setAnchorPoint(fz::Vec2(0.5f, 0));
    // Starts far below the screen, as the logo starts above it at 1.2 times the height; both move
    // into place through actions started in this method.
    mHome->setPosition(size.width * 0.5f, -1000);
    addChild(mHome, 1);
    if (fz::Sprite* deco = BaseDialog::createSprite("guodong.png")) {
      deco->setPosition(mHome->getContentSize().width * 0.5f, mHome->getContentSize().height * 0.6f);
      mHome->addChild(deco);
    }
  }
  mLogo = BaseDialog::createSprite("main_logo.png");
  if (mLogo) {
    mLogo->setPosition(size.width * 0.5f, size.height * 1.2f);
    addChild(mLogo, 2);
    if (fz::Sprite* logo2 = BaseDialog::createSprite("main_logo2.png")) {
      logo2->setPosition(mLogo->getContentSize().width * 0.5f, -40);
      mLogo->addChild(logo2);
    }
    auto* anim = fz::Animation::create();
    for (int i = 1; i <= 7; ++i) anim->addSpriteFrameWithFile("logo_donghua_" + std::to_string(i) + ".png");
    // The first picture is repeated at the end so that the logo rests on it during the jump and
    // the pause. Eight frames of 0.1 s make 0.8 s.
    anim->addSpriteFrameWithFile("logo_donghua_1.png");
    anim->setDelayPerUnit(0.1f);
    fz::Sprite* logo = mLogo;
    logo->runAction(fz::RepeatForever::create(fz::Sequence::create(
        fz::Animate::create(anim),
        fz::CallFunc::create([logo] { logo->runAction(fz::JumpBy::create(1.0f, fz::Vec2(0, 0), 10, 2)); }),
        fz::DelayTime::create(2.0f))));
    logo->runAction(fz::EaseElasticOut::create(fz::MoveTo::create(2.0f, fz::Vec2(size.width * 0.5f, size.height * 0.75f))));
  }

  mPlayButton = fz::Button::create("btn_play.png");
  if (mPlayButton) {
    mPlayButton->setPosition(size.width * 0.5f, size.height * 0.5f - 100);
    // Stays hidden until the promotion and the settings are built, then grows from nothing.
    mPlayButton->setVisible(false);
    mPlayButton->addClickEventListener([this](fz::Ref*) { onPlayClicked(); });
    addChild(mPlayButton, 3);
  }

  showPromotion();
  buildSettings();

  if (mPlayButton) {
    mPlayButton->setVisible(true);
    mPlayButton->setScale(0);
    // The button grows for one second, and only then does a callback start the endless pulse as an
    // action of its own, so the two do not pull at the scale together.
    mPlayButton->runAction(fz::Sequence::create(
        fz::EaseSineIn::create(fz::ScaleTo::create(1.0f, 1.5f, 1.0f)),
        fz::CallFunc::create([b = mPlayButton] {
          b->runAction(fz::RepeatForever::create(
              fz::Sequence::create(fz::ScaleTo::create(1.0f, 1.6f, 1.4f), fz::ScaleTo::create(1.0f, 1.5f, 1.3f))));
        })));
  }
  if (mHome) mHome->runAction(fz::EaseBounceOut::create(fz::MoveTo::create(1.0f, fz::Vec2(size.width * 0.5f, 0))));
  if (fz::Button* daily = DailyButton::create()) {
    daily->setPosition(100, 165);
    addChild(daily, 4);
  }
  if (mSettingButton) {
    // The gear starts below the left corner and glides to its place on the right. Its switches are
    // its children, so they travel with it.
    mSettingButton->setPosition(100, -65);
    mSettingButton->runAction(fz::EaseExponentialOut::create(fz::MoveTo::create(1.0f, fz::Vec2(size.width - 100, 165))));
  }
  HostBridge::showBanner(4);
}

void MainScene::buildSettings() {
  mSettingButton = fz::Button::create("btn_setting.png");
  if (!mSettingButton) return;
  mSettingButton->addClickEventListener([this](fz::Ref*) { onSettingClicked(); });
  addChild(mSettingButton, 4);
  PlayerInfo* player = PlayerInfo::getInstance();
  // Builds one switch folded behind the gear. The mark is passed by reference so that the member
  // gets filled, and the click handler is copied into the listener because it must outlast this
  // call. The off mark is visible when the setting is off.
  auto makeSwitch = [&](const char* picture, fz::Sprite*& mark, bool on, std::function<void()> onClick) {
    fz::Button* b = fz::Button::create(picture);
    if (!b) return b;
    // The folded place, the same point to which onSettingClicked sends the switches back.
    b->setPosition(77, 68);
    b->addClickEventListener([onClick](fz::Ref*) { onClick(); });
    mSettingButton->addChild(b, -1);
    mark = BaseDialog::createSprite("main_off.png");
    if (mark) {
      mark->setPosition(b->getContentSize().width * 0.5f, b->getContentSize().height * 0.5f);
      mark->setVisible(!on);
      b->addChild(mark, 1);
    }
    return b;
  };
  mMusicButton = makeSwitch("btn_music.png", mMusicOff, player->getMusicEnabled(), [this] { onMusicClicked(); });
  mSoundButton = makeSwitch("btn_sound.png", mSoundOff, player->getEffectEnabled(), [this] { onSoundClicked(); });
  // The comfort switches fan out on a wider ring behind the sound pair, folded behind the gear.
  for (auto kind : {ComfortSwitch::Kind::ReducedMotion, ComfortSwitch::Kind::QuickCelebrations,
                    ComfortSwitch::Kind::Hints}) {
    fz::Button* b = ComfortSwitch::create(kind);
    if (!b) continue;
    b->setPosition(77, 68);
    // Behind the sound pair, which has order -1, and so behind the gear as well.
    mSettingButton->addChild(b, -2);
    mComfortButtonArr.push_back(b);
  }
  // A title built while the pair is open (the counter is shared) shows it open.
  if (isSettingOpen()) {
    // These places must match the ends of the opening moves in onSettingClicked, or a rebuilt
    // title would show the switches elsewhere.
    if (mMusicButton) mMusicButton->setPosition(50, 178);
    if (mSoundButton) mSoundButton->setPosition(-40, 110);
    for (size_t i = 0; i < mComfortButtonArr.size(); ++i) mComfortButtonArr[i]->setPosition(kComfortOpen[i]);
  }
}

void MainScene::onSettingClicked() {
  BaseDialog::playButtonSound();
  // Read before the counter goes up. The first click finds 1, opens and leaves 2; the second finds
  // 2, folds and leaves 3.
  bool open = sSettingToggle % 2 == 1;
  ++sSettingToggle;
  // Opening is staggered: the three comfort switches start after 0.15, 0.20 and 0.25 s and move
  // for 0.2 s, so the last arrives at 0.45 s. Folding sends them back without a delay.
  for (size_t i = 0; i < mComfortButtonArr.size(); ++i) {
    fz::Button* b = mComfortButtonArr[i];
    // A quick second click would otherwise leave a delayed opening move waiting, which would then
    // pull the switch out again after it had folded.
    b->stopAllActions();
    if (open)
      b->runAction(fz::Sequence::create(fz::DelayTime::create(0.15f + 0.05f * float(i)),
                                        fz::EaseBackOut::create(fz::MoveTo::create(0.2f, kComfortOpen[i]))));
    else
      b->runAction(fz::EaseExponentialOut::create(fz::MoveTo::create(0.2f, fz::Vec2(77, 68))));
  }
  // The music switch leads and the sound switch follows 0.1 s later. Folding turns this round:
  // sound after 0.1 s, music after 0.15 s.
  if (open) {
    if (mMusicButton) mMusicButton->runAction(fz::EaseBackOut::create(fz::MoveTo::create(0.2f, fz::Vec2(50, 178))));
    if (mSoundButton)
      mSoundButton->runAction(fz::Sequence::create(
          fz::DelayTime::create(0.1f), fz::EaseBackOut::create(fz::MoveTo::create(0.2f, fz::Vec2(-40, 110)))));
  } else {
    if (mMusicButton)
      mMusicButton->runAction(fz::Sequence::create(
          fz::DelayTime::create(0.15f), fz::EaseExponentialOut::create(fz::MoveTo::create(0.2f, fz::Vec2(77, 68)))));
    if (mSoundButton)
      mSoundButton->runAction(fz::Sequence::create(
          fz::DelayTime::create(0.1f), fz::EaseExponentialOut::create(fz::MoveTo::create(0.2f, fz::Vec2(77, 68)))));
  }
}

// The mark, the stored setting and the playing music change together, so the choice is heard at
// once and init finds it next time.
void MainScene::onMusicClicked() {
  BaseDialog::playButtonSound();
  PlayerInfo* player = PlayerInfo::getInstance();
  if (player->getMusicEnabled()) {
    if (mMusicOff) mMusicOff->setVisible(true);
    player->saveMusicEnabled(false);
    fz::Audio::getInstance()->stopBackgroundMusic();
  } else {
    if (mMusicOff) mMusicOff->setVisible(false);
    player->saveMusicEnabled(true);
    fz::Audio::getInstance()->playBackgroundMusic("main_scene.mp3", true);
  }
}

void MainScene::onSoundClicked() {
  BaseDialog::playButtonSound();
  PlayerInfo* player = PlayerInfo::getInstance();
  // Read before saving: the mark shows when the effects were on, because this click turns them
  // off.
  bool wasOn = player->getEffectEnabled();
  if (mSoundOff) mSoundOff->setVisible(wasOn);
  player->saveEffectEnabled(!wasOn);
}

void MainScene::onPlayClicked() {
  if (mPlayPressed) return;  // the button stays on screen for 1.5 s: one press starts one road
  mPlayPressed = true;
  BaseDialog::playButtonSound();
  if (mPlayButton) {
    // Ends the endless pulse first; left running, it would go on setting the scale against the
    // shrinking.
    mPlayButton->stopAllActions();
    mPlayButton->runAction(fz::ScaleTo::create(0.5f, 0));
  }
  if (mLogo) mLogo->runAction(fz::MoveBy::create(0.5f, fz::Vec2(0, 500)));
  if (mSettingButton) mSettingButton->runAction(fz::MoveBy::create(0.5f, fz::Vec2(0, -300)));
  CloudCurtain::runClosing(this, 0.5f);
  // The logo, gear and button need 0.5 s to leave; the scene is replaced only at 1.5 s, behind the
  // curtain.
  runAction(fz::Sequence::create(fz::DelayTime::create(1.5f), fz::CallFunc::create([this] { goOn(); })));
}

// Sends a newcomer straight into level 1 and others to the map. If the level scene cannot be made,
// the newcomer goes to the map as well, with the flag already cleared and level 1 chosen.
void MainScene::goOn() {
  if (mPlayButton) mPlayButton->setVisible(false);
  fz::Director* director = fz::Director::getInstance();
  if (isBrandNewPlayer()) {
    fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
    // Cleared and written out before the scene changes, so the newcomer's road is taken only once
    // even if the game stops during the level.
    store->setBool("isnewplayerWK", false);
    store->flush();
    HostBridge::gameLevelEnd(0, true);
    // Chosen before createLevelScene, so the level to play is already set when that scene is
    // built.
    LevelsScene::setPlayerInfo(1);
    if (fz::Scene* level = FrontLinks::createLevelScene()) {
      director->replaceScene(level);
      return;
    }
    // No level scene to go to: the map with level 1 chosen is the nearest place.
  }
  director->replaceScene(LevelsScene::createScene(6));
}

// ---------------------------------------------------------------- promotion

int MainScene::getVision() { return Promotion::parse(HostBridge::getExtraData()).version; }
// getVision, getCacheUrl and getOpenUrl each parse the host's data afresh, so they follow whatever
// the host holds at the moment of the call.
std::string MainScene::getCacheUrl() { return Promotion::parse(HostBridge::getExtraData()).img; }
std::string MainScene::getOpenUrl() { return Promotion::parse(HostBridge::getExtraData()).url; }

// Compares the host's offer with the stored one. A stored 4 means version 3, and a missing entry
// gives 0 - 1 = -1. The lower limit INT_MIN + 1 keeps the result within an int after the
// subtraction.
void MainScene::showPromotion() {
  // "V" holds the shown offer's version + 1 (0: none); the version itself is any int.
  V = int(SdStore::getIntegerDataFromSD("V", 0, INT_MIN + 1, INT_MAX) - 1LL);
  PIC = SdStore::getStringDataFromSD("PIC", "");
  url = SdStore::getStringDataFromSD("url", "");
  int current = getVision();
  if (current == V) {
    // Same offer as before: the picture on disk is shown at once, and if the file has gone it is
    // fetched again from the stored address.
    if (fz::FileUtils::getInstance()->isFileExist(Promotion::getPicturePath())) {
      addPromotionButton(visible().height * 0.5f - 300);
    } else {
      getTexture(PIC);
    }
    return;
  }
  PIC = getCacheUrl();
  url = getOpenUrl();
  // Address and link are stored now, the version only after the picture is saved. Until then the
  // next title finds the versions unequal and comes this way again.
  SdStore::saveStringDataToSD("PIC", PIC.c_str());
  SdStore::saveStringDataToSD("url", url.c_str());
  // The stored picture belongs to the old offer: never show it with the new link.
  std::remove(Promotion::getPicturePath().c_str());
  getTexture(PIC);
}

// Fetches the picture and shows it when it is ready. An empty address means there is nothing to
// fetch, and one that is not http or https is logged and dropped.
void MainScene::getTexture(const std::string& address) {
  if (address.empty()) return;
  if (!Promotion::isWebAddress(address)) {
    fz::logDebug("front: promotion picture address refused (not http or https)");
    return;
  }
  fz::HttpRequest request;
  request.url = address;
  request.method = "POST";
  request.maxBodyBytes = Promotion::kMaxPictureBytes;
  // Taken when the request is sent, so the version stored later is the one that was asked for,
  // even if the host's data changes during the download.
  int version = getVision();
  std::weak_ptr<bool> alive = mAlive;
  fz::HttpClient::getInstance()->send(request, [this, alive, version](const fz::HttpResponse& response) {
    // The version is stored only once its picture is on disk, so a failed download is tried again.
    if (!response.ok) {
      fz::logDebug("front: promotion download failed: %s", response.error.c_str());
      return;
    }
    // Checked and decoded off the main thread: no frame waits for a hostile picture.
    Promotion::savePictureAsync(response.body, [this, alive, version](bool saved, const std::string& why) {
      if (saved) {
        // Done even if the scene has gone, since it touches only the store: version 7 is stored as
        // 8, and the next title reads it back as 7.
        SdStore::saveIntegerDataToSD("V", SdStore::addClamped(version, 1));
      } else {
        fz::logDebug("front: promotion picture refused: %s", why.c_str());
      }
      // Only the button needs the layer, so the check for a living one comes after the version is
      // stored.
      if (auto a = alive.lock(); a && *a && saved) onPictureSaved();
    });
  });
}

// Adds the button while the title is open, provided there is none yet, the file exists and the
// stored version still matches the host's. A picture of an offer that has since changed is not
// shown.
void MainScene::onPictureSaved() {
  if (mPromotionButton) return;
  if (!fz::FileUtils::getInstance()->isFileExist(Promotion::getPicturePath())) return;
  if (SdStore::getIntegerDataFromSD("V", 0, INT_MIN + 1, INT_MAX) - 1LL != getVision()) return;  // refused above
  addPromotionButton(visible().height * 0.5f - 220);
}

void MainScene::addPromotionButton(float y) {
  // The member stays null when the picture cannot be turned into a button, so onPictureSaved may
  // try again later.
  mPromotionButton = ImageButton::create(Promotion::getPicturePath(), Promotion::kPictureFile, [this] { onPromotionClicked(); });
  if (!mPromotionButton) return;
  mPromotionButton->setPosition(visible().width * 0.5f, y);
  addChild(mPromotionButton, 5);
  // The factor 2 halves the times: each 1 s scaling takes 0.5 s, so a full pulse between 0.9 and
  // 1.2 lasts one second.
  mPromotionButton->runAction(fz::Speed::create(
      fz::RepeatForever::create(fz::Sequence::create(fz::ScaleTo::create(1.0f, 0.9f), fz::ScaleTo::create(1.0f, 1.2f))),
      2.0f));
}

void MainScene::onPromotionClicked() {
  BaseDialog::playButtonSound();
  // The link is tested at the click because it can come from the store as well as from the host;
  // one that is not http or https opens nothing.
  if (!Promotion::isWebAddress(url)) {
    fz::logDebug("front: promotion link refused (not http or https)");
    return;
  }
  HostBridge::openUrl(url);
}
