// The numbered frame animations: which frames each number plays and in what order, the fixed and
// reversed ones, and what happens when frames are missing.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardSprite.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "player/UIManager.h"
#include "player/Utiles.h"

namespace {

using Names = std::vector<std::string>;

// The frame numbers are spelled out instead of given as a count, so an expected list can run
// backwards or repeat itself. For example, numbered("ice_thaw_", {2, 1}) gives ice_thaw_2.png,
// then ice_thaw_1.png.
Names numbered(const std::string& prefix, std::initializer_list<int> frames, const std::string& suffix = ".png") {
  Names out;
  for (int i : frames) out.push_back(prefix + std::to_string(i) + suffix);
  return out;
}

}  // namespace

// Whole lists are compared, so a wrong order, a wrong length and a wrong prefix all fail. No
// picture is loaded here; the tests further down build animations from the pictures.
TEST(AnimationCatalogue, FrameListsByNumber) {
  struct Case { int type, count; Names frames; };
  // Three kinds of entry do not simply count up from 1 to `count`. Type 4 with 7 plays 1 to 7 and
  // then 6 and 7 again, nine names in all. Type 33 plays the pictures of type 34 backwards. Type
  // 42 gives the same seven names whether 3 or 12 are asked for. The rows with an empty list are
  // numbers that have no animation, and type 18 with a count of 0.
  const Case cases[] = {
      {0, 6, numbered("syrup1-", {1, 2, 3, 4, 5, 6})},
      {1, 2, numbered("syrup2-", {1, 2})},
      {3, 5, numbered("monster_blink_", {1, 2, 3, 4, 5})},
      {4, 7, numbered("monster_eat_", {1, 2, 3, 4, 5, 6, 7, 6, 7})},
      {6, 2, numbered("red_bear_", {1, 2})},
      {10, 1, numbered("purple_bear_", {1})},
      {11, 1, numbered("red_soda_", {1})},
      {15, 7, numbered("purple_soda_", {1, 2, 3, 4, 5, 6, 7})},
      {16, 2, numbered("bomb_", {1, 2})},
      {17, 1, numbered("red_", {1})},
      {21, 1, numbered("purple_", {1})},
      {22, 1, numbered("package_", {1})},
      {23, 1, numbered("sugar1-", {1})},
      {26, 2, numbered("sugar4-", {1, 2})},
      {27, 1, numbered("cowhide_", {1})},
      {28, 1, numbered("line1-", {1})},
      {30, 4, numbered("line1-", {1, 2, 3, 4})},
      {29, 1, numbered("line2-", {1})},
      {31, 4, numbered("line2-", {1, 2, 3, 4})},
      {32, 1, numbered("effect_halo_", {1})},
      {33, 6, numbered("ice_thaw_", {6, 5, 4, 3, 2, 1})},
      {34, 6, numbered("ice_thaw_", {1, 2, 3, 4, 5, 6})},
      {35, 1, numbered("bottle_", {1})},
      {36, 1, numbered("donut_big_", {1})},
      {37, 1, numbered("donut_small_", {1})},
      {38, 1, numbered("level_tip_", {1})},
      {39, 8, numbered("game_star_", {1, 2, 3, 4, 5, 6, 7, 8})},
      {40, 1, numbered("win_star_", {1})},
      {41, 1, numbered("win_halo_", {1})},
      {42, 3, numbered("qh_", {1, 2, 3, 4, 5, 6, 7})},
      {42, 12, numbered("qh_", {1, 2, 3, 4, 5, 6, 7})},
      {2, 5, {}},
      {5, 5, {}},
      {43, 3, {}},
      {-1, 3, {}},
      {18, 0, {}},
  };
  // The message carries the count as well as the type, because type 42 is in the table twice.
  for (const Case& c : cases)
    EXPECT_EQ(UIManager::getAnimateFrameNames(c.type, c.count), c.frames) << "type " << c.type << " x" << c.count;
}

// Despite its name the function converts nothing here: text that is already UTF-8, with letters
// outside ASCII, comes back byte for byte, and an empty text stays empty.
TEST(AnimationCatalogue, TextsPassThrough) {
  EXPECT_EQ(Utiles::gbk_2_utf8("Bär 3 — ok"), "Bär 3 — ok");
  EXPECT_EQ(Utiles::gbk_2_utf8(""), "");
}

class AnimationPlay : public boardtest::BoardTest {};

TEST_F(AnimationPlay, PlaysEachFrameForItsDelayThenRestoresThePicture) {
  fz::Scene* scene = fz::Scene::create();
  fz::Director::getInstance()->runWithScene(scene);
  fz::Sprite* sprite = createBoardSprite("red.png");
  ASSERT_NE(sprite, nullptr);
  scene->addChild(sprite);
  // Kept as a pointer, so the last check on this sprite asks for the very same frame object back
  // and not just for a similar picture.
  fz::SpriteFrame* before = sprite->getSpriteFrame();
  // Type 33 is used because its list is reversed: a player that ignored the order of the list
  // would show ice_thaw_1 first. Six frames of 0.1 s give the 0.6 s checked below.
  fz::Animate* animate = UIManager::getInstance()->createAnimate(33, 6, 0.1f);
  ASSERT_NE(animate, nullptr);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
  ASSERT_EQ(animate->getAnimation()->getFrames().size(), 6u);
  sprite->runAction(animate);
  // Half of the first frame's 0.1 s, so the first picture must still be showing.
  tick(0.05f);
  // Reversed: the first frame shown is ice_thaw_6, an image file.
  EXPECT_NE(sprite->getSpriteFrame()->getTexture()->getName().find("ice_thaw_6.png"), std::string::npos);
  EXPECT_EQ(sprite->getSpriteFrame(), animate->getAnimation()->getFrames()[0]);
  // 0.05 s + 0.7 s = 0.75 s, which is past the 0.6 s of the animation, so it has ended and put the
  // old frame back.
  tick(0.7f);
  EXPECT_EQ(sprite->getSpriteFrame(), before);

  // The frame count follows the name list and not the number asked for: 7 gives nine frames here,
  // and 3 gives seven for type 42 below.
  fz::Animate* eat = UIManager::getInstance()->createAnimate(4, 7, 0.1f);
  ASSERT_NE(eat, nullptr);
  EXPECT_EQ(eat->getAnimation()->getFrames().size(), 9u);
  fz::Animate* peanut = UIManager::getInstance()->createAnimate(42, 3, 0.1f);
  ASSERT_NE(peanut, nullptr);
  EXPECT_EQ(peanut->getAnimation()->getFrames().size(), 7u);
}

TEST_F(AnimationPlay, MissingFramesAreLeftOutAndNoneGivesNothing) {
  // The names have to be set before makeResources() runs, so that the resources are made without
  // these two pictures.
  mMissingArr = {"red_3.png", "red_4.png"};
  makeResources();
  boardtest::LogCapture log;
  // Six frames are asked for and 3 and 4 are absent, so 1, 2, 5 and 6 remain. The gap shortens the
  // animation instead of making it fail, and each absent picture is named in the log.
  fz::Animate* red = UIManager::getInstance()->createAnimate(17, 6, 0.08f);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->getAnimation()->getFrames().size(), 4u);
  EXPECT_TRUE(log.contains("red_3.png"));
  EXPECT_TRUE(log.contains("red_4.png"));
  // Nothing of the win halo exists in the test resources.
  EXPECT_EQ(UIManager::getInstance()->createAnimate(41, 6, 0.1f), nullptr);
  // Null for another reason than type 41 above: type 2 has no frame names at all, while type 41
  // has names whose pictures are absent.
  EXPECT_EQ(UIManager::getInstance()->createAnimate(2, 6, 0.1f), nullptr);
}

TEST_F(AnimationPlay, ButtonsFromFilesOrSheetFrames) {
  // The handlers add different amounts, 1 for the first two buttons and 10 for the third, so the
  // total tells which one ran: 1 after the first tap and 11 after the second.
  int clicks = 0;
  fz::Button* fromFile = UIManager::getInstance()->createButton("wai.png", [&](fz::Ref*) { ++clicks; });
  ASSERT_NE(fromFile, nullptr);
  EXPECT_GT(fromFile->getContentSize().width, 0);
  fz::Button* fromSheet = UIManager::getInstance()->createButton("red.png", "red2.png", [&](fz::Ref*) { ++clicks; });
  ASSERT_NE(fromSheet, nullptr);
  EXPECT_GT(fromSheet->getContentSize().width, 0);
  fz::Button* three =
      UIManager::getInstance()->createButton("red.png", "red2.png", "yellow.png", [&](fz::Ref*) { clicks += 10; });
  ASSERT_NE(three, nullptr);
  EXPECT_FALSE(fromFile->isPressedActionEnabled());  // the one-picture button does not grow

  fz::Scene* scene = fz::Scene::create();
  fz::Director::getInstance()->runWithScene(scene);
  // The taps below use these same two points, so each one is aimed at a single button.
  fromFile->setPosition(100, 100);
  three->setPosition(400, 400);
  scene->addChild(fromFile);
  scene->addChild(three);
  tick(1.0f / 30);
  fz::Director* director = fz::Director::getInstance();
  // Touches are only queued here and reach the button during the next tick, so `clicks` is read
  // after that tick. A click needs both the beginning and the end of the touch.
  director->queueTouchBegan(fz::Vec2(100, 100));
  director->queueTouchEnded(fz::Vec2(100, 100));
  tick(1.0f / 30);
  EXPECT_EQ(clicks, 1);
  director->queueTouchBegan(fz::Vec2(400, 400));
  director->queueTouchEnded(fz::Vec2(400, 400));
  tick(1.0f / 30);
  EXPECT_EQ(clicks, 11);
}
