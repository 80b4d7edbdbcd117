// The node tree, timers, input routing, custom events, scene changes and the render queue.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/Texture.h"

using namespace fz;

namespace {
// Runs the engine on virtual time and checks what nodes, listeners, timers and scenes do from one
// frame to the next. The fixture gives each test a fresh director with a running scene; a test
// changes the tree or queues input, calls frames, and looks at the result. Queued touches and
// keys, timers and actions move on inside that tick, while drawing is inspected directly through
// buildRenderQueue. Touch tests share logListener, which writes into a TouchLog so that the order
// of delivery can be compared as text.
class SceneTest : public EngineTest {};

Texture* solidTexture(int w, int h) {
  return Texture::createWithRgba(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), "solid");
}

// pos is where the middle of the box goes: a box 4 wide at x 20 has its left edge at 18. The size
// is cut to whole pixels for the texture.
Sprite* boxSprite(float w, float h, const Vec2& pos) {
  Sprite* s = Sprite::createWithTexture(solidTexture(int(w), int(h)));
  s->setPosition(pos);
  return s;
}

// The listeners hold a reference to the log, so it has to outlive every touch sent to them.
struct TouchLog {
  std::vector<std::string> lines;
};

// claim is the answer to a touch's beginning and decides whether moved and ended follow. swallow
// has an effect only on a touch that was claimed. The name is copied into the callbacks, the log
// is not.
EventListenerTouchOneByOne* logListener(TouchLog& log, const std::string& name, bool claim, bool swallow) {
  auto* l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(swallow);
  l->onTouchBegan = [&log, name, claim](Touch*, Event*) {
    log.lines.push_back(name + ":began");
    return claim;
  };
  l->onTouchMoved = [&log, name](Touch*, Event*) { log.lines.push_back(name + ":moved"); };
  l->onTouchEnded = [&log, name](Touch*, Event*) { log.lines.push_back(name + ":ended"); };
  return l;
}
}  // namespace

TEST_F(SceneTest, TransformsPlaceTheAnchorAtThePositionAndTurnClockwise) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  Node* child = Node::create();
  child->setContentSize(Size(40, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(10, 0);
  child->setRotation(90);
  child->setScale(2);
  parent->addChild(child);
  scene->addChild(parent);
  // The child's centre sits at its position in the parent.
  Vec2 centre = child->convertToWorldSpace(Vec2(20, 10));
  // (20, 10) is the anchor of the 40 by 20 child, so rotation and scale leave it in place: 100 +
  // 10 across and 100 + 0 up.
  EXPECT_NEAR(centre.x, 110, 1e-3);
  EXPECT_NEAR(centre.y, 100, 1e-3);
  // Its right edge, turned a quarter clockwise, points down.
  Vec2 right = child->convertToWorldSpace(Vec2(40, 10));
  // The edge is 20 units right of the centre, 40 after scaling. A quarter turn clockwise points
  // that down, so y is 100 - 40 = 60.
  EXPECT_NEAR(right.x, 110, 1e-3);
  EXPECT_NEAR(right.y, 60, 1e-3);
  Vec2 back = child->convertToNodeSpace(right);
  EXPECT_NEAR(back.x, 40, 1e-3);
  EXPECT_NEAR(back.y, 10, 1e-3);
  Rect box = child->getBoundingBox();
  // The box is measured in the parent's space: 40 by 20 doubles to 80 by 40, and the quarter turn
  // swaps the sides.
  EXPECT_NEAR(box.size.width, 40, 1e-3);
  EXPECT_NEAR(box.size.height, 80, 1e-3);
}

TEST_F(SceneTest, ChildrenDrawByLocalZThenArrivalAndGlobalZCrossesTheTree) {
  Sprite* a = boxSprite(4, 4, Vec2(10, 10));
  Sprite* b = boxSprite(4, 4, Vec2(20, 10));
  Sprite* c = boxSprite(4, 4, Vec2(30, 10));
  scene->addChild(a, 5);
  scene->addChild(b, -1);
  scene->addChild(c, 5);
  const RenderQueue& q = Director::getInstance()->buildRenderQueue();
  // Three commands for three sprites let xOf take a command's index as the sprite's place in the
  // drawing order.
  ASSERT_EQ(q.getCommands().size(), 3u);
  auto xOf = [&](size_t i) { return q.getVertices()[q.getCommands()[i].firstVertex].x; };
  // The values are left edges, 2 units left of each sprite's position: 20 - 2, 10 - 2 and 30 - 2.
  EXPECT_NEAR(xOf(0), 18, 1e-3);  // b (z -1), then a, then c
  EXPECT_NEAR(xOf(1), 8, 1e-3);
  EXPECT_NEAR(xOf(2), 28, 1e-3);
  // A later-added sprite with a low global z goes under an earlier one with a high global z.
  a->setGlobalZOrder(10);
  Sprite* d = boxSprite(4, 4, Vec2(40, 10));
  scene->addChild(d, 100);
  const RenderQueue& q2 = Director::getInstance()->buildRenderQueue();
  // The new sprite has local z 100, yet the last command is still a at 10 - 2 = 8: global z is
  // compared before local z.
  EXPECT_NEAR(q2.getVertices()[q2.getCommands().back().firstVertex].x, 8, 1e-3);
}

TEST_F(SceneTest, InvisibleNodesDrawNothingAndOpacityCascades) {
  Node* group = Node::create();
  Sprite* s = boxSprite(4, 4, Vec2(10, 10));
  group->addChild(s);
  scene->addChild(group);
  group->setOpacity(128);
  const RenderQueue& q = Director::getInstance()->buildRenderQueue();
  // The group is a plain node and adds no command of its own, so the one command is the sprite's.
  ASSERT_EQ(q.getCommands().size(), 1u);
  // The sprite was left fully opaque, so the 128 in its vertices comes from the group.
  EXPECT_EQ(q.getVertices()[0].color.a, 128);
  group->setVisible(false);
  EXPECT_TRUE(Director::getInstance()->buildRenderQueue().getCommands().empty());
}

TEST_F(SceneTest, SwallowingListenerOnTopKeepsTheTouchFromTheOneBelow) {
  TouchLog log;
  Node* board = Node::create();
  Node* dialog = Node::create();
  scene->addChild(board, 0);
  scene->addChild(dialog, 10);
  auto* d = Director::getInstance()->getEventDispatcher();
  d->addEventListenerWithSceneGraphPriority(logListener(log, "board", true, false), board);
  d->addEventListenerWithSceneGraphPriority(logListener(log, "dialog", true, true), dialog);
  Director::getInstance()->queueTouchBegan(Vec2(5, 5));
  Director::getInstance()->queueTouchMoved(Vec2(6, 6));
  Director::getInstance()->queueTouchEnded(Vec2(6, 6));
  // Queued touches wait for the tick, which delivers all three in the order they were queued.
  frames(1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"dialog:began", "dialog:moved", "dialog:ended"}));
  // Without the dialog the board hears it.
  dialog->removeFromParent();
  // The dialog's listener was not removed by hand; taking its node out of the tree is enough to
  // silence it.
  log.lines.clear();
  Director::getInstance()->queueTouchBegan(Vec2(5, 5));
  Director::getInstance()->queueTouchEnded(Vec2(5, 5));
  frames(1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"board:began", "board:ended"}));
}

// The order of listeners is kept between touches and follows every change that moves it: a
// stale order would hand the touch to the wrong node.
TEST_F(SceneTest, ListenerOrderIsKeptUntilTheTreeOrAListenerChanges) {
  TouchLog log;
  Director* director = Director::getInstance();
  auto* d = director->getEventDispatcher();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  scene->addChild(a);
  scene->addChild(b);
  scene->addChild(c);
  // Every listener refuses, so each touch shows the whole order.
  d->addEventListenerWithSceneGraphPriority(logListener(log, "a", false, false), a);
  d->addEventListenerWithSceneGraphPriority(logListener(log, "b", false, false), b);
  EventListenerTouchOneByOne* onC = logListener(log, "c", false, false);
  d->addEventListenerWithSceneGraphPriority(onC, c);
  // Sends one touch and joins the names that heard it begin. As all refuse, the ended event adds
  // nothing, and each listener appears once, topmost first.
  auto order = [&] {
    log.lines.clear();
    director->queueTouchBegan(Vec2(5, 5));
    director->queueTouchEnded(Vec2(5, 5));
    frames(1);
    std::string s;
    for (const std::string& line : log.lines) s += line.substr(0, line.find(':'));
    return s;
  };
  // The three nodes have equal z, so the one added last is on top and hears first.
  EXPECT_EQ(order(), "cba");
  // Read after the first touch, which had to build the order; the next two touches must leave this
  // count alone.
  const uint64_t builds = d->getOrderBuildCount();
  EXPECT_EQ(order(), "cba");
  c->setPosition(40, 40);  // moving a node changes nothing in the order
  EXPECT_EQ(order(), "cba");
  EXPECT_EQ(d->getOrderBuildCount(), builds) << "the order was worked out again with nothing changed";

  // The steps build on each other, so their order matters: each expected string describes the tree
  // after all the changes up to that point. Once c's listener is removed, for example, c is
  // missing from every later string.
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;
  } steps[] = {
      {"local z-order", [&] { a->setLocalZOrder(5); }, "acb"},
      {"global z-order", [&] { b->setGlobalZOrder(1); }, "bac"},
      {"global z-order back", [&] { b->setGlobalZOrder(0); }, "acb"},
      {"listener removed", [&] { d->removeEventListener(onC); }, "ab"},
      {"fixed listener added",
       [&] { d->addEventListenerWithFixedPriority(logListener(log, "f", false, false), -1); }, "fab"},
      {"child added on top",
       [&] {
         // z 9 puts e above a, which has been at 5 since the first step. f still comes first,
         // since its fixed priority of -1 goes before listeners ordered by the tree.
         Node* e = Node::create();
         scene->addChild(e, 9);
         d->addEventListenerWithSceneGraphPriority(logListener(log, "e", false, false), e);
       },
       "feab"},
      {"node removed", [&] { a->removeFromParent(); }, "feb"},
      {"node paused", [&] { b->pause(); }, "fe"},
      {"node resumed", [&] { b->resume(); }, "feb"},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(order(), step.expected) << step.what;
  }
}

TEST_F(SceneTest, RefusingBeganMeansNoMovedOrEndedAndOthersStillHear) {
  TouchLog log;
  Node* top = Node::create();
  Node* below = Node::create();
  scene->addChild(below, 0);
  scene->addChild(top, 1);
  auto* d = Director::getInstance()->getEventDispatcher();
  // This listener is set to swallow but refuses the touch, so the one below must still hear it.
  d->addEventListenerWithSceneGraphPriority(logListener(log, "top", false, true), top);
  d->addEventListenerWithSceneGraphPriority(logListener(log, "below", true, false), below);
  Director::getInstance()->queueTouchBegan(Vec2(5, 5));
  Director::getInstance()->queueTouchMoved(Vec2(6, 6));
  Director::getInstance()->queueTouchEnded(Vec2(6, 6));
  frames(1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"top:began", "below:began", "below:moved", "below:ended"}));
}

TEST_F(SceneTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
  TouchLog log;
  Node* detached = Node::create();
  // A created node is released at the end of the frame unless something holds it, and this one has
  // no parent. The release at the end of the test balances this.
  detached->retain();
  Scene* other = Scene::create();
  Node* inOther = Node::create();
  other->addChild(inOther);
  auto* d = Director::getInstance()->getEventDispatcher();
  d->addEventListenerWithSceneGraphPriority(logListener(log, "detached", true, false), detached);
  d->addEventListenerWithSceneGraphPriority(logListener(log, "other", true, false), inOther);
  Director::getInstance()->queueTouchBegan(Vec2(5, 5));
  Director::getInstance()->queueTouchEnded(Vec2(5, 5));
  frames(1);
  EXPECT_TRUE(log.lines.empty());
  detached->release();
}

TEST_F(SceneTest, BackKeyReachesKeyListeners) {
  Node* n = Node::create();
  scene->addChild(n);
  int backs = 0;
  auto* l = EventListenerKeyboard::create();
  l->onKeyReleased = [&](KeyCode k, Event*) {
    if (k == KeyCode::Back) ++backs;
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
  // false marks the key as released, which is what the listener waits for.
  Director::getInstance()->queueKey(KeyCode::Back, false);
  frames(1);
  EXPECT_EQ(backs, 1);
  // Pins the number as well as the name, so reordering the enum fails here.
  EXPECT_EQ(int(KeyCode::Back), 6);
}

TEST_F(SceneTest, CustomEventsReachOnlyTheirNameAndRemovalDuringDispatchIsSafe) {
  auto* d = Director::getInstance()->getEventDispatcher();
  std::vector<std::string> heard;
  // The first listener removes itself and the second while the event is being sent, so the
  // dispatcher has to cope with its list changing under it and skip what is gone.
  d->addCustomEventListener("refreshLife", [&](EventCustom*) {
    heard.push_back("a");
    d->removeCustomEventListeners("refreshLife");
  });
  d->addCustomEventListener("refreshLife", [&](EventCustom*) { heard.push_back("b"); });
  d->addCustomEventListener("refreshProp", [&](EventCustom*) { heard.push_back("prop"); });
  d->dispatchCustomEvent("refreshLife");
  EXPECT_EQ(heard, std::vector<std::string>{"a"});  // b was removed before its turn
  d->dispatchCustomEvent("refreshLife");
  EXPECT_EQ(heard.size(), 1u);
  d->dispatchCustomEvent("refreshProp");
  EXPECT_EQ(heard.back(), "prop");
}

TEST_F(SceneTest, TimersFireAtTheirIntervalAndStopWithCleanup) {
  Node* n = Node::create();
  scene->addChild(n);
  int ticks = 0, once = 0;
  n->schedule([&](float) { ++ticks; }, 0.05f, "cycle");
  n->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
  frames(60);
  // 0.05 s is three frames, so 60 frames give 20 ticks.
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(once, 1);
  // A timer that runs once has to drop its key after firing, not just stay quiet.
  EXPECT_FALSE(n->isScheduled("once"));
  n->removeFromParent();
  frames(60);
  // A timer that outlived its node would have added another 20 ticks here.
  EXPECT_EQ(ticks, 20);
}

TEST_F(SceneTest, TimerThatUnschedulesItselfIsSafe) {
  Node* n = Node::create();
  scene->addChild(n);
  int count = 0;
  // The callback removes the timer it is running in, so the scheduler must keep that timer alive
  // until the call returns. Interval 0 means every frame: without the removal the count would be
  // 10.
  n->schedule([&](float) {
    if (++count == 3) n->unschedule("self");
  }, 0, "self");
  frames(10);
  EXPECT_EQ(count, 3);
}

TEST_F(SceneTest, ReplaceSceneWithFadeRunsBothScenesThenOnlyTheNewOne) {
  RefPtr<Scene> old(scene);  // the director lets go of it at the end of the fade
  Scene* next = Scene::create();
  bool entered = false;
  next->mOnEnterCallback = [&] { entered = true; };
  Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
  frames(1);
  EXPECT_TRUE(entered);
  // During the fade the transition is itself the running scene, although next has already been
  // entered.
  EXPECT_NE(Director::getInstance()->getRunningScene(), next);
  // The fade takes 30 frames; the extra ones leave room for the hand-over.
  frames(40);
  EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
  EXPECT_FALSE(old->isRunning());
  // The test's own pointer is the one reference left, so neither the director nor the transition
  // still holds the old scene.
  EXPECT_EQ(old->getReferenceCount(), 1u);
}

TEST_F(SceneTest, StoppedLoopIgnoresTicksAndPausedDirectorFreezesTime) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  Director::getInstance()->stopAnimation();
  frames(30);
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
  Director::getInstance()->startAnimation();
  Director::getInstance()->pause();
  frames(30);
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
  Director::getInstance()->resume();
  frames(30);
  // Half a second at 60 units a second. Had the 60 ignored ticks been saved up, the node would
  // already be at its end, 60.
  EXPECT_NEAR(n->getPositionX(), 30, 0.01);
}

TEST_F(SceneTest, FrameAnimationRestoresTheFrameShownBeforeIt) {
  Texture* t = solidTexture(8, 4);
  SpriteFrame* first = SpriteFrame::create(t, Rect(0, 0, 4, 4));
  SpriteFrame* a = SpriteFrame::create(t, Rect(4, 0, 4, 4));
  // b starts at the same corner as the first frame and differs only in size, so telling them apart
  // takes the whole rectangle.
  SpriteFrame* b = SpriteFrame::create(t, Rect(0, 0, 2, 2));
  Sprite* s = Sprite::createWithSpriteFrame(first);
  scene->addChild(s);
  s->runAction(Animate::create(Animation::createWithSpriteFrames({a, b}, 0.1f)));
  // Each picture lasts six frames. The checks fall after 1, 7 and 13 frames, one past each change,
  // so rounding at the exact boundary can't decide them.
  frames(1);
  EXPECT_TRUE(s->isFrameDisplayed(a));
  frames(6);
  EXPECT_TRUE(s->isFrameDisplayed(b));
  frames(6);
  EXPECT_TRUE(s->isFrameDisplayed(first));
}

// The design height fills the frame; the width follows the frame's shape up to the design width
// (a wider frame shows the 720 units between two side bars), and a window point maps into the
// shown area wherever the bars put it.
TEST_F(SceneTest, DesignResolutionKeepsTheFullHeight) {
  struct Case {
    float frameW, frameH;
    float visibleW;  // the width a scene made for this frame lays out for
    float barW;      // the left bar, in pixels
  };
  const Case cases[] = {
      {477, 848, 720, 0},                          // the window's own 9:16
      {400, 852, 400 * 1280.0f / 852, 0},          // a taller phone: the width follows
      {532, 852, 720, 26},                         // wider: 720 units, 479 px, centred
      {1920, 1080, 720, 656},                      // maximised on a landscape screen
  };
  Director* d = Director::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.frameW)) + "x" + std::to_string(int(c.frameH)));
    // The order matters: a scene takes its layout from the frame size when it is created, so the
    // size has to be set before Scene::create.
    d->reset();
    d->setFrameSize(c.frameW, c.frameH);
    d->runWithScene(Scene::create());
    EXPECT_NEAR(d->getVisibleSize().height, 1280, 1e-3);
    EXPECT_NEAR(d->getVisibleSize().width, c.visibleW, 1e-2);
    EXPECT_NEAR(d->getShownSize().width, c.visibleW, 1e-2);
    const float scale = c.frameH / 1280;
    Director::Viewport v = d->fitViewport(c.frameW, c.frameH);
    EXPECT_NEAR(v.scale, scale, 1e-6);
    // For 532 by 852 the shown width is 720 * 852 / 1280 = 479.25 pixels, which leaves 26.375 on
    // each side; the bar is the whole 26.
    EXPECT_EQ(v.x, c.barW);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.fills, c.barW == 0);
    // Window points count down from the top and design points up from the bottom, so the frame's
    // lowest row is design y 0 and its top row is 1280.
    Vec2 p = d->convertFrameToDesign(Vec2(c.barW, c.frameH));
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    // The conversion has to use the same whole-pixel bar as the viewport. With 26.375 in place of
    // 26 the result would be about half a unit off, far outside the tolerance.
    Vec2 q = d->convertFrameToDesign(Vec2(c.barW + 266, 0));
    EXPECT_NEAR(q.y, 1280, 1e-3);
    EXPECT_NEAR(q.x, 266 / scale, 1e-2);
  }
}

// A scene keeps the layout it was made for when the window changes: windows opened over it match
// it, and the frame shows it whole (here between bars above and below); the next scene made takes
// the window's new shape and fills it.
TEST_F(SceneTest, ARunningSceneKeepsItsLayoutWhenTheWindowChanges) {
  Director* d = Director::getInstance();
  d->reset();
  d->setFrameSize(477, 848);
  d->runWithScene(Scene::create());
  d->setFrameSize(477, 1000);  // taller than the screens' shape
  EXPECT_NEAR(d->getVisibleSize().width, 720, 1e-3) << "a window opened now matches the scene";
  // This is the width for the window's new shape, 1280 * 477 / 1000 = 610.56, while the running
  // scene keeps 720.
  EXPECT_NEAR(d->getFrameVisibleSize().width, 477 * 1.28f, 1e-2);
  Director::Viewport v = d->fitViewport(477, 1000);
  // The width is now the tighter side: 477 / 720 = 0.6625, so 1280 units take 848 pixels and the
  // remaining 152 split into two bars of 76.
  EXPECT_NEAR(v.scale, 477.0f / 720, 1e-6);
  EXPECT_NEAR(v.height, 848, 1e-2);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 76);
  EXPECT_FALSE(v.fills);
  Vec2 corner = d->convertFrameToDesign(Vec2(0, 1000 - 76));  // the shown area's bottom-left pixel
  EXPECT_NEAR(corner.x, 0, 1e-3);
  EXPECT_NEAR(corner.y, 0, 1e-3);

  // Creating the scene is enough to switch the visible size, before it runs, so layers built for
  // it ahead of replaceScene already get the right width.
  Scene* next = Scene::create();
  EXPECT_NEAR(next->getLayoutSize().width, 477 * 1.28f, 1e-2);
  EXPECT_NEAR(d->getVisibleSize().width, 477 * 1.28f, 1e-2) << "the new scene's layers lay out for the window";
  d->replaceScene(next);
  frames(1);
  EXPECT_TRUE(d->fitViewport(477, 1000).fills);
  d->setFrameSize(477, 848);  // restored: the new scene, narrower, between side bars
  Director::Viewport back = d->fitViewport(477, 848);
  EXPECT_NEAR(back.scale, 848.0f / 1280, 1e-6);
  // At scale 0.6625 the 610.56 units take about 404 of the 477 pixels, which leaves about 36 on
  // each side.
  EXPECT_GT(back.x, 0);
  EXPECT_NEAR(d->getVisibleSize().width, 477 * 1.28f, 1e-2);
}

TEST_F(SceneTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
  // Reports its own end through a flag kept outside, since the object can't be asked once it is
  // gone.
  struct Probe : Ref {
    bool* alive;
    explicit Probe(bool* a) : alive(a) { *alive = true; }
    ~Probe() override { *alive = false; }
  };
  bool alive = false;
  (new Probe(&alive))->autorelease();
  // autorelease puts the release off to the end of the frame, so the object can still be used
  // until then.
  EXPECT_TRUE(alive);
  frames(1);
  EXPECT_FALSE(alive);
  RefVector<Node> held;
  Node* n = Node::create();
  held.pushBack(n);
  frames(1);
  // Creation and the list each count for one reference; the end of the frame takes the first away.
  EXPECT_EQ(n->getReferenceCount(), 1u);  // the list keeps it
}
