// The dialog frames: touches never reach what lies below an open dialog, the closing guard lets
// one press through, the level banner follows the event mode, and the back key comes back only
// when the last dialog closes.
#include <gtest/gtest.h>

#include "ScreensTestEnv.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "level/GameBaseDialog.h"
#include "level/PauseBaseDialog.h"
#include "level/SwallowLayer.h"
#include "player/PlayerInfo.h"
#include "screens/CoinDialog.h"
#include "screens/LifeDialog.h"

namespace {
// Adds nothing to BaseDialog, so what these tests see is the base class's own behaviour. The real
// dialogs further down are used only where opening and closing matter.
class TestDialog : public BaseDialog {
 public:
  static TestDialog* create() { return fz::createAuto<TestDialog>(); }
};

// The bare level dialog, whose frame, stars and banner are read directly by the star and banner
// tests.
class TestGameDialog : public GameBaseDialog {
 public:
  static TestGameDialog* create() { return fz::createAuto<TestGameDialog>(); }
};

// A full-screen layer below the dialogs that counts the touches it hears.
struct Board {
  fz::Layer* layer = nullptr;
  // Counts touch beginnings only, so one tap adds at most one.
  int touches = 0;
};
}  // namespace

class DialogBasesTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    mScene = fz::Scene::create();
    mBoard.layer = fz::Layer::create();
    mScene->addChild(mBoard.layer);
    auto* listener = fz::EventListenerTouchOneByOne::create();
    // Returning true claims the touch. The lambda writes to the fixture's own counter, so it
    // relies on the fixture outliving the listener.
    listener->onTouchBegan = [this](fz::Touch*, fz::Event*) {
      ++mBoard.touches;
      return true;
    };
    // The listener's turn follows the layer's place in the scene graph. A dialog added at
    // kDialogZOrder stands above the layer and so gets the chance to swallow a touch first.
    fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mBoard.layer);
    runScene(mScene);
  }
  fz::Scene* mScene = nullptr;
  Board mBoard;
};

TEST_F(DialogBasesTest, AnOpenDialogOrBackdropTakesEveryTouchAnywhereOnTheScreen) {
  struct Case {
    const char* what;
    std::function<fz::Node*()> make;
  };
  // Makers rather than ready objects: each window is created only when its turn comes, after the
  // one before it has been removed.
  const Case cases[] = {{"dialog", [] { return static_cast<fz::Node*>(TestDialog::create()); }},
                        {"backdrop", [] { return static_cast<fz::Node*>(SwallowLayer::create()); }},
                        {"level dialog", [] { return static_cast<fz::Node*>(TestGameDialog::create()); }}};
  // Two points near opposite corners and one in the middle of a 720 by 1280 screen, so a window
  // that swallowed touches only over its own frame would fail.
  const fz::Vec2 points[] = {{5, 5}, {360, 640}, {715, 1275}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fz::Node* dialog = c.make();
    ASSERT_NE(dialog, nullptr);
    mScene->addChild(dialog, BaseDialog::kDialogZOrder);
    run(0.1f);
    // The case before ended with a count of 1, so the count starts again from 0 here.
    mBoard.touches = 0;
    for (const fz::Vec2& p : points) tap(p);
    EXPECT_EQ(mBoard.touches, 0);
    dialog->removeFromParent();
    run(0.1f);
    // The control for the zero above: it shows that the board was able to hear taps and that the
    // window was what stopped them. The count goes from 0 to 1.
    tap(points[1]);
    EXPECT_EQ(mBoard.touches, 1) << "with the dialog gone the board hears touches again";
  }
}

TEST_F(DialogBasesTest, DimmingOfDialogAndBackdrop) {
  TestDialog* dialog = TestDialog::create();
  SwallowLayer* backdrop = SwallowLayer::create();
  ASSERT_TRUE(dialog && backdrop);
  // Neither object has been added to a scene, so these values must already be set by create(). The
  // backdrop, at 160, dims more than a dialog, at 100.
  EXPECT_EQ(dialog->getOpacity(), 100);
  EXPECT_EQ(backdrop->getOpacity(), 160);
  EXPECT_EQ(dialog->getContentSize().width, fz::Director::getInstance()->getVisibleSize().width);
}

TEST_F(DialogBasesTest, TheClosingGuardLetsOnePressThrough) {
  TestDialog* dialog = TestDialog::create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isClosing());
  // The first call both answers true and marks the dialog as closing, which is why the same call
  // answers false from then on until the mark is cleared.
  EXPECT_TRUE(dialog->tryBeginClose());
  EXPECT_FALSE(dialog->tryBeginClose());
  EXPECT_FALSE(dialog->tryBeginClose());
  dialog->setClosing(false);  // a handler that opened another window instead
  EXPECT_TRUE(dialog->tryBeginClose());
}

TEST_F(DialogBasesTest, TheThreeEmptyStarsStandTiltedInTheirPlaces) {
  TestGameDialog* dialog = TestGameDialog::create();
  ASSERT_NE(dialog, nullptr);
  // Positions are in the frame's coordinates, since the frame is the stars' parent. The outer two
  // stand 170 to either side of x = 330 and 25 above the middle one, with mirrored tilts.
  const fz::Vec2 places[3] = {{160, 665}, {330, 640}, {500, 665}};
  const float tilts[3] = {-10, 0, 10};
  for (int i = 0; i < 3; ++i) {
    fz::Sprite* star = dialog->getStar(i);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getParent(), dialog->getFrame());
    EXPECT_EQ(star->getPosition(), places[i]);
    EXPECT_FLOAT_EQ(star->getRotation(), tilts[i]);
    EXPECT_EQ(star->getResourceName(), "win_star2.png");
  }
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  EXPECT_EQ(dialog->getFrame()->getPosition(), fz::Vec2(size.width / 2, size.height / 2));
  EXPECT_EQ(dialog->getTargetFrame()->getPosition(), fz::Vec2(330, 450 - 20));
}

TEST_F(DialogBasesTest, TheLevelBannerShowsTheEventWordAloneInEventMode) {
  for (bool eventMode : {false, true}) {
    SCOPED_TRACE(eventMode ? "event level" : "normal level");
    // Written before the dialog is created, so the mode is in place whether it is read during
    // creation or in addLevelNode.
    fz::KeyValueStore::getInstance()->setBool("isNewYearLayer", eventMode);
    TestGameDialog* dialog = TestGameDialog::create();
    ASSERT_NE(dialog, nullptr);
    dialog->addLevelNode("win_level.png", 37);
    fz::Node* banner = nullptr;
    // The banner is recognised by its picture among the frame's children.
    for (fz::Node* n : dialog->getFrame()->getChildren()) {
      auto* s = dynamic_cast<fz::Sprite*>(n);
      if (s && s->getResourceName() == "win_top_frame.png") banner = s;
    }
    ASSERT_NE(banner, nullptr);
    std::vector<std::string> shown;
    bool hasLabel = false;
    for (fz::Node* n : banner->getChildren()) {
      // Any child that is not a sprite counts as the label.
      if (auto* s = dynamic_cast<fz::Sprite*>(n)) shown.push_back(s->getResourceName());
      else hasLabel = true;
    }
    if (eventMode) {
      // The whole list is compared, so an extra picture on the banner fails as well as a wrong
      // one.
      EXPECT_EQ(shown, std::vector<std::string>{"newYearLevelWord.png"});
      EXPECT_FALSE(hasLabel);
    } else {
      EXPECT_EQ(shown, std::vector<std::string>{"win_level.png"});
      EXPECT_TRUE(hasLabel) << "the level number";
    }
  }
}

TEST_F(DialogBasesTest, PauseFrameAtTheCentreWithItsTitleAbove) {
  class TestPause : public PauseBaseDialog {
   public:
    static TestPause* create() { return fz::createAuto<TestPause>(); }
  };
  TestPause* dialog = TestPause::create();
  ASSERT_NE(dialog, nullptr);
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  EXPECT_EQ(dialog->getFrame()->getPosition(), fz::Vec2(size.width / 2, size.height / 2));
  dialog->addTitleNode("pause.png");
  // This counts every child of the frame, not just the title, so a new child added to the pause
  // frame changes the number.
  EXPECT_EQ(dialog->getFrame()->getChildrenCount(), 2u);
}

TEST_F(DialogBasesTest, OpenDialogsAreReportedBottomFirstAndTheBackKeyWakesWithTheLastClose) {
  LifeDialog* lives = LifeDialog::create();
  ASSERT_NE(lives, nullptr);
  mScene->addChild(lives, BaseDialog::kDialogZOrder);
  // False means the back key is off, which one open dialog is enough to cause.
  EXPECT_FALSE(KernelGame::getInstance()->getIsKeyboard());
  // Too few coins: the shop opens over the lives dialog.
  PlayerInfo::getInstance()->costCoin(PlayerInfo::getInstance()->getCoinNum());
  lives->onBuyClicked(LifeDialog::kTagTwoHours);
  run(0.1f);
  EXPECT_EQ(BaseDialog::getOpenDialogNames(), (std::vector<std::string>{"LifeDialog", "CoinDialog"}));
  // The shop was created inside onBuyClicked, so the test has no pointer of its own and asks for
  // the open one.
  CoinDialog::getOpenShop()->onCloseClicked();
  // The list is read only after a second has run, which leaves time for the close to finish.
  run(1.0f);
  EXPECT_EQ(BaseDialog::getOpenDialogNames(), std::vector<std::string>{"LifeDialog"});
  EXPECT_FALSE(KernelGame::getInstance()->getIsKeyboard()) << "the lives dialog is still open";
  lives->onCloseClicked();
  run(1.0f);
  EXPECT_TRUE(BaseDialog::getOpenDialogNames().empty());
  EXPECT_TRUE(KernelGame::getInstance()->getIsKeyboard());
}

TEST_F(DialogBasesTest, DropInStartsAboveTheScreenAndReachesTheCentreIn03Seconds) {
  fz::Sprite* frame = fz::Sprite::create("win_frame.png");
  ASSERT_NE(frame, nullptr);
  mScene->addChild(frame);
  BaseDialog::runDropIn(frame);
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  // No time has run yet, so runDropIn itself must place the frame at its start. With a 1280 high
  // view that is y = 1780.
  EXPECT_EQ(frame->getPosition(), fz::Vec2(size.width / 2, size.height + 500));
  run(0.15f);
  // Halfway through the 0.3 seconds the frame must still be above the centre, so a jump straight
  // to the end would fail.
  EXPECT_GT(frame->getPositionY(), size.height / 2);
  run(0.2f);
  // 0.35 seconds have run in all, just past the end of the drop, and the frame must rest exactly
  // on the centre.
  EXPECT_EQ(frame->getPosition(), fz::Vec2(size.width / 2, size.height / 2));
}
