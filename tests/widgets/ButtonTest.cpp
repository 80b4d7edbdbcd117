// Buttons: when a click fires (release inside after a press on it), what the touch callback
// hears, swallowing, the state pictures and zoom, hit testing in world space, missing pictures.
#include <string>
#include <vector>

#include "WidgetFixture.h"

using namespace fz;

namespace {
// Drives buttons with simulated touches and checks what comes out: the click count, the list of
// touch events, and the draw commands. A test builds its button, often through makeButton, which
// ties the callbacks to the fixture's counters and puts the button in the scene; down, move, up
// and tap then send touches at screen points, and drawn gives the render queue to inspect. Tests
// that loop over cases share one fixture object, so each round zeroes the counters first and
// removes its button last.
class ButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // All three pictures share one size, so swapping them cannot change the drawn width; a width
    // of 110 in the zoom test can come only from the zoom.
    writePng("btn.png", 100, 60);
    writePng("btn_down.png", 100, 60);
    writePng("btn_off.png", 100, 60);
  }

  /// A 100 x 60 button centred at (200, 300) that records clicks and touch events.
  Button* makeButton(const std::string& pressed = "", const std::string& disabled = "") {
    Button* b = Button::create("btn.png", pressed, disabled);
    // Centred there, the button covers x 150..250 and y 270..330; the touch points in the tests
    // are chosen against these limits.
    b->setPosition(200, 300);
    b->addClickEventListener([this](Ref*) { ++clicks; });
    b->addTouchEventListener([this](Ref*, Button::TouchEventType t) { events.push_back(t); });
    scene->addChild(b);
    return b;
  }

  /// A full-screen listener under everything, as the board layer has.
  void addBoardListener() {
    Layer* board = Layer::create();
    // Order -1 puts the board below buttons added at the default order 0, so the button is offered
    // the touch first and can swallow it.
    scene->addChild(board, -1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
      ++boardTouches;
      return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, board);
  }

  Texture* drawnTexture(Node* n) {
    RenderQueue q = drawn(n);
    return q.getCommands().empty() ? nullptr : q.getCommands()[0].texture;
  }

  int clicks = 0;
  int boardTouches = 0;
  std::vector<Button::TouchEventType> events;
};

using TT = Button::TouchEventType;

struct Gesture {
  const char* name;
  std::vector<std::pair<char, Vec2>> steps;  // 'd'own, 'm'ove, 'u'p
  int clicks;
  std::vector<TT> events;
};
}  // namespace

TEST_F(ButtonTest, ClickFiresOnlyOnReleaseInsideAfterPressingIt) {
  // Against the box x 150..250, y 270..330: edge is one unit inside the top right corner, out is
  // 50 past the right side, far misses on both axes.
  const Vec2 in(210, 310), edge(249, 329), out(300, 300), far(20, 20);
  // Only the release point decides the click once the press was on the button: sliding out and
  // back still clicks, and moves outside are still reported as Moved. A press elsewhere reports
  // nothing at all, even when it ends on the button.
  const std::vector<Gesture> cases = {
      {"tap inside", {{'d', in}, {'u', in}}, 1, {TT::Began, TT::Ended}},
      {"release on the edge", {{'d', in}, {'u', edge}}, 1, {TT::Began, TT::Ended}},
      {"slide off and release outside", {{'d', in}, {'m', out}, {'u', out}}, 0, {TT::Began, TT::Moved, TT::Canceled}},
      {"slide off and back", {{'d', in}, {'m', out}, {'m', in}, {'u', in}}, 1,
       {TT::Began, TT::Moved, TT::Moved, TT::Ended}},
      {"press outside, release inside", {{'d', far}, {'u', in}}, 0, {}},
  };
  for (const Gesture& g : cases) {
    SCOPED_TRACE(g.name);
    clicks = 0;
    events.clear();
    Button* b = makeButton();
    for (const auto& [kind, p] : g.steps) {
      if (kind == 'd') down(p.x, p.y);
      if (kind == 'm') move(p.x, p.y);
      if (kind == 'u') up(p.x, p.y);
    }
    EXPECT_EQ(clicks, g.clicks);
    EXPECT_EQ(events, g.events);
    EXPECT_FALSE(b->isHighlighted());
    // Left in the scene, this button would lie at the same spot as the next round's and could take
    // its touches.
    b->removeFromParent();
  }
}

TEST_F(ButtonTest, InactiveButtonsIgnoreTouchesAndLetThemThrough) {
  struct Case {
    const char* name;
    std::function<void(Button*)> make;
  };
  const std::vector<Case> cases = {
      {"disabled", [](Button* b) { b->setEnabled(false); }},
      {"touch disabled", [](Button* b) { b->setTouchEnabled(false); }},
      {"hidden", [](Button* b) { b->setVisible(false); }},
      {"hidden parent",
       [this](Button* b) {
         Node* panel = Node::create();
         // The scene may hold the last reference, so removing the button could free it before the
         // panel takes it over. The extra reference covers the gap and is given back once the
         // panel holds its own.
         b->retain();
         b->removeFromParent();
         panel->addChild(b);
         b->release();
         scene->addChild(panel);
         panel->setVisible(false);
       }},
  };
  addBoardListener();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    boardTouches = 0;
    events.clear();
    Button* b = makeButton();
    c.make(b);
    tap(200, 300);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(boardTouches, 1) << "the touch goes on to what lies below";
    b->removeFromParent();
  }
}

TEST_F(ButtonTest, SwallowingButtonHidesTheTouchFromTheBoardBelow) {
  addBoardListener();
  Button* b = makeButton();
  tap(200, 300);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(boardTouches, 0);

  b->setSwallowTouches(false);
  tap(200, 300);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(boardTouches, 1);

  tap(600, 900);  // off the button: the board only
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(boardTouches, 2);
}

TEST_F(ButtonTest, DisabledWhileHeldDoesNotClick) {
  Button* b = makeButton();
  down(200, 300);
  // The button loses its right to click between press and release; the gesture must still close
  // with Canceled, so a listener that saw Began is not left waiting.
  b->setEnabled(false);
  up(200, 300);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(events.back(), TT::Canceled);
}

TEST_F(ButtonTest, HitTestFollowsTheWorldTransform) {
  Node* parent = Node::create();
  parent->setPosition(400, 400);
  parent->setScale(2);
  parent->setRotation(90);  // clockwise: the button's +x points down on screen
  scene->addChild(parent);
  Button* b = Button::create("btn.png");
  b->setPosition(0, 0);  // centred on the parent's origin; 200 x 120 on screen, turned upright
  parent->addChild(b);
  // Scaled and turned, the button covers x 340..460 and y 300..500. An unturned box would be x
  // 300..500 and y 340..460, so the points at y 305 and 495 and at x 470 each give the wrong
  // answer if the rotation is ignored.
  EXPECT_TRUE(b->hitTest(Vec2(400, 400)));
  EXPECT_TRUE(b->hitTest(Vec2(455, 400 - 95)));   // x on screen spans 120, y spans 200
  EXPECT_FALSE(b->hitTest(Vec2(400 + 70, 400)));  // past the turned short side
  EXPECT_TRUE(b->hitTest(Vec2(400, 400 + 95)));
  EXPECT_FALSE(b->hitTest(Vec2(400, 400 + 105)));
  b->addClickEventListener([this](Ref*) { ++clicks; });
  tap(400, 490);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, StatePicturesAndPressZoom) {
  Texture* normal = TextureCache::getInstance()->addImage("btn.png");
  Texture* pressed = TextureCache::getInstance()->addImage("btn_down.png");
  Texture* disabled = TextureCache::getInstance()->addImage("btn_off.png");

  Button* full = makeButton("btn_down.png", "btn_off.png");
  EXPECT_EQ(drawnTexture(full), normal);
  down(200, 300);
  EXPECT_EQ(drawnTexture(full), pressed);
  EXPECT_FLOAT_EQ(bounds(drawn(full)).size.width, 100) << "a pressed picture does not zoom by default";
  up(200, 300);
  EXPECT_EQ(drawnTexture(full), normal);
  full->setEnabled(false);
  EXPECT_EQ(drawnTexture(full), disabled);
  full->setEnabled(true);
  full->setBright(false);
  EXPECT_EQ(drawnTexture(full), disabled);
  full->removeFromParent();

  // Only a normal picture: it grows by the zoom scale while held, around its centre.
  Button* single = makeButton();
  down(200, 300);
  Rect r = bounds(drawn(single));
  // Both measures grow by a tenth: 100 becomes 110 and 60 becomes 66.
  EXPECT_FLOAT_EQ(r.size.width, 110);
  EXPECT_FLOAT_EQ(r.size.height, 66);
  EXPECT_FLOAT_EQ(r.getMidX(), 200);
  EXPECT_FLOAT_EQ(r.getMidY(), 300);
  EXPECT_FLOAT_EQ(single->getScale(), 1) << "the node's own scale is left to the screen's actions";
  up(200, 300);
  single->setPressedActionEnabled(false);
  down(200, 300);
  EXPECT_FLOAT_EQ(bounds(drawn(single)).size.width, 100);
  up(200, 300);

  // No disabled picture: the normal one, dimmed.
  single->setEnabled(false);
  RenderQueue q = drawn(single);
  ASSERT_FALSE(q.getVertices().empty());
  EXPECT_EQ(q.getCommands()[0].texture, normal);
  EXPECT_LT(q.getVertices()[0].color.r, 255);
}

TEST_F(ButtonTest, PictureFollowsTheButtonsOpacityColourAndDrawingOrder) {
  Button* b = makeButton();
  b->setOpacity(128);
  b->setColor(Color3B(255, 0, 0));
  b->setGlobalZOrder(2);
  RenderQueue q = drawn(b);
  ASSERT_EQ(q.getCommands().size(), 1u);
  EXPECT_EQ(q.getCommands()[0].globalZ, 2);
  EXPECT_EQ(q.getVertices()[0].color, Color4B(255, 0, 0, 128));
}

TEST_F(ButtonTest, SheetFramesAndMissingPictures) {
  Texture* sheet = TextureCache::getInstance()->addImage("btn.png");
  SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 40, 30)), "frame_btn.png");
  Button* framed = Button::create("frame_btn.png", "", "", Button::TextureResType::Plist);
  ASSERT_NE(framed, nullptr);
  // The size must come from the 40 x 30 frame, not from the 100 x 60 sheet behind it.
  EXPECT_EQ(framed->getContentSize(), Size(40, 30));

  Button* missing = Button::create("no_such.png", "no_such2.png");
  ASSERT_NE(missing, nullptr) << "screens carry on with a button that shows nothing";
  EXPECT_EQ(missing->getContentSize(), Size());
  EXPECT_EQ(missing->getNormalImageName(), "no_such.png");
  EXPECT_TRUE(logged("no_such.png"));
  missing->setPosition(100, 100);
  missing->addClickEventListener([this](Ref*) { ++clicks; });
  scene->addChild(missing);
  // The tap lands exactly on the button's position, but a box of zero size cannot be hit, so the
  // listener stays silent.
  tap(100, 100);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(drawn(missing).getVertices().empty());
}

TEST_F(ButtonTest, ClickHandlerMayRemoveTheButton) {
  Button* b = makeButton();
  // This listener replaces the one set by makeButton; if both ran, a single tap would count 2
  // rather than 1.
  b->addClickEventListener([this](Ref* sender) {
    ++clicks;
    static_cast<Node*>(sender)->removeFromParent();
  });
  tap(200, 300);
  frames(2);  // the pool drains; nothing may touch the button afterwards
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  tap(200, 300);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TouchableReflectsWhatATapWouldReach) {
  Button* b = makeButton();
  EXPECT_TRUE(b->isTouchable());
  b->setTouchEnabled(false);
  EXPECT_FALSE(b->isTouchable());
  b->setTouchEnabled(true);
  b->removeFromParent();
  // A new button is touch-enabled and visible, so being outside the scene is the only reason left
  // for false.
  EXPECT_FALSE(Button::create("btn.png")->isTouchable()) << "not in the running scene";
}

TEST_F(ButtonTest, TitleIsCentredOnTheButton) {
  if (!FileUtils::getInstance()->isFileExist(Label::getDefaultFontPath())) GTEST_SKIP() << "no default font";
  Button* b = makeButton();
  b->setTitleText("Go");
  b->setTitleFontSize(30);
  ASSERT_NE(b->getTitleLabel(), nullptr);
  b->setTitleText("Play");
  EXPECT_EQ(b->getTitleText(), "Play");
  RenderQueue q = drawn(b);
  // Two commands also show that the second setTitleText reused the label instead of adding
  // another.
  ASSERT_EQ(q.getCommands().size(), 2u) << "picture, then the title above it";
  // The title's quad is centred on the button.
  const DrawCommand& title = q.getCommands()[1];
  float minX = 1e9f, maxX = -1e9f;
  for (uint32_t i = title.firstVertex; i < title.firstVertex + title.vertexCount; ++i) {
    minX = std::min(minX, q.getVertices()[i].x);
    maxX = std::max(maxX, q.getVertices()[i].x);
  }
  EXPECT_NEAR((minX + maxX) / 2, 200, 1.5);
}
