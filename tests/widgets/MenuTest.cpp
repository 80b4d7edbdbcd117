// Menus of image items: which item fires, when the menu claims a touch, the state pictures.
#include <string>
#include <vector>

#include "WidgetFixture.h"

using namespace fz;

namespace {
// Base for the menu tests. The fields a and b point at the items of the newest menu, and fired and
// boardTouches record who got a touch: an item's callback or the listener behind the menu. A
// second makeMenu call overwrites a and b, so checks on an older menu's items have to come before
// it.
class MenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    writePng("item.png", 80, 40);
    writePng("item_sel.png", 80, 40);
    writePng("item_off.png", 80, 40);
  }

  /// Two items 200 apart on a menu placed at the bottom-left corner, as screens usually place it.
  Menu* makeMenu() {
    // Only a gets a third, disabled picture, which StatePicturesFollowPressAndEnable needs. Both
    // callbacks append to fired, so it holds the order of firing as well as the count.
    a = MenuItemImage::create("item.png", "item_sel.png", "item_off.png", [this](Ref*) { fired.push_back("a"); });
    b = MenuItemImage::create("item.png", "item_sel.png", [this](Ref*) { fired.push_back("b"); });
    a->setPosition(100, 100);
    b->setPosition(300, 100);
    Menu* m = Menu::create(a, b);
    // An unplaced menu sits at the screen centre (see DefaultPlacementIsTheScreenCentre). At (0,
    // 0) the items' own positions are also screen positions, so a tap at (100, 100) meets a.
    m->setPosition(0, 0);
    scene->addChild(m);
    return m;
  }

  // Puts a listener behind the menu, on a layer at z -1, that accepts whatever reaches it. A press
  // the menu claims must not get here, so boardTouches counts the presses the menu let through.
  void addBoardListener() {
    Layer* board = Layer::create();
    scene->addChild(board, -1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
      ++boardTouches;
      return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, board);
  }

  MenuItemImage* a = nullptr;
  MenuItemImage* b = nullptr;
  std::vector<std::string> fired;
  int boardTouches = 0;
};
}  // namespace

TEST_F(MenuTest, ItemFiresOnReleaseOverTheItemItWasPressedOn) {
  struct Case {
    const char* name;
    Vec2 downAt, moveTo, upAt;
    std::vector<std::string> fired;
    int board;
  };
  // The place of the press decides who owns the touch. Pressing a and releasing on b fires
  // neither, yet the board still counts 0 because a had claimed it. Pressing at x 200, between the
  // 80-wide items, goes to the board, and sliding onto a afterwards does not bring it back.
  const std::vector<Case> cases = {
      {"tap a", {100, 100}, {105, 95}, {105, 95}, {"a"}, 0},
      {"tap b", {300, 100}, {300, 100}, {300, 100}, {"b"}, 0},
      {"press a, release on b", {100, 100}, {300, 100}, {300, 100}, {}, 0},
      {"press a, release on nothing", {100, 100}, {100, 300}, {100, 300}, {}, 0},
      {"press between items", {200, 100}, {100, 100}, {100, 100}, {}, 1},
  };
  addBoardListener();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired.clear();
    boardTouches = 0;
    Menu* m = makeMenu();
    down(c.downAt.x, c.downAt.y);
    move(c.moveTo.x, c.moveTo.y);
    up(c.upAt.x, c.upAt.y);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(boardTouches, c.board);
    // Neither item may stay selected after the release, even when the finger went up somewhere
    // else.
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    // Each row builds its own menu; one left in the scene would also answer the next row's
    // touches.
    m->removeFromParent();
  }
}

TEST_F(MenuTest, DisabledItemsAndMenusClaimNothing) {
  addBoardListener();
  Menu* m = makeMenu();
  // Only a is off, so its tap falls through to the board. The following tap on b is claimed, which
  // is why the count stays at 1.
  a->setEnabled(false);
  tap(100, 100);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(boardTouches, 1);
  tap(300, 100);
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
  EXPECT_EQ(boardTouches, 1);

  // b is still enabled here, so the touch passes through because of the menu's own switch.
  m->setEnabled(false);
  tap(300, 100);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(boardTouches, 2);

  // The menu is switched on again first, leaving b's invisibility as the only reason for the third
  // board touch.
  m->setEnabled(true);
  b->setVisible(false);
  tap(300, 100);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(boardTouches, 3);
}

TEST_F(MenuTest, DefaultPlacementIsTheScreenCentre) {
  auto* item = MenuItemImage::create("item.png", "", [this](Ref*) { fired.push_back("centre"); });
  scene->addChild(Menu::create(item));
  // (360, 640) is the middle of a 720 x 1280 screen; neither menu nor item was given a position.
  tap(360, 640);
  EXPECT_EQ(fired, std::vector<std::string>{"centre"});
}

TEST_F(MenuTest, StatePicturesFollowPressAndEnable) {
  Texture* normal = TextureCache::getInstance()->addImage("item.png");
  Texture* sel = TextureCache::getInstance()->addImage("item_sel.png");
  Texture* off = TextureCache::getInstance()->addImage("item_off.png");
  makeMenu();
  // Draws a afresh and answers the texture of its single command. With no command or several it
  // answers null, so showing two state pictures at once fails the comparisons too.
  auto shown = [this]() {
    RenderQueue q = drawn(a);
    return q.getCommands().size() == 1 ? q.getCommands()[0].texture : nullptr;
  };
  EXPECT_EQ(shown(), normal);
  down(100, 100);
  EXPECT_EQ(shown(), sel);
  move(100, 300);
  EXPECT_EQ(shown(), normal) << "sliding off shows the item released";
  // Ends the held touch, so the disabled picture is checked on an item that is not pressed.
  up(100, 300);
  a->setEnabled(false);
  EXPECT_EQ(shown(), off);
  EXPECT_EQ(a->getNormalImageName(), "item.png");
}

TEST_F(MenuTest, SheetFramesSpritesAndMissingPictures) {
  Texture* sheet = TextureCache::getInstance()->addImage("item.png");
  // The frame is a 20 x 20 corner of an 80 x 40 picture, so the size check tells the frame's size
  // from the whole texture's.
  SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 20, 20)), "f1.png");
  auto* framed = MenuItemImage::createWithSpriteFrameName("f1.png", "f1.png");
  EXPECT_EQ(framed->getContentSize(), Size(20, 20));
  EXPECT_EQ(framed->getNormalImageName(), "f1.png");

  auto* sprites = MenuItemSprite::create(Sprite::create("item.png"), Sprite::create("item_sel.png"));
  EXPECT_EQ(sprites->getContentSize(), Size(80, 40));
  EXPECT_EQ(sprites->getNormalImageName(), "item.png");

  auto* missing = MenuItemImage::create("gone.png", "gone2.png", [this](Ref*) { fired.push_back("gone"); });
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getNormalImageName(), "gone.png");
  EXPECT_TRUE(logged("gone.png"));
  missing->setPosition(50, 50);
  // A null entry among the items must not keep the menu from being built; the cast gives it the
  // item pointer type.
  Menu* m = Menu::create(missing, static_cast<MenuItem*>(nullptr));
  m->setPosition(0, 0);
  scene->addChild(m);
  tap(50, 50);
  EXPECT_TRUE(fired.empty()) << "an item with no picture has no area to press";
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
  Menu* m = makeMenu();
  // The menu goes away while its own touch is still being handled. The two frames and the second
  // tap then show that nothing of it still answers.
  a->setCallback([this, m](Ref*) {
    fired.push_back("a");
    m->removeFromParent();
  });
  tap(100, 100);
  frames(2);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
  tap(100, 100);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuTest, AlignItemsVertically) {
  Menu* m = makeMenu();
  // The column is 40 + 10 + 40 = 90 high and runs from 45 down to -45. The first item is on top
  // with its middle at 45 - 20 = 25, the second at -25. The x of 100 that makeMenu gave a is
  // replaced by 0.
  m->alignItemsVertically(10);
  // Two 40-high items, 10 apart, centred on the menu's origin.
  EXPECT_FLOAT_EQ(a->getPositionY(), 25);
  EXPECT_FLOAT_EQ(b->getPositionY(), -25);
  EXPECT_FLOAT_EQ(a->getPositionX(), 0);
}

TEST_F(MenuTest, LabelItemsGrowWhileHeldAndGreyWhenDisabled) {
  if (!FileUtils::getInstance()->isFileExist(Label::getDefaultFontPath())) GTEST_SKIP() << "no default font";
  auto* item = MenuItemLabel::create(Label::createWithSystemFont("Retry", "", 30), [this](Ref*) { fired.push_back("label"); });
  ASSERT_NE(item, nullptr);
  EXPECT_GT(item->getContentSize().width, 0);
  item->setPosition(200, 200);
  Menu* m = Menu::create(item);
  m->setPosition(0, 0);
  scene->addChild(m);
  down(200, 200);
  EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
  up(200, 200);
  EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
  EXPECT_EQ(fired, std::vector<std::string>{"label"});
  item->setEnabled(false);
  // The exact grey is left open; only the return to white on enabling is fixed.
  EXPECT_NE(item->getColor(), Color3B::white());
  tap(200, 200);
  EXPECT_EQ(fired.size(), 1u);
  item->setEnabled(true);
  EXPECT_EQ(item->getColor(), Color3B::white());
  EXPECT_EQ(MenuItemLabel::create(nullptr), nullptr);
}
