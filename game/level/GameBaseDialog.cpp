#include "level/GameBaseDialog.h"

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/LevelCommon.h"

bool GameBaseDialog::init() {
  if (!BaseDialog::init()) return false;
  initUI();
  return true;
}

void GameBaseDialog::initUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mFrame = createSprite("win_frame.png");
  if (!mFrame) {
    // Without its picture the window still needs a body to hold its content.
    mFrame = fz::Sprite::create();
  }
  mFrame->setPosition(size.width * 0.5f, size.height * 0.5f);
  addChild(mFrame);
  mFrameSize = mFrame->getContentSize();
  addStarNode();
  mTargetFrame = createSprite("target_frame.png");
  if (mTargetFrame) {
    mTargetFrame->setPosition(mFrameSize.width * 0.5f, mFrameSize.height * 0.5f - 20);
    mFrame->addChild(mTargetFrame);
    mTargetFrameSize = mTargetFrame->getContentSize();
  }
}

void GameBaseDialog::addStarNode() {
  static const fz::Vec2 kPlaces[3] = {{160, 665}, {330, 640}, {500, 665}};
  static const float kTilts[3] = {-10, 0, 10};
  for (int i = 0; i < 3; ++i) {
    fz::Sprite* star = createSprite("win_star2.png");
    // Stored even when null, so getStar(i) answers nullptr for a star without a picture.
    mStarArr[i] = star;
    if (!star) continue;
    star->setPosition(kPlaces[i]);
    star->setRotation(kTilts[i]);
    mFrame->addChild(star);
  }
}

void GameBaseDialog::addTargetTitle(const std::string& image, float scale) {
  fz::Sprite* title = createSprite(image);
  if (!title || !mTargetFrame) return;
  title->setScale(scale);
  title->setPosition(mTargetFrameSize.width * 0.5f, mTargetFrameSize.height * 0.85f - 15);
  mTargetFrame->addChild(title);
}

void GameBaseDialog::addLevelNode(const std::string& image, int level) {
  fz::Sprite* banner = createSprite("win_top_frame.png");
  if (!banner) return;
  banner->setPosition(mFrameSize.width * 0.5f, mFrameSize.height - 110);
  mFrame->addChild(banner);
  fz::Size bannerSize = banner->getContentSize();
  bool eventMode = LevelCommon::isEventMode();
  if (eventMode) {
    // The early return below leaves `image` and `level` unused in event mode.
    fz::Sprite* eventWord = createSprite("newYearLevelWord.png");
    if (eventWord) {
      eventWord->setPosition(bannerSize.width * 0.5f, bannerSize.height * 0.5f);
      banner->addChild(eventWord);
    }
    return;
  }
  fz::Sprite* word = createSprite(image);
  if (word) {
    word->setAnchorPoint(fz::Vec2(0, 0.5f));
    word->setPosition(50, bannerSize.height * 0.5f + 20);
    banner->addChild(word);
  }
  fz::Label* number = fz::Label::createWithBMFont("game_level.fnt", std::to_string(level));
  if (number) {
    // Anchored at its left edge, so more digits extend the number to the right and its start stays
    // put: on a banner 500 wide it begins at 315.
    number->setAnchorPoint(fz::Vec2(0, 0.5f));
    number->setPosition(bannerSize.width * 0.6f + 15, bannerSize.height * 0.5f + 20);
    banner->addChild(number);
  }
}
