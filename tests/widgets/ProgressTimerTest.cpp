// Progress timers: which part of the picture a radial or bar timer shows at a percentage (checked
// on the triangles' corners), reversal, texture coordinates, and the progress actions.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/action/Actions.h"

using namespace fz;

namespace {
class ProgressTimerTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    writePng("bar.png", 100, 100);
  }

  /// A 100 x 100 timer with its bottom-left corner at the origin.
  ProgressTimer* makeTimer() {
    ProgressTimer* p = ProgressTimer::create(Sprite::create("bar.png"));
    EXPECT_NE(p, nullptr);
    p->setAnchorPoint(Vec2(0, 0));
    p->setPosition(0, 0);
    scene->addChild(p);
    return p;
  }

  /// The distinct points the triangles use (rounded to whole units).
  static std::set<std::pair<int, int>> points(const std::vector<Vertex>& tris) {
    std::set<std::pair<int, int>> out;
    for (const Vertex& v : tris) out.insert({int(std::lround(v.x)), int(std::lround(v.y))});
    return out;
  }

  static float area(const std::vector<Vertex>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vertex &p = tris[i], &q = tris[i + 1], &r = tris[i + 2];
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    }
    return a;
  }
};

using Points = std::set<std::pair<int, int>>;
}  // namespace

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
  struct Case {
    float percent;
    bool reverse;
    size_t triangles;
    Points points;  // centre, rim points and the corners passed
    float area;
  };
  const std::vector<Case> cases = {
      {0, false, 0, {}, 0},
      {12.5f, false, 1, {{50, 50}, {50, 100}, {100, 100}}, 1250},
      {25, false, 2, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}, 2500},
      {50, false, 3, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}, 5000},
      {75, false, 4, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 50}}, 7500},
      {100, false, 5, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}}, 10000},
      // Reversed, the mirror image: counter-clockwise through the top-left corner first.
      {25, true, 2, {{50, 50}, {50, 100}, {0, 100}, {0, 50}}, 2500},
      {50, true, 3, {{50, 50}, {50, 100}, {0, 100}, {0, 0}, {50, 0}}, 5000},
      {150, false, 5, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}}, 10000},  // clamped
      {-5, false, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + (c.reverse ? " reversed" : ""));
    ProgressTimer* p = makeTimer();
    p->setReverseDirection(c.reverse);
    p->setPercentage(c.percent);
    RenderQueue q = drawn(p);
    EXPECT_EQ(q.getVertices().size(), c.triangles * 3);
    EXPECT_EQ(points(q.getVertices()), c.points);
    EXPECT_NEAR(area(q.getVertices()), c.area, 1);
    p->removeFromParent();
  }
}

TEST_F(ProgressTimerTest, RadialTextureCoordinatesFollowThePositions) {
  ProgressTimer* p = makeTimer();
  p->setPercentage(30);
  for (const Vertex& v : p->buildTriangles()) {
    EXPECT_NEAR(v.u, v.x / 100, 1e-5);
    EXPECT_NEAR(v.v, 1 - v.y / 100, 1e-5) << "texture rows run top down";
  }
}

TEST_F(ProgressTimerTest, RadialAroundAnOffCentreMidpoint) {
  ProgressTimer* p = makeTimer();
  p->setMidpoint(Vec2(0, 0));  // the pie's centre at the bottom-left corner
  p->setPercentage(25);
  // From straight up to straight right: the whole picture.
  std::vector<Vertex> tris = p->buildTriangles();
  EXPECT_NEAR(area(tris), 10000, 1);
  p->setPercentage(12.5f);
  EXPECT_NEAR(area(tris = p->buildTriangles()), 5000, 1);
  EXPECT_EQ(points(tris), (Points{{0, 0}, {0, 100}, {100, 100}}));
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongTheChosenAxes) {
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    bool reverse;
    float percent;
    Rect shown;  // empty size: nothing drawn
  };
  const std::vector<Case> cases = {
      {"left to right", {0, 0.5f}, {1, 0}, false, 30, Rect(0, 0, 30, 100)},
      {"right to left", {1, 0.5f}, {1, 0}, false, 30, Rect(70, 0, 30, 100)},
      {"reversed left to right", {0, 0.5f}, {1, 0}, true, 30, Rect(70, 0, 30, 100)},
      {"bottom up", {0.5f, 0}, {0, 1}, false, 40, Rect(0, 0, 100, 40)},
      {"from the centre", {0.5f, 0.5f}, {1, 1}, false, 50, Rect(25, 25, 50, 50)},
      {"empty", {0, 0.5f}, {1, 0}, false, 0, Rect()},
      {"full", {0, 0.5f}, {1, 0}, false, 100, Rect(0, 0, 100, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressTimer* p = makeTimer();
    p->setType(ProgressTimer::Type::Bar);
    p->setMidpoint(c.midpoint);
    p->setBarChangeRate(c.rate);
    p->setReverseDirection(c.reverse);
    p->setPercentage(c.percent);
    RenderQueue q = drawn(p);
    if (c.shown.size.width == 0) {
      EXPECT_TRUE(q.getVertices().empty());
    } else {
      ASSERT_EQ(q.getVertices().size(), 6u);
      Rect r = bounds(q);
      EXPECT_NEAR(r.getMinX(), c.shown.getMinX(), 1e-3);
      EXPECT_NEAR(r.getMaxX(), c.shown.getMaxX(), 1e-3);
      EXPECT_NEAR(r.getMinY(), c.shown.getMinY(), 1e-3);
      EXPECT_NEAR(r.getMaxY(), c.shown.getMaxY(), 1e-3);
      // The picture is cut, not squeezed: texture coordinates match the positions.
      for (const Vertex& v : q.getVertices()) EXPECT_NEAR(v.u, v.x / 100, 1e-5);
    }
    p->removeFromParent();
  }
}

TEST_F(ProgressTimerTest, SheetFramesTurnedByThePackerAreCutCorrectly) {
  // A 40 x 20 frame stored turned a quarter in a 100 x 100 sheet at (10, 10): 20 wide, 40 tall.
  Texture* sheet = TextureCache::getInstance()->addImage("bar.png");
  SpriteFrame* f = SpriteFrame::create(sheet, Rect(10, 10, 40, 20), true, Vec2(), Size(40, 20));
  ProgressTimer* p = ProgressTimer::create(Sprite::createWithSpriteFrame(f));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getContentSize(), Size(40, 20));
  p->setType(ProgressTimer::Type::Bar);
  p->setMidpoint(Vec2(0, 0));
  p->setBarChangeRate(Vec2(1, 0));
  p->setPercentage(100);
  std::vector<Vertex> full = p->buildTriangles();
  p->setPercentage(50);
  std::vector<Vertex> half = p->buildTriangles();
  ASSERT_EQ(half.size(), 6u);
  // The half bar's right edge samples the middle of the turned frame, i.e. halfway down it.
  const Vertex& br = half[1];
  EXPECT_NEAR(br.x, 20, 1e-4);
  EXPECT_NEAR(br.v, (full[0].v + full[1].v) / 2, 1e-5);
  EXPECT_NEAR(br.u, full[1].u, 1e-5);
}

TEST_F(ProgressTimerTest, TakesTheNodesColourOpacityAndDrawingOrder) {
  ProgressTimer* p = makeTimer();
  p->setPercentage(50);
  p->setOpacity(100);
  p->setColor(Color3B(0, 255, 0));
  p->setGlobalZOrder(3);
  RenderQueue q = drawn(p);
  ASSERT_FALSE(q.getVertices().empty());
  EXPECT_EQ(q.getVertices()[0].color, Color4B(0, 255, 0, 100));
  EXPECT_EQ(q.getCommands()[0].globalZ, 3);
  EXPECT_EQ(q.getCommands()[0].texture, TextureCache::getInstance()->addImage("bar.png"));
}

TEST_F(ProgressTimerTest, NullSpriteGivesNull) { EXPECT_EQ(ProgressTimer::create(nullptr), nullptr); }

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentage) {
  ProgressTimer* p = makeTimer();
  p->setPercentage(20);
  p->runAction(ProgressTo::create(1.0f, 60));
  frames(30);
  EXPECT_NEAR(p->getPercentage(), 40, 1);
  frames(40);
  EXPECT_FLOAT_EQ(p->getPercentage(), 60);

  p->runAction(ProgressFromTo::create(0.5f, 100, 0));
  frames(1);
  EXPECT_GT(p->getPercentage(), 90);
  frames(40);
  EXPECT_FLOAT_EQ(p->getPercentage(), 0);

  // On a node that is no timer they are harmless.
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(ProgressTo::create(0.1f, 50));
  frames(10);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}
