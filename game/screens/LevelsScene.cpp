/*
 * Shows the level map and moves the player along it. init builds the map, icons, bars and buttons
 * from the stored progress, then the mode picks what happens on arrival: a dialog, or the marker's
 * walk to the next level. The walk runs through moveTipIcon, unlockNextLevel and afterUnlock, and
 * mIsMarkerMoving keeps the map from taking touches meanwhile. mMarkerLevel ties the parts
 * together: it decides which icons are open, which can be tapped and where the marker stands. Each
 * frame, update keeps the map within its ends, tends the pages in view and refreshes the lives
 * box.
 */
#include "screens/LevelsScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random48.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "level/BaseDialog.h"
#include "level/GameData.h"
#include "level/TouchArea.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/SdStore.h"
#include "player/TimeSystem.h"
#include "screens/CloudCurtain.h"
#include "screens/CoinDialog.h"
#include "screens/FrontLinks.h"
#include "screens/ImageButton.h"
#include "screens/LifeDialog.h"
#include "screens/MainScene.h"
#include "screens/Promotion.h"

// Lets static calls such as refreshButtonAnimate reach the current map. Neither pointer owns
// anything; the destructor clears them.
LevelsScene* LevelsScene::myLevelScene = nullptr;
fz::Scene* LevelsScene::mLevelScene = nullptr;

namespace {
// Marks the badge pulse, so that setBadge can stop it without stopping a button's other actions.
constexpr int kPulseTag = 0x5a17;
constexpr int kWindowZ = LevelsScene::kDialogZOrder;  // event and reward layers over the buttons

fz::KeyValueStore* store() { return fz::KeyValueStore::getInstance(); }
fz::Size visible() { return fz::Director::getInstance()->getVisibleSize(); }

std::string openIconPicture(int level) { return (level >= 34 && level <= 56) ? "can_select2.png" : "can_select.png"; }

// Shows `picture` on `sprite`: its frame from the loaded sheets, else the file of that name.
void showPicture(fz::Sprite* sprite, const std::string& picture) {
  // update compares the resource name with the picture it wants, so the name has to follow a
  // picture that came from a file. When neither source has the picture, the sprite keeps the old
  // one.
  if (fz::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) sprite->setSpriteFrame(picture);
  else if (sprite->setTexture(picture)) sprite->setResourceName(picture);
}

fz::Action* makePulse(float low, float high, float speed) {
  // One pulse lasts two seconds at speed 1. The promotion asks for speed 2, so its swing to 0.9
  // and up to 1.2 takes one second.
  auto* pulse = fz::RepeatForever::create(
      fz::Sequence::create(fz::ScaleTo::create(1.0f, low), fz::ScaleTo::create(1.0f, high)));
  return speed == 1.0f ? static_cast<fz::Action*>(pulse) : fz::Speed::create(pulse, speed);
}
}  // namespace

fz::Scene* LevelsScene::createScene(int mode) {
  fz::Scene* scene = fz::Scene::create();
  LevelsScene* layer = LevelsScene::create(mode);
  // A layer that cannot be made leaves an empty scene, and the static pointers keep their old
  // values. They are set after init has finished, so code that runs during init must not expect
  // myLevelScene to be this layer.
  if (!scene || !layer) return scene;
  scene->addChild(layer);
  myLevelScene = layer;
  mLevelScene = scene;
  return scene;
}

LevelsScene* LevelsScene::create(int mode) { return fz::createAuto<LevelsScene>(mode); }

LevelsScene::~LevelsScene() {
  // A new map can be created before the old one is destroyed; without this test the old one would
  // wipe the new one's pointers.
  if (myLevelScene == this) {
    myLevelScene = nullptr;
    mLevelScene = nullptr;
  }
}

void LevelsScene::setPlayerInfo(int level) {
  // Levels count from 1 here but from 0 in the level table: level 5 reads entry 4, and a level of
  // 0 is raised to 1.
  level = std::clamp(level, 1, kMaxLevel);
  PlayerInfo* player = PlayerInfo::getInstance();
  player->setCurLevel(level);
  player->setCurLevelData(GameData::getInstance()->getLevelDataByLevel(level - 1));
}

bool LevelsScene::init(int mode) {
  if (!Layer::init()) return false;
  mMode = mode;
  HostBridge::showGameBanner(true);
  fz::Audio* audio = fz::Audio::getInstance();
  audio->stopBackgroundMusic();
  if (PlayerInfo::getInstance()->getMusicEnabled()) audio->playBackgroundMusic("main_scene.mp3", true);
  KernelGame::getInstance()->setIsKeyboard(true);

  // A stored level beyond the map leaves the marker on the last icon, and 0 puts it on the first.
  // This has to be settled before buildIcons, which opens icons up to the marker.
  mMarkerLevel = std::clamp(PlayerInfo::getInstance()->getMaxLevel(), 1, kMapLevels);
  // Back from winning the highest level: the win opened the next level already (it is stored
  // the moment the goals are met); the marker starts on the level won and walks on from there.
  const int won = PlayerInfo::getInstance()->getCurLevel();
  // With level 12 won and 13 as the highest, the marker starts on 12 and 13 is still drawn closed,
  // ready for the walk. If the two are not exactly one apart, the marker stays on the highest
  // level.
  if ((mode == 3 || mode == 4 || mode == 5) && won >= 1 && won < kMapLevels &&
      PlayerInfo::getInstance()->getMaxLevel() == won + 1)
    mMarkerLevel = won;
  if (PlayerInfo::getInstance()->getMaxLevel() <= 1) store()->setBool("isNewUser", true);
  // The flag is read, cleared and written out before the event window opens, so one return from
  // the event opens that window once, even if the game is ended right after.
  bool eventReturn = store()->getBool("isNewYearLayer", false);
  store()->setBool("isNewYearLayer", false);
  store()->flush();

  // The map is built in its own units, kMapWidth wide, and scaled as a whole to the view's width.
  // Positions inside it therefore never need the scale, but scrolling does.
  mMapScale = visible().width / kMapWidth;
  buildMap();
  buildIcons();
  buildTopBar();
  buildButtons();
  buildBottomClouds();
  HostBridge::showBanner(4);
  scheduleUpdate();
  // This comes before the choice by mode below, because those functions ask isDailyRewardOpen and
  // hold back the play dialog while the reward window is up.
  if (!store()->getBool("AlreadyReceiveReward", false))
    FrontLinks::openWindow(FrontLinks::Window::DailyReward, this, kWindowZ);
  setButtonAnimate();

  if (mode == 6) CloudCurtain::runOpening(this);
  // Coming back from the event takes the place of the mode's own action: neither the play dialog
  // nor the marker's walk starts.
  if (eventReturn) {
    HostBridge::showGameBanner(false);
    FrontLinks::openWindow(FrontLinks::Window::SpringEvent, this, kWindowZ);
  } else {
    switch (mode) {
      case 1: showNormalNext(); break;
      case 2: showNormalAgain(); break;
      case 3: showUnlockNext(); break;
      case 4: showUnlockAgain(); break;
      case 5: moveTipIcon(false); break;
      default: break;
    }
  }
  // Aims one level past the marker, so the next goal is in view. It follows the switch because
  // moveTipIcon and showUnlockAgain may have raised mMarkerLevel there.
  scrollToLevel(mMarkerLevel >= kMapLevels ? kMapLevels : mMarkerLevel + 1);

  auto* touch = fz::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [this](fz::Touch* t, fz::Event*) {
    // A touch refused here gets no move or end call, so it can neither drag the map nor open a
    // level.
    if (mIsMarkerMoving || mIsLeaving) return false;
    mTouchStart = t->getLocation();
    return true;
  };
  touch->onTouchMoved = [this](fz::Touch* t, fz::Event*) {
    // Drags are magnified and eased: 10 units of finger travel ask for 14 of map travel over a
    // tenth of a second. The map's ends are not checked here; clampMap does that on the next
    // update.
    float dy = t->getLocation().y - t->getPreviousLocation().y;
    mMap->runAction(fz::MoveBy::create(0.1f, fz::Vec2(0, dy * 1.4f)));
  };
  touch->onTouchEnded = [this](fz::Touch* t, fz::Event*) { onTouchEnded(t->getLocation()); };
  auto* dispatcher = fz::Director::getInstance()->getEventDispatcher();
  dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
  auto* keys = fz::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](fz::KeyCode code, fz::Event* event) { onKeyReleased(code, event); };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
  return true;
}

namespace {
// Kept outside any scene, so the words can be left before the map that will show them exists.
std::string& wordsOnArrival() {
  static std::string words;
  return words;
}
}  // namespace

void LevelsScene::sayOnArrival(const std::string& words) { wordsOnArrival() = words; }

void LevelsScene::onEnter() {
  Layer::onEnter();
  if (!wordsOnArrival().empty()) {
    // After the fade that brings the map in, on the map itself.
    std::string words;
    // Emptied before the note is scheduled, so entering the scene again does not repeat it. The
    // action keeps its own copy of the words.
    words.swap(wordsOnArrival());
    runAction(fz::Sequence::create(fz::DelayTime::create(1.0f),
                                   fz::CallFunc::create([this, words] { CoinDialog::showNote(words, this); })));
  }
  auto* dispatcher = fz::Director::getInstance()->getEventDispatcher();
  // These two listeners hold a plain pointer to this layer and are not tied to the node, so onExit
  // has to remove them; otherwise an event could call into a destroyed map. Both labels may be
  // null when their box or font could not be made.
  mCoinListener = dispatcher->addCustomEventListener("refreshLevelCoin", [this](fz::EventCustom*) {
    if (mCoinLabel) mCoinLabel->setString(std::to_string(PlayerInfo::getInstance()->getCoinNum()));
  });
  mLifeListener = dispatcher->addCustomEventListener("refreshLife", [this](fz::EventCustom*) {
    if (mLivesLabel) mLivesLabel->setString(std::to_string(PlayerInfo::getInstance()->getLifeNum()));
  });
  HostBridge::hideNative("start");
}

void LevelsScene::onExit() {
  auto* dispatcher = fz::Director::getInstance()->getEventDispatcher();
  if (mCoinListener) dispatcher->removeEventListener(mCoinListener);
  if (mLifeListener) dispatcher->removeEventListener(mLifeListener);
  mCoinListener = mLifeListener = nullptr;
  Layer::onExit();
}

// ---------------------------------------------------------------- building

void LevelsScene::buildMap() {
  fz::Size size = visible();
  mMap = fz::Node::create();
  mMap->setContentSize(fz::Size(kMapWidth, 1280));
  // Anchored at the bottom centre, the map shows its lowest part at y 0 and moves to negative y as
  // the player climbs.
  mMap->setAnchorPoint(fz::Vec2(0.5f, 0));
  mMap->setScale(mMapScale);
  mMap->setPosition(size.width * 0.5f, 0);
  addChild(mMap, 0);
  float y = 0;
  for (int i = 1; i <= 9; ++i) {
    fz::Sprite* page = BaseDialog::createSprite("map" + std::to_string(i) + ".jpg");
    // Pages are stacked upwards from 0. One that cannot be loaded still takes up 1280, so the
    // pages above it keep their places under the icons.
    float pageHeight = page ? page->getContentSize().height : 1280;
    if (page) {
      page->setAnchorPoint(fz::Vec2(0.5f, 0));
      page->setPosition(400, y);
      mMap->addChild(page, -10);
      mPages.add(page, y);
    }
    y += pageHeight;
  }
  // Drifting clouds over the map: each goes sideways and back at its own pace.
  for (int i = 0; i < 10; ++i) {
    fz::Sprite* cloud = BaseDialog::createSprite("main_cloud" + std::to_string(i % 3 + 1) + ".png");
    if (!cloud) continue;
    float x = float(fz::Random48::drand48()) * kMapWidth;
    // Clouds stand from 600 up to 600 + 9 * 1100 = 10500. Each drifts 80 to 280 units in 6 to 14
    // seconds and returns by the same distance, so it does not wander away over time.
    cloud->setPosition(x, 600 + float(i) * 1100);
    cloud->setOpacity(200);
    float distance = 80 + float(fz::Random48::drand48()) * 200;
    float seconds = 6 + float(fz::Random48::drand48()) * 8;
    cloud->runAction(fz::RepeatForever::create(fz::Sequence::create(
        fz::MoveBy::create(seconds, fz::Vec2(distance, 0)), fz::MoveBy::create(seconds, fz::Vec2(-distance, 0)))));
    mMap->addChild(cloud, 5);
  }
}

fz::Vec2 LevelsScene::getIconPosition(int level) const {
  if (level < 1 || level > kMapLevels) return fz::Vec2();
  LevelData* data = GameData::getInstance()->getLevelDataByLevel(level - 1);
  fz::Vec2 p = data ? data->getPosition() : fz::Vec2(400, float(level) * 90);
  // The level table measures y downwards and the map upwards, so y is flipped against a fixed top
  // edge: level 50 at table y 9000 lands at 10240 - 9000 = 1240. Levels above 100 are measured
  // from 14080 instead.
  float top = level <= 100 ? 10240 : 14080;
  fz::Vec2 at(p.x, top - p.y);
  if (level == 1) at.x += 30;
  return at;
}

fz::Sprite* LevelsScene::getLevelIcon(int level) const {
  // Null for a level outside the map, and for every level until buildIcons has filled the array.
  return (level >= 1 && level <= int(mIconArr.size())) ? mIconArr[size_t(level - 1)] : nullptr;
}

void LevelsScene::buildIcons() {
  mIconArr.assign(kMapLevels, nullptr);
  for (int n = 1; n <= kMapLevels; ++n) {
    bool open = n <= mMarkerLevel;
    fz::Sprite* icon = BaseDialog::createSprite(open ? openIconPicture(n) : "no_select.png");
    if (!icon) icon = fz::Sprite::create();  // keeps the level tappable without its picture
    icon->setPosition(getIconPosition(n));
    icon->setScale(0.8f);
    mMap->addChild(icon, 10);
    mIconArr[size_t(n - 1)] = icon;
    if (fz::Label* number = fz::Label::createWithBMFont("level_scene.fnt", std::to_string(n))) {
      number->setPosition(icon->getContentSize().width * 0.5f, icon->getContentSize().height * 0.5f + 10);
      icon->addChild(number, 2);
    }
    if (open) addStars(icon, n);
  }
  mMarker = BaseDialog::createSprite("level_tipsWK.png");
  if (!mMarker) mMarker = fz::Sprite::create();
  mMarker->setAnchorPoint(fz::Vec2(0.5f, 0));
  mMap->addChild(mMarker, 20);
  if (fz::Sprite* head = BaseDialog::createSprite("levelDefaultHead.png")) {
    head->setPosition(mMarker->getContentSize().width * 0.5f, mMarker->getContentSize().height * 0.5f);
    mMarker->addChild(head);
  }
  placeMarker(mMarkerLevel);
}

void LevelsScene::addStars(fz::Sprite* icon, int level) {
  // The child's name marks an icon that has its stars already, so calling openIcon twice does not
  // draw a second set.
  if (!icon || icon->getChildByName("stars")) return;
  fz::Node* stars = fz::Node::create();
  icon->addChild(stars, 1, "stars");
  int won = PlayerInfo::getInstance()->getStarNumByLevel(level - 1);
  for (int i = 0; i < 3; ++i) {
    // Three stars are laid out whatever was won: with 2 won, the first two are filled and the
    // third is empty. The middle one sits 10 higher.
    fz::Sprite* star = BaseDialog::createSprite(i < won ? "levels_star2.png" : "levels_star1.png");
    if (!star) continue;
    star->setPosition(12 + 35.0f * float(i), i == 1 ? 100 : 90);
    star->setScale(0.8f);
    stars->addChild(star);
  }
}

void LevelsScene::openIcon(int level) {
  fz::Sprite* icon = getLevelIcon(level);
  if (!icon) return;
  // buildIcons gave a closed level its icon without stars; this changes that same sprite in place,
  // so its position, number and array entry stay valid.
  showPicture(icon, openIconPicture(level));
  addStars(icon, level);
}

void LevelsScene::placeMarker(int level) {
  if (!mMarker) return;
  // Any walk or jump still running would go on moving the marker away from its new place. The jump
  // set below has no net travel, so it can repeat forever over one icon.
  mMarker->stopAllActions();
  mMarker->setPosition(getIconPosition(level) + fz::Vec2(0, 40));
  mMarker->runAction(fz::RepeatForever::create(fz::JumpBy::create(0.5f, fz::Vec2(0, 0), 10, 1)));
}

void LevelsScene::buildTopBar() {
  fz::Size size = visible();
  if (fz::Sprite* top = BaseDialog::createSprite("level_coin_frametop.png")) {
    top->setAnchorPoint(fz::Vec2(0.5f, 1));
    top->setPosition(size.width * 0.5f, size.height);
    addChild(top, 30);
  }
  // The helper borrows the locals of this function and must not be kept beyond it; the tap handler
  // is copied into the listener, which does live on. A missing frame picture gives null, and the
  // caller then skips the contents of the box.
  auto makeBox = [&](float x, std::function<void()> onTap) {
    fz::Button* frame = fz::Button::create("level_coin_frame.png");
    if (!frame) return frame;
    frame->setAnchorPoint(fz::Vec2(0, 1));
    frame->setPosition(x, size.height - 20);
    frame->addClickEventListener([onTap](fz::Ref*) { onTap(); });
    addChild(frame, 31);
    return frame;
  };
  fz::Button* lives = makeBox(size.width * 0.1f, [this] {
    BaseDialog::playButtonSound();
    if (LifeDialog* d = LifeDialog::create()) addChild(d, kDialogZOrder);
  });
  if (lives) {
    fz::Size fs = lives->getContentSize();
    mLivesIcon = BaseDialog::createSprite("level_lives.png");
    if (mLivesIcon) {
      mLivesIcon->setPosition(10, fs.height * 0.5f);
      lives->addChild(mLivesIcon, 1);
    }
    mLivesLabel = fz::Label::createWithBMFont("game_moves.fnt", std::to_string(PlayerInfo::getInstance()->getLifeNum()));
    if (mLivesLabel) {
      mLivesLabel->setPosition(10, fs.height * 0.5f);
      lives->addChild(mLivesLabel, 2);
    }
    mTimerLabel = fz::Label::createWithBMFont("game_moves.fnt", "00:00");
    if (mTimerLabel) {
      mTimerLabel->setScale(0.6f);
      mTimerLabel->setPosition(fs.width * 0.55f, fs.height * 0.5f);
      lives->addChild(mTimerLabel, 2);
    }
    // Shares its spot with the timer; update shows one of the two and hides the other.
    mFullIcon = BaseDialog::createSprite("full_icon.png");
    if (mFullIcon) {
      mFullIcon->setPosition(fs.width * 0.55f, fs.height * 0.5f);
      lives->addChild(mFullIcon, 2);
    }
    if (fz::Sprite* add = BaseDialog::createSprite("btn_add.png")) {
      add->setPosition(fs.width - 10, fs.height * 0.5f);
      lives->addChild(add, 2);
    }
  }
  fz::Button* coins = makeBox(size.width * 0.58f, [this] {
    BaseDialog::playButtonSound();
    if (CoinDialog* d = CoinDialog::create(0)) addChild(d, kDialogZOrder);
  });
  if (coins) {
    fz::Size fs = coins->getContentSize();
    if (fz::Sprite* icon = BaseDialog::createSprite("level_coin_icon.png")) {
      icon->setPosition(10, fs.height * 0.5f);
      coins->addChild(icon, 1);
    }
    mCoinLabel = fz::Label::createWithBMFont("game_moves.fnt", std::to_string(PlayerInfo::getInstance()->getCoinNum()));
    if (mCoinLabel) {
      mCoinLabel->setScale(0.7f);
      mCoinLabel->setPosition(fs.width * 0.5f, fs.height * 0.5f);
      coins->addChild(mCoinLabel, 2);
    }
    if (fz::Sprite* add = BaseDialog::createSprite("btn_add.png")) {
      add->setPosition(fs.width - 10, fs.height * 0.5f);
      coins->addChild(add, 2);
    }
  }
  // The boxes are a little low for a finger: their touch areas grow around the pictures.
  touch_area::grow(lives);
  touch_area::grow(coins);
}

void LevelsScene::buildButtons() {
  fz::Size size = visible();
  // Copies the position of the button and goes one layer below it, so the button has to be placed
  // and added first.
  auto glow = [&](fz::Node* behind) {
    fz::Sprite* g = BaseDialog::createSprite("eff_freecoins.png");
    if (!g || !behind) return;
    g->setPosition(behind->getPosition());
    g->runAction(fz::RepeatForever::create(fz::RotateBy::create(5.0f, 180)));
    addChild(g, behind->getLocalZOrder() - 1);
  };
  if (fz::Button* back = fz::Button::create("btn_back1.png", "btn_back2.png")) {
    back->setPosition(70, 170);
    back->setScale(0.8f);
    back->addClickEventListener([this](fz::Ref*) { onBackClicked(); });
    addChild(back, 40);
  }
  mPanelToggle = fz::Button::create("MoonkeepIcon.png");
  if (mPanelToggle) {
    mPanelToggle->setPosition(size.width - 70, 170);
    mPanelToggle->addClickEventListener([this](fz::Ref*) {
      BaseDialog::playButtonSound();
      mIsPanelOpen = !mIsPanelOpen;
      // Closed means shrunk to 0.01, not hidden. The panel's anchor is its right edge, so it grows
      // out to the left from beside the toggle.
      if (mPanel) mPanel->runAction(fz::ScaleTo::create(0.5f, mIsPanelOpen ? 1.0f : 0.01f));
    });
    addChild(mPanelToggle, 41);
    glow(mPanelToggle);
  }
  mPanel = BaseDialog::createSprite("MoonkeepIconBG.png");
  // Without its picture the panel is an empty node of a fixed size, so the buttons at x 100, 225
  // and 350 still have a row to sit in, at a height of 60.
  if (!mPanel) {
    mPanel = fz::Sprite::create();
    mPanel->setContentSize(fz::Size(450, 120));
  }
  mPanel->setAnchorPoint(fz::Vec2(1, 0.5f));
  mPanel->setPosition(size.width - 130, 170);
  mPanel->setScale(0.01f);
  addChild(mPanel, 40);
  float mid = mPanel->getContentSize().height * 0.5f;
  auto panelButton = [&](const char* picture, float x, std::function<void()> onTap) {
    fz::Button* b = fz::Button::create(picture);
    if (!b) return b;
    b->setPosition(x, mid);
    b->addClickEventListener([onTap](fz::Ref*) { onTap(); });
    mPanel->addChild(b);
    return b;
  };
  mShopButton = panelButton("shop_tubiao.png", 100, [this] {
    BaseDialog::playButtonSound();
    if (CoinDialog* d = CoinDialog::create(0)) addChild(d, kDialogZOrder);
  });
  mDailyButton = panelButton("dayLoadIcon.png", 225, [this] {
    BaseDialog::playButtonSound();
    FrontLinks::openWindow(FrontLinks::Window::DailyReward, this, kWindowZ);
  });
  mGiftButton = panelButton("Package_Icon.png", 350, [this] {
    BaseDialog::playButtonSound();
    // The flag is cleared before the badges are worked out again, so the gift's red point goes
    // with this press, even if no window can be opened.
    store()->setBool("dayLoadIconCanJump", false);
    store()->flush();
    setButtonAnimate();
    FrontLinks::openWindow(FrontLinks::Window::GiftPackage, this, kWindowZ);
  });
  mSpringButton = fz::Button::create("spring_icon.png");
  if (mSpringButton) {
    mSpringButton->setPosition(size.width - 70, 1070);
    mSpringButton->addClickEventListener([this](fz::Ref*) {
      BaseDialog::playButtonSound();
      if (store()->getInt("oneDayPlayNumber", 0) > 0) HostBridge::showFullAd("custom");
      FrontLinks::openWindow(FrontLinks::Window::SpringEvent, this, kWindowZ);
    });
    addChild(mSpringButton, 41);
    glow(mSpringButton);
  }
  std::string picture = SdStore::getStringDataFromSD("PIC", "");
  // Both the stored picture entry and the file itself are needed; with either one missing there is
  // no promotion button.
  if (!picture.empty() && fz::FileUtils::getInstance()->isFileExist(Promotion::getPicturePath())) {
    ImageButton* promo = ImageButton::create(Promotion::getPicturePath(), Promotion::kPictureFile, [] {
      BaseDialog::playButtonSound();
      // The link is read when the button is pressed, not when it is built, so a link stored in
      // between is the one that counts.
      std::string link = SdStore::getStringDataFromSD("url", "");
      if (Promotion::isWebAddress(link)) HostBridge::openUrl(link);
      else fz::logDebug("front: promotion link refused (not http or https)");
    });
    if (promo) {
      promo->setPosition(size.width - 70, 770);
      promo->runAction(makePulse(0.9f, 1.2f, 2.0f));
      addChild(promo, 41);
    }
  }
}

void LevelsScene::buildBottomClouds() {
  const char* pictures[3] = {"main_cloud1.png", "main_cloud2.png", "main_cloud3.png"};
  for (int i = 0; i < 6; ++i) {
    fz::Sprite* cloud = BaseDialog::createSprite(pictures[i % 3]);
    if (!cloud) continue;
    fz::Size s = cloud->getContentSize();
    // Stretches each picture to 500 by 180 whatever its own size; the test avoids dividing by
    // zero. The six clouds start 300 apart, from x 0 to 1500.
    if (s.width > 0 && s.height > 0) cloud->setScale(500 / s.width, 180 / s.height);
    cloud->setPosition(300.0f * float(i), -80);
    addChild(cloud, 35);
    mBottomCloudArr.push_back(cloud);
  }
}

// ---------------------------------------------------------------- every frame

float LevelsScene::getMinMapY() const { return 1280 - kMapHeight * mMapScale; }

void LevelsScene::clampMap() {
  // y runs from getMinMapY, with the map's top in view, up to 0, with its bottom in view.
  // std::clamp needs the lower limit not to exceed the upper, so the scaled map must be at least
  // 1280 high.
  float y = std::clamp(mMap->getPositionY(), getMinMapY(), 0.0f);
  if (y != mMap->getPositionY()) mMap->setPositionY(y);
}

void LevelsScene::updatePages(bool now) {
  if (!mMap || mMapScale <= 0) return;
  const float y = mMap->getPositionY();
  // Turns the edges of the view into map units. With y at -500 and a scale of 0.5 in a view 1280
  // high, the bottom is 1000 and the top is 1780 / 0.5 = 3560.
  const float bottom = -y / mMapScale, top = (visible().height - y) / mMapScale;
  // Not on screen yet (being built while the previous scene still shows) or hidden by a
  // transition (which lets the hidden scene's pictures go): only the pages in view stay shown,
  // unread, so their first draw reads them once the previous scene's pictures are gone.
  if (!getParent() || !getParent()->isVisible()) {
    mPages.showOnlyInView(bottom, top);
    mPagesShown = false;
    return;
  }
  // The first frame after a hidden spell is treated like a jump, because the pages were left
  // unread while the map was out of sight.
  mPages.update(bottom, top, now || !mPagesShown);
  mPagesShown = true;
}

void LevelsScene::update(float) {
  clampMap();
  updatePages(false);
  PlayerInfo* player = PlayerInfo::getInstance();
  TimeSystem* timer = TimeSystem::getInstance();
  bool unlimited = timer->getIsInUnlimitedTime();
  // Unlimited time wins over the count: a player with 5 lives or more still sees the timer while
  // it runs.
  if (player->getLifeNum() < 5 || unlimited) {
    if (mLivesIcon) {
      std::string want = unlimited ? "unlimited_lives_icon.png" : "level_lives.png";
      if (mLivesIcon->getResourceName() != want) showPicture(mLivesIcon, want);
    }
    if (mLivesLabel) mLivesLabel->setVisible(!unlimited);
    if (mFullIcon) mFullIcon->setVisible(false);
    if (mTimerLabel) {
      int minutes = 0, seconds = 0;
      timer->getCurDisplayTime(minutes, seconds);
      char text[16];
      // 2 minutes and 5 seconds read "02:05". The buffer size limits the text to 15 characters.
      std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
      mTimerLabel->setString(text);
      mTimerLabel->setVisible(true);
    }
  } else {
    if (mLivesIcon && mLivesIcon->getResourceName() != "level_lives.png") showPicture(mLivesIcon, "level_lives.png");
    if (mLivesLabel) mLivesLabel->setVisible(true);
    if (mFullIcon) mFullIcon->setVisible(true);
    if (mTimerLabel) mTimerLabel->setVisible(false);
  }
  float width = visible().width;
  for (fz::Sprite* cloud : mBottomCloudArr) {
    // Each cloud moves half a unit per frame, and one that reaches -300 comes back from 300 beyond
    // the right edge, both points lying outside the view.
    float x = cloud->getPositionX() - 0.5f;
    if (x <= -300) x = width + 300;
    cloud->setPositionX(x);
  }
}

void LevelsScene::scrollToLevel(int level) {
  level = std::clamp(level, 1, kMapLevels);
  // Brings the icon to 640, half of the 1280 height: an icon at y 2000 gives -1360. That value is
  // stored in map units and is scaled only when the map is moved.
  int posY = int(640 - getIconPosition(level).y);
  SdStore::saveIntegerDataToSD("map_posy", posY);
  mMap->setPositionY(float(posY) * mMapScale);
  // Clamped before the pages are chosen. Near either end the map stops short of the wanted place,
  // and the pages must match where it really stands.
  clampMap();
  updatePages(true);  // a jump: the pages now in view are drawn this frame
}

// ---------------------------------------------------------------- touch and keys

void LevelsScene::onTouchEnded(const fz::Vec2& location) {
  // More vertical travel than kTapSlop means the map was being dragged. Sideways travel is
  // ignored, since the map does not move that way.
  if (std::fabs(location.y - mTouchStart.y) > kTapSlop) return;
  fz::Vec2 p = mMap->convertToNodeSpace(location);
  // Levels past the marker are not tried, so a tap on a closed icon does nothing. The point was
  // converted to map space because the icons' boxes are measured there; where two boxes overlap,
  // the lower level wins.
  for (int n = 1; n <= mMarkerLevel && n <= int(mIconArr.size()); ++n) {
    fz::Sprite* icon = mIconArr[size_t(n - 1)];
    if (!icon->getBoundingBox().containsPoint(p)) continue;
    BaseDialog::playButtonSound();
    if (n == mMarkerLevel) SdStore::saveIntegerDataToSD("map_posy", int(640 - icon->getPositionY()));
    // The play dialog is opened without being told a level, so the current level has to be set
    // first.
    setPlayerInfo(n);
    showPlayDialog();
    return;
  }
}

void LevelsScene::onBackClicked() {
  // The back button and the back key share this flag, so pressing both, or one of them twice,
  // starts a single change of scene.
  if (mIsLeaving) return;
  mIsLeaving = true;
  HostBridge::DialogTount(257);
  BaseDialog::playButtonSound();
  CloudCurtain::runClosing(this, 0);
  // The clouds get one second to close before the scene is replaced. The flag is stored ahead of
  // creating the main scene, so it is already set while that scene is being built.
  runAction(fz::Sequence::create(fz::DelayTime::create(1.0f), fz::CallFunc::create([] {
    store()->setBool("isFromLevelScene", true);
    store()->flush();
    fz::Director::getInstance()->replaceScene(MainScene::createScene());
  })));
}

void LevelsScene::onKeyReleased(fz::KeyCode, fz::Event*) {
  // init switches the keyboard flag on; while it is off the key is ignored here. This way out
  // fades for a second instead of closing the clouds.
  if (!KernelGame::getInstance()->getIsKeyboard() || mIsLeaving) return;
  mIsLeaving = true;
  fz::Director::getInstance()->replaceScene(fz::TransitionFade::create(1.0f, MainScene::createScene()));
}

// ---------------------------------------------------------------- windows

void LevelsScene::showPlayDialog() { FrontLinks::openWindow(FrontLinks::Window::PlayDialog, this, kDialogZOrder); }

// Looks among the children instead of keeping a flag, so the answer stays right after the window
// has removed itself.
bool LevelsScene::isDailyRewardOpen() const { return FrontLinks::isWindowOpen(FrontLinks::Window::DailyReward, this); }

void LevelsScene::openRateDialog() {
  // Both callers ask for the rating only while this is 0. It is saved before the window opens, so
  // the player is not asked again, whatever they do with it.
  SdStore::saveIntegerDataToSD("is_show_rate", 1);
  FrontLinks::openWindow(FrontLinks::Window::RateDialog, this, kDialogZOrder);
}

void LevelsScene::refreshButtonAnimate() {
  // Callers need not know whether the map is open; without one this does nothing.
  if (myLevelScene) myLevelScene->setButtonAnimate();
}

void LevelsScene::setBadge(fz::Node* button, bool on) {
  if (!button) return;
  // The badge child is also the record of the state: switching on a button that has one, or
  // switching off a button that has none, changes nothing.
  fz::Node* badge = button->getChildByTag(kBadgeTag);
  if (on && !badge) {
    if (fz::Sprite* red = BaseDialog::createSprite("RedPoint.png")) {
      red->setScale(2);
      red->setAnchorPoint(fz::Vec2(1, 1));
      red->setPosition(button->getContentSize().width - 10, button->getContentSize().height);
      button->addChild(red, 5, kBadgeTag);
    }
    fz::Action* pulse = fz::RepeatForever::create(
        fz::Sequence::create(fz::ScaleTo::create(1.0f, 0.9f), fz::ScaleTo::create(1.0f, 1.0f)));
    pulse->setTag(kPulseTag);
    button->runAction(pulse);
  } else if (!on && badge) {
    button->removeChild(badge);
    button->stopActionByTag(kPulseTag);
    // The pulse may be stopped at any size between 0.9 and 1.0, so the full size is put back by
    // hand.
    button->setScale(1.0f);
  }
}

void LevelsScene::setButtonAnimate() {
  // The badges are worked out from the store each time, so this must be called again after one of
  // these keys changes. The panel's toggle lights up for either the reward or the gift, because
  // their buttons are out of sight while the panel is closed.
  bool rewardWaiting = !store()->getBool("AlreadyReceiveReward", false);
  bool giftWaiting = store()->getBool("dayLoadIconCanJump", false);
  setBadge(mSpringButton, store()->getInt("oneDayPlayNumber", 0) >= 1);
  setBadge(mPanelToggle, rewardWaiting || giftWaiting);
  setBadge(mDailyButton, rewardWaiting);
  setBadge(mGiftButton, giftWaiting);
}

// ---------------------------------------------------------------- returns after a level

void LevelsScene::showNormalNext() {
  int rate = SdStore::getIntegerDataFromSD("is_show_rate", 0);
  // Read before setPlayerInfo moves the current level on. After winning level 4 the current level
  // becomes 5, and the rating dialog takes the place of the play dialog if it has not been asked
  // for before.
  int won = PlayerInfo::getInstance()->getCurLevel();
  setPlayerInfo(won + 1);
  if (won == 4 && rate == 0) {
    openRateDialog();
  } else if (!isDailyRewardOpen()) {
    showPlayDialog();
  }
}

void LevelsScene::showNormalAgain() {
  if (!isDailyRewardOpen()) showPlayDialog();
}

void LevelsScene::showUnlockAgain() {
  if (mMarkerLevel >= kMapLevels) return;
  // There is no walk here: the new icon opens and the marker is put on it at once. The current
  // level is left alone, so the play dialog that follows is for the level just played.
  PlayerInfo::getInstance()->saveMaxLevel();
  mMarkerLevel = std::clamp(PlayerInfo::getInstance()->getMaxLevel(), 1, kMapLevels);
  openIcon(mMarkerLevel);
  placeMarker(mMarkerLevel);
  if (!isDailyRewardOpen()) showPlayDialog();
}

void LevelsScene::showUnlockNext() { moveTipIcon(true); }

void LevelsScene::moveTipIcon(bool showDialogAfter) {
  // On the last icon there is nowhere to walk to, and no dialog follows.
  if (mMarkerLevel >= kMapLevels) return;
  mIsMarkerMoving = true;
  int next = mMarkerLevel + 1;
  fz::Vec2 target = getIconPosition(next) + fz::Vec2(0, 40);
  SdStore::saveIntegerDataToSD("map_posy", int(640 - getIconPosition(next).y));
  if (mMarker) {
    // The idle jump is stopped so that it does not pull against the walk, which waits one second
    // and then takes one second. The unlocking starts when the marker arrives.
    mMarker->stopAllActions();
    mMarker->runAction(fz::Sequence::create(fz::DelayTime::create(1.0f), fz::MoveTo::create(1.0f, target),
                                            fz::CallFunc::create([this, showDialogAfter] { unlockNextLevel(showDialogAfter); })));
  }
  // Progress is saved and mMarkerLevel raised while the marker is still on its way, so leaving
  // during the walk loses nothing. unlockNextLevel relies on this: it opens the icon of the level
  // mMarkerLevel holds by then.
  PlayerInfo::getInstance()->saveMaxLevel();
  mMarkerLevel = std::clamp(PlayerInfo::getInstance()->getMaxLevel(), 1, kMapLevels);
  setPlayerInfo(mMarkerLevel);
  // With no marker there is no walk to call the next step; without this line mIsMarkerMoving would
  // stay true and the map would take no more touches.
  if (!mMarker) unlockNextLevel(showDialogAfter);
}

void LevelsScene::unlockNextLevel(bool showDialogAfter) {
  fz::Sprite* icon = getLevelIcon(mMarkerLevel);
  // Skips the glow but still finishes the unlocking, since afterUnlock is what lets the map take
  // touches again.
  if (!icon) {
    afterUnlock(showDialogAfter);
    return;
  }
  fz::Sprite* glow = fz::Sprite::create();
  glow->setAnchorPoint(fz::Vec2(0.5f, 0));
  glow->setPosition(icon->getPositionX(), icon->getPositionY() - 20);
  mMap->addChild(glow, icon->getLocalZOrder() - 1);
  auto* anim = fz::Animation::create();
  for (int i = 1; i <= 6; ++i) anim->addSpriteFrameWithFile("level_tip_" + std::to_string(i) + ".png");
  anim->setDelayPerUnit(0.15f);
  int level = mMarkerLevel;
  // Six pictures of 0.15 seconds make 0.9, then the icon opens, and half a second later the marker
  // jumps again and the dialog may open. The glow runs the whole sequence itself, so it is hidden
  // early but removed last: removing it sooner would cut off the steps that follow.
  glow->runAction(fz::Sequence::create(
      fz::Animate::create(anim), fz::Hide::create(), fz::CallFunc::create([this, level] { openIcon(level); }),
      fz::DelayTime::create(0.5f), fz::CallFunc::create([this, showDialogAfter] {
        if (mMarker) mMarker->runAction(fz::RepeatForever::create(fz::JumpBy::create(0.5f, fz::Vec2(0, 0), 10, 1)));
        afterUnlock(showDialogAfter);
      }),
      fz::RemoveSelf::create()));
}

void LevelsScene::afterUnlock(bool showDialogAfter) {
  // Cleared before the early return, so the map accepts touches again even when no dialog is
  // wanted.
  mIsMarkerMoving = false;
  if (!showDialogAfter) return;
  int rate = SdStore::getIntegerDataFromSD("is_show_rate", 0);
  // moveTipIcon has already moved the current level on, so 5 here stands for a win of level 4, the
  // same moment at which showNormalNext asks for a rating.
  if (PlayerInfo::getInstance()->getCurLevel() == 5 && rate == 0) {
    openRateDialog();
  } else if (!isDailyRewardOpen()) {
    showPlayDialog();
  }
}
