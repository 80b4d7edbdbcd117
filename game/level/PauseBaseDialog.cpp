/*
 * Builds a window from one centred picture and lets a subclass hang a title on it; a subclass may
 * add its own parts only after init has succeeded, because they need mFrame and mFrameSize.
 */
#include "level/PauseBaseDialog.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

bool PauseBaseDialog::init() {
  if (!BaseDialog::init()) return false;
  initUI();
  return true;
}

void PauseBaseDialog::initUI() {
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  mFrame = createSprite("win_top_frame.png");
  // An empty sprite replaces a missing picture, so the code after it can use mFrame without a
  // check.
  if (!mFrame) mFrame = fz::Sprite::create();
  mFrame->setScale(1.0f);
  mFrame->setPosition(size.width * 0.5f, size.height * 0.5f);
  addChild(mFrame);
  mFrameSize = mFrame->getContentSize();
}

void PauseBaseDialog::addTitleNode(const std::string& image) {
  fz::Sprite* banner = createSprite("win_top_frame.png");
  if (banner) {
    banner->setScale(0.6f);
    banner->setPosition(mFrameSize.width * 0.5f, mFrameSize.height - 60);
    mFrame->addChild(banner);
  }
  fz::Sprite* title = createSprite(image);
  if (title) {
    // Lies 145 above the frame's top edge, while the small ribbon sits 60 below it.
    title->setPosition(mFrameSize.width * 0.5f, mFrameSize.height + 145);
    mFrame->addChild(title);
  }
}
